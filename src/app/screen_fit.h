#pragma once
// How large the program may be shown before Qt starts: the zoom becomes Qt's
// scale factor, which must be set before QApplication exists, so the screen
// is measured here through the X connection of the display check.
//
// Every size here is in device pixels (the X server's), except the window
// sizes, which are in the program's own pixels.

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

struct xcb_connection_t;

namespace mombaro {

// The largest window of the program: the console (the splash window with its
// frame and the About box are smaller in both directions).
inline constexpr QSize kLargestWindow{383, 580};

// The primary screen and the part of it that windows may use (without the
// desktop's panels), in device pixels.
struct ScreenArea {
    QRect screen;
    QRect available;
};

// Measures the primary screen: RandR's primary monitor (the whole root window
// without RandR), and the window manager's work area (_NET_WORKAREA) within
// it, if it publishes one. Nothing when the connection has failed.
std::optional<ScreenArea> readScreenArea(xcb_connection_t* connection);

// The X resources (the root window's RESOURCE_MANAGER text), where the
// desktop keeps its font resolution.
QByteArray readResources(xcb_connection_t* connection);

// "Xft.dpi" from X resources text, if it is set to a positive number.
std::optional<double> xftDpi(const QByteArray& resources);

// The environment as Qt reads it at start-up (a variable's value, or nothing
// when it is not set).
using Environment = std::function<std::optional<QByteArray>(const char* name)>;
Environment processEnvironment();

// The scale Qt will show the primary screen at before any zoom: the screen's
// own (its font resolution over 96, rounded as QT_SCALE_FACTOR_ROUNDING_POLICY
// says, or QT_SCREEN_SCALE_FACTORS, or 1 with QT_ENABLE_HIGHDPI_SCALING=0)
// times the user's QT_SCALE_FACTOR.
double qtScaleBeforeZoom(const Environment& environment, std::optional<double> fontDpi);

// The largest zoom from 1 to upTo at which a window of `window` program
// pixels, shown at `scale` device pixels each before the zoom, fits within
// `available`; 1 when even that does not fit.
int largestFittingZoom(QSize window, QSize available, double scale, int upTo);

} // namespace mombaro
