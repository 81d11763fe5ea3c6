#pragma once
// Acts when one of the program's windows is destroyed from outside. Any X11
// client may destroy any window (`xdotool windowclose` does); Qt goes on as
// if the window were still there: a console or splash window the program
// would run on without, a modal box that would hold every other window.

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace mombaro {

class DestroyedWindowWatch final : public QAbstractNativeEventFilter {
public:
    // What to do for a watched window that has no action of its own (end the
    // program, for the console and the splash window).
    explicit DestroyedWindowWatch(std::function<void()> onDestroyed) : onDestroyed_(std::move(onDestroyed)) {}

    // Watches the window of a widget that has been shown. Only a window
    // destroyed while its widget is visible counts: Qt itself destroys the
    // window of a widget it closes (the splash window after PLAY). The
    // action, if given, replaces the watch's own for this window.
    void watch(QWidget& widget, std::function<void()> onDestroyed = {})
    {
        windows_.append({widget.winId(), &widget, std::move(onDestroyed)});
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::function<void()> onDestroyed_;
    struct Watched {
        WId window;
        QPointer<QWidget> widget;
        std::function<void()> onDestroyed;
    };
    QList<Watched> windows_;
};

} // namespace mombaro
