#pragma once
// Runs a piece of work once a window has been painted for the first time,
// after the paint has reached the screen: for start-up work that need not
// delay the first thing the user sees.

#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QWidget>

#include <functional>
#include <utility>

namespace mombaro {

class AfterFirstPaint final : public QObject {
public:
    // Owned by `window`; runs `work` from the event loop after the window's
    // first paint, then deletes itself.
    static void schedule(QWidget& window, std::function<void()> work)
    {
        window.installEventFilter(new AfterFirstPaint(window, std::move(work)));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) { // installed on the window only
            watched->removeEventFilter(this);
            // Queued: the paint (and the flush of the window's picture to the
            // screen) completes first.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    work_();
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    AfterFirstPaint(QWidget& window, std::function<void()> work) : QObject(&window), work_(std::move(work)) {}

    std::function<void()> work_;
};

} // namespace mombaro
