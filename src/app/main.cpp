// The program's entry: the console window, the splash window and the About
// box, in that order, then the event loop.
#include "app/about.h"
#include "app/after_first_paint.h"
#include "app/command_line.h"
#include "app/display_settings.h"
#include "app/picture_book.h"
#include "app/splash.h"
#include "app/sound_folder.h"
#include "app/system_wall_clock.h"
#include "app/unit1.h"
#include "app/window_watch.h"
#include "store/settings_score_store.h"
#include "sound/sdl/sdl_audio.h"

#include <QApplication>
#include <QFileInfo>

#include <fontconfig/fontconfig.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <future>
#include <memory>

namespace {

void say(const QString& line)
{
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
}

// Qt aborts when it cannot reach the display; a user deserves one line. The
// connection is kept until Qt has made its own: an X server whose last client
// leaves resets itself, and Qt's connection would wait for that.
using DisplayConnection = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>;

DisplayConnection connectToDisplay()
{
    return DisplayConnection(xcb_connect(nullptr, nullptr), &xcb_disconnect);
}

} // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QString programName = QFileInfo(arguments.value(0, QStringLiteral("mombaro"))).fileName();
    const mombaro::CommandLine line = mombaro::parseCommandLine(arguments);
    switch (line.action) {
    case mombaro::CommandLine::Action::Help:
        std::fputs(mombaro::helpText(programName).toLocal8Bit().constData(), stdout);
        return 0;
    case mombaro::CommandLine::Action::Version:
        std::fputs(mombaro::versionText().toLocal8Bit().constData(), stdout);
        return 0;
    case mombaro::CommandLine::Action::Refuse:
        say(programName + QStringLiteral(": ") + line.problem);
        say(QStringLiteral("Try '%1 --help' for the options.").arg(programName));
        return 2;
    case mombaro::CommandLine::Action::Run:
        break;
    }

    // The zoom given now is remembered for later starts; a start without one
    // uses the remembered zoom.
    mombaro::DisplaySettings displaySettings;
    int zoom = 1;
    if (line.zoom) {
        zoom = *line.zoom;
        if (const auto problem = displaySettings.setZoom(zoom))
            say(programName + QStringLiteral(": ") + *problem);
    } else if (const auto stored = displaySettings.zoom()) {
        zoom = *stored;
    }

    // The console starts off the screen and moves where its logic says, which
    // only X11 allows (XWayland on a Wayland desktop).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    DisplayConnection displayCheck(nullptr, &xcb_disconnect);
    if (qgetenv("QT_QPA_PLATFORM") == "xcb")
        displayCheck = connectToDisplay();
    if (displayCheck && xcb_connection_has_error(displayCheck.get()) != 0) {
        const QByteArray display = qgetenv("DISPLAY");
        say(programName
            + (display.isEmpty()
                   ? QStringLiteral(": no display (DISPLAY is not set); Mombaro Simulator needs an X11 desktop")
                   : QStringLiteral(": cannot open the display %1; Mombaro Simulator needs an X11 desktop")
                         .arg(QString::fromLocal8Bit(display))));
        return 1;
    }
    // Every place and size stays in the program's own pixels; on a
    // high-resolution screen Qt shows them at the screen's scale, and the
    // zoom multiplies that.
    const bool hadScaleFactor = qEnvironmentVariableIsSet("QT_SCALE_FACTOR");
    const QByteArray userScaleFactor = qgetenv("QT_SCALE_FACTOR");
    if (zoom != 1) {
        bool given = false;
        const double outer = QString::fromLatin1(userScaleFactor).toDouble(&given);
        qputenv("QT_SCALE_FACTOR", QByteArray::number((given && outer > 0 ? outer : 1.0) * zoom));
    }
    // Two pieces of start-up need no display, so they run on threads of their
    // own while Qt connects to it: the sound device opens (SDL2 and its
    // libraries load, the sounds are decoded), and the font configuration is
    // read (the rule files and the cache of every installed font: most of
    // what the splash window's first text would cost). Qt's own call to
    // FcInit then finds the configuration loaded.
    std::future<mombaro::SdlAudio> audioOpening = std::async(std::launch::async, mombaro::openSdlAudio);
    std::future<FcBool> fontsReading = std::async(std::launch::async, FcInit);

    QApplication app(argc, argv);
    displayCheck.reset(); // Qt holds its own connection now
    // Qt has read the factor; the programs the menu starts (a browser, a text
    // viewer) get the user's own environment, not the console's zoom.
    if (hadScaleFactor)
        qputenv("QT_SCALE_FACTOR", userScaleFactor);
    else
        qunsetenv("QT_SCALE_FACTOR");
    // The title of the program (its error boxes carry it as their caption). Not
    // the display name, which Qt would append to every window's title.
    QApplication::setApplicationName(QStringLiteral("Mombaro Simulator"));

    mombaro::SettingsScoreStore store;
    if (const auto problem = store.problem())
        say(programName + QStringLiteral(": ") + QString::fromStdString(*problem));
    mombaro::SdlAudio audio = audioOpening.get();
    mombaro::SystemWallClock clock;

    mombaro::SoundFolderCheck sound(*audio.backend);

    mombaro::TForm1 form({sound, store, clock}, mombaro::PictureBook::fromResources());
    form.create();
    if (!audio.problem.empty())
        form.showError(QString::fromStdString(audio.problem));

    fontsReading.wait(); // before the first text is laid out
    mombaro::TAboutForm about;
    mombaro::TSplashForm splash(form, &about);
    splash.setAttribute(Qt::WA_QuitOnClose, false);
    splash.show();

    // The console's window destroyed by another program, or the splash
    // window before PLAY (the console still lies off the screen then), ends
    // the program: nothing would be left to play or to end it with.
    mombaro::DestroyedWindowWatch watch([] { QCoreApplication::quit(); });
    watch.watch(splash);
    app.installNativeEventFilter(&watch);

    // The console's window is shown off the screen and made active, so that
    // its first activation brings the splash window back to the front. It
    // waits for the splash window's first paint: making a window (and its
    // icons) need not delay the first thing the user sees.
    mombaro::AfterFirstPaint::schedule(splash, [&form, &watch] {
        form.show();
        form.activateWindow();
        watch.watch(form);
    });
    return app.exec();
}
