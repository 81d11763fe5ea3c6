// The program's entry: the command line, the display, the zoom, then the
// console window, the splash window and the About box, in that order, and
// the event loop. The steps that decide something live in start_up.h.
#include "app/about.h"
#include "app/after_first_paint.h"
#include "app/display_settings.h"
#include "app/picture_book.h"
#include "app/player_layer.h"
#include "app/splash.h"
#include "app/sound_folder.h"
#include "app/start_up.h"
#include "app/system_wall_clock.h"
#include "app/unit1.h"
#include "app/window_watch.h"
#include "platform/product.h"
#include "store/settings_score_store.h"
#include "sound/sdl/sdl_audio.h"

#include <QApplication>

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <future>

namespace {

using namespace mombaro;

// Two pieces of start-up need no display, so they run on threads of their own
// while Qt connects to it: the sound device opens (SDL2 and its libraries
// load, the sounds are decoded), and the font configuration is read (the rule
// files and the cache of every installed font: most of what the splash
// window's first text would cost). Qt's own call to FcInit then finds the
// configuration loaded.
struct BackgroundStart {
    std::future<SdlAudio> audio = std::async(std::launch::async, openSdlAudio);
    std::future<FcBool> fonts = std::async(std::launch::async, FcInit);
};

// The windows and what they use, made in the order the program starts them,
// and the watch that ends the program when one of them is destroyed from
// outside.
int runWindows(QApplication& app, BackgroundStart& background, const QString& programName, const OptionFlags& flags)
{
    SettingsScoreStore store;
    if (const auto problem = store.problem())
        say(stderr, programName + QStringLiteral(": ") + QString::fromStdString(*problem));
    SdlAudio audio = background.audio.get();
    SystemWallClock clock;
    SoundFolderCheck sound(*audio.backend);

    // The console's window destroyed by another program, or the splash window
    // before PLAY (the console still lies off the screen then), ends the
    // program: nothing would be left to play or to end it with.
    DestroyedWindowWatch watch([] { QCoreApplication::quit(); });
    app.installNativeEventFilter(&watch);

    TForm1 form({sound, store, clock}, PictureBook::fromResources());
    form.setWindowWatch(&watch);
    PlayerLayer player(form, *audio.output, flags, programName);
    form.create();
    if (!audio.problem.empty())
        form.showError(QString::fromStdString(audio.problem));

    background.fonts.wait(); // before the first text is laid out
    TAboutForm about;
    TSplashForm splash(form, &about);
    splash.setAfterPlay([&player] { player.afterPlay(); });
    splash.setAttribute(Qt::WA_QuitOnClose, false);
    splash.show();
    watch.watch(splash);

    // The console's window is shown off the screen and made active, so that
    // its first activation brings the splash window back to the front. It
    // waits for the splash window's first paint: making a window (and its
    // icons) need not delay the first thing the user sees.
    AfterFirstPaint::schedule(splash, [&form, &watch] {
        form.show();
        form.activateWindow();
        watch.watch(form);
    });
    return app.exec();
}

} // namespace

int main(int argc, char** argv)
{
    const QStringList arguments = argumentsOf(argc, argv);
    const QString programName = programNameOf(arguments);
    const CommandLine line = parseCommandLine(arguments);
    if (line.action != CommandLine::Action::Run)
        return runWithoutWindows(line, programName, stdout, stderr);

    // Qt aborts when it cannot reach the display; a user deserves one line.
    DisplayCheck display = DisplayCheck::open();
    if (!display.problem().isEmpty()) {
        say(stderr, programName + QStringLiteral(": ") + display.problem());
        return 1;
    }

    // Every place and size stays in the program's own pixels; on a
    // high-resolution screen Qt shows them at the screen's scale, and the
    // zoom multiplies that, as far as the screen has room.
    DisplaySettings displaySettings;
    const std::optional<ScreenArea> screen = display.screenArea();
    const ZoomChoice zoom = chooseZoom(line.zoom, displaySettings.zoom(),
                                       screen ? std::optional<QSize>(screen->available.size()) : std::nullopt,
                                       qtScaleBeforeZoom(processEnvironment(), display.fontDpi()));
    if (!zoom.note.isEmpty())
        say(stderr, programName + QStringLiteral(": ") + zoom.note);
    ScaleFactorForStart scaleFactor(zoom.zoom);

    BackgroundStart background;
    QApplication app(argc, argv);
    display.release(); // Qt holds its own connection now
    scaleFactor.restoreUsers();
    // The title of the program (its error boxes carry it as their caption). Not
    // the display name, which Qt would append to every window's title.
    QApplication::setApplicationName(QString::fromUtf8(kProductName.data(), qsizetype(kProductName.size())));

    // The zoom given now is remembered for later starts, as it was asked, once
    // the program runs: a start that fails for want of a display saves nothing.
    rememberZoom(line.zoom, displaySettings, programName, stderr);
    return runWindows(app, background, programName, line.options);
}
