#pragma once
// The steps of the program's start before any window: what the command line
// asks, whether a display is there, how large the program is shown. Each
// step decides one thing and says it in at most one line; main() only runs
// them in order.

#include "app/command_line.h"
#include "app/screen_fit.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <memory>
#include <optional>

namespace mombaro {

class DisplaySettings;

// The arguments as the program received them, and the name it was started
// by, for its messages ("mombaro").
QStringList argumentsOf(int argc, char** argv);
QString programNameOf(const QStringList& arguments);

// Writes the text and flushes it; false if any of it did not reach its
// destination (a full disk, a closed pipe).
bool writeAll(std::FILE* out, const QString& text);

// Runs a command line that starts no window (help, version, a refusal):
// prints what it asks and gives the exit status. A help or version text that
// cannot be written is an error: status 1, and a line on `err`.
int runWithoutWindows(const CommandLine& line, const QString& programName, std::FILE* out, std::FILE* err);

// The connection of the display check, kept until Qt has made its own: an X
// server whose last client leaves resets itself, and Qt's connection would
// wait for that.
class DisplayCheck {
public:
    // Connects to $DISPLAY when the program will run on X11 (the platform
    // it is made for: it starts off the screen and moves itself, which only
    // X11 allows), choosing that platform unless QT_QPA_PLATFORM names another.
    static DisplayCheck open();

    // One line for the user when the display cannot be reached; empty when it
    // can (or another platform was chosen, which Qt checks itself).
    QString problem() const { return problem_; }
    // The primary screen, measured through the connection; nothing on
    // another platform.
    std::optional<ScreenArea> screenArea() const { return screenArea_; }
    // The desktop's font resolution, which decides the screen's own scale.
    std::optional<double> fontDpi() const { return fontDpi_; }

    // Drops the connection, once Qt holds its own.
    void release() { connection_.reset(); }

private:
    struct Disconnect {
        void operator()(struct xcb_connection_t* connection) const;
    };
    std::unique_ptr<struct xcb_connection_t, Disconnect> connection_;
    QString problem_;
    std::optional<ScreenArea> screenArea_;
    std::optional<double> fontDpi_;
};

// The line for a display that cannot be opened: $DISPLAY unset, or set to one
// that does not answer.
QString displayProblem(const QByteArray& display);

// The zoom the program is shown at, and one line for the user when it is not
// the zoom asked or remembered.
struct ZoomChoice {
    int zoom = 1;
    QString note;
};

// The zoom asked on the command line wins over the remembered one; either is
// lowered to the largest that fits the available area (device pixels) at the
// screen's scale before the zoom, and "fit" is that largest. A zoom lowered is
// said, and so is the zoom "fit" gave when it was asked now (a remembered
// "fit" is quiet: it is what the player chose). Without a measured screen the
// zoom stays as asked ("fit" gives 1).
ZoomChoice chooseZoom(std::optional<ZoomRequest> asked, std::optional<ZoomRequest> remembered,
                      std::optional<QSize> available, double scaleBeforeZoom);

// Remembers a zoom asked on the command line as it was asked ("fit" as
// "fit"); a zoom that cannot be saved is said in one line on `err`.
void rememberZoom(const std::optional<ZoomRequest>& asked, DisplaySettings& settings, const QString& programName,
                  std::FILE* err);

// Qt's scale factor for the program's zoom, given the user's own
// QT_SCALE_FACTOR (nothing when unset): the two multiply. Nothing when the
// zoom is 1, so the user's setting stays as it is.
std::optional<QByteArray> scaleFactorFor(int zoom, const std::optional<QByteArray>& users);

// Sets QT_SCALE_FACTOR for the zoom while Qt starts, and puts the user's own
// back afterwards: the programs the menu starts (a browser, a text viewer)
// get the user's environment, not the console's zoom.
class ScaleFactorForStart {
public:
    explicit ScaleFactorForStart(int zoom);
    // Call once QApplication exists (Qt has read the factor).
    void restoreUsers();

private:
    std::optional<QByteArray> users_;
};

// One line on the standard error, in the locale's encoding.
void say(std::FILE* err, const QString& line);

} // namespace mombaro
