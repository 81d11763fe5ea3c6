#pragma once
// The ways the console window shows the console: as the console itself (a
// frameless window of its own size), on the whole screen, or its LCD alone
// on the whole screen; and how each maps console pixels onto device pixels
// and back. The views only change what the player sees: every point still
// reaches the console in its own client coordinates.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace mombaro {

enum class ConsoleView {
    Window,     // the console window as designed, at the screen's scale
    Fullscreen, // the whole console, as large as fits, centred on black
    ScreenOnly, // the LCD (the screen area of the case), as large as fits
};

// The part of the console a view shows, in console client pixels.
QRect shownPart(ConsoleView view);

// A view's geometry: the shown part at `factor` device pixels per console
// pixel, its top-left corner at `origin` (whole device pixels).
struct ViewMapping {
    QRect shown;
    double factor = 1.0;
    QPoint origin;

    // The console pixel a device pixel shows: the one under its centre.
    QPoint consolePointAt(QPoint device) const;
    // The device pixels a rectangle of console pixels covers, whole pixels
    // outward.
    QRect deviceRect(const QRect& console) const;
    // The console pixels whose picture reaches into a rectangle of device
    // pixels.
    QRect consoleRect(const QRect& device) const;
    // Whether each console pixel covers a whole number of device pixels.
    bool wholeFactor() const;
};

// The largest view of `shown` that fits `area` (device pixels), centred on it.
ViewMapping fitView(const QRect& shown, QSize area);

// The console as a window: all of it at the screen's scale, from the
// window's corner.
ViewMapping windowView(double devicePixelRatio);

} // namespace mombaro
