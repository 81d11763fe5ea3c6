#pragma once
// Ends the program when one of its windows is destroyed from outside. Any
// X11 client may destroy any window (`xdotool windowclose` does); Qt goes on
// as if the window were still there, and the program would run on with
// nothing on the screen to show it or to end it.

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace mombaro {

class DestroyedWindowWatch final : public QAbstractNativeEventFilter {
public:
    explicit DestroyedWindowWatch(std::function<void()> onDestroyed) : onDestroyed_(std::move(onDestroyed)) {}

    // Watches the window of a widget that has been shown. Only a window
    // destroyed while its widget is visible counts: Qt itself destroys the
    // window of a widget it closes (the splash window after PLAY).
    void watch(QWidget& widget) { windows_.append({widget.winId(), &widget}); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::function<void()> onDestroyed_;
    struct Watched {
        WId window;
        QPointer<QWidget> widget;
    };
    QList<Watched> windows_;
};

} // namespace mombaro
