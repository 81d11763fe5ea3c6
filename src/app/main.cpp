// The program's entry: the console window, the splash window and the About
// box, in that order, then the event loop.
#include "app/about.h"
#include "app/picture_book.h"
#include "app/splash.h"
#include "app/system_wall_clock.h"
#include "app/unit1.h"
#include "app/store/settings_score_store.h"
#include "sound/sdl/sdl_audio.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    // The console starts off the screen and moves where its logic says, which
    // only X11 allows (XWayland on a Wayland desktop).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mombaro Simulator"));
    QApplication::setApplicationDisplayName(QStringLiteral("Mombaro Simulator"));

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

    form.show();
    form.activateWindow();
    // Without a window manager no activation may arrive; the console's first
    // activation still happens once the window is up.
    QTimer::singleShot(0, &form, [&form] {
        if (form.console().state().Prima_Attivazione)
            form.activateWindow();
        if (form.console().state().Prima_Attivazione)
            form.console().activate();
    });
    return app.exec();
}
