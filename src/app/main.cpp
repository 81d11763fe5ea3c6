// The program's entry: the console window, the splash window and the About
// box, in that order, then the event loop.
#include "app/about.h"
#include "app/picture_book.h"
#include "app/splash.h"
#include "app/system_wall_clock.h"
#include "app/unit1.h"
#include "app/window_watch.h"
#include "store/settings_score_store.h"
#include "sound/sdl/sdl_audio.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // The console starts off the screen and moves where its logic says, which
    // only X11 allows (XWayland on a Wayland desktop).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // Every place and size is in screen pixels at any display resolution: the
    // console is never scaled.
    if (qEnvironmentVariableIsEmpty("QT_ENABLE_HIGHDPI_SCALING"))
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    // The title of the program (its error boxes carry it as their caption). Not
    // the display name, which Qt would append to every window's title.
    QApplication::setApplicationName(QStringLiteral("Mombaro Simulator"));

    mombaro::SettingsScoreStore store;
    mombaro::SdlAudio audio = mombaro::openSdlAudio();
    mombaro::SystemWallClock clock;

    mombaro::TForm1 form({*audio.backend, store, clock}, mombaro::PictureBook::fromResources());
    form.create();
    if (!audio.problem.empty())
        form.showError(QString::fromStdString(audio.problem));

    mombaro::TAboutForm about;
    mombaro::TSplashForm splash(form, &about);
    splash.setAttribute(Qt::WA_QuitOnClose, false);
    splash.show();

    // Shown off the screen and made active: its first activation brings the
    // splash window back to the front.
    form.show();
    form.activateWindow();

    // The console's window destroyed by another program, or the splash
    // window before PLAY (the console still lies off the screen then), ends
    // the program: nothing would be left to play or to end it with.
    mombaro::DestroyedWindowWatch watch([] { QCoreApplication::quit(); });
    watch.watch(form);
    watch.watch(splash);
    app.installNativeEventFilter(&watch);
    return app.exec();
}
