#pragma once
// Drives the console's virtual time from a monotonic clock. Between events it
// sleeps until the next timer is due (a single-shot timer, no polling); after
// every event it repaints what changed and re-arms for the next due timer.

#include "platform/scheduler.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

namespace mombaro {

class Console;

class QtTimeHost final : public QObject {
public:
    // afterEvents runs after every batch of handlers (the window repaints there).
    QtTimeHost(Console& console, std::function<void()> afterEvents, QObject* parent = nullptr);

    // Brings the console up to now; call before handing it an input event.
    void catchUp();
    // Call after an input event: repaints and re-arms for the next due timer.
    void settle();

private:
    void onDue();
    Millis elapsed() const { return clock_.elapsed(); }

    Console& console_;
    std::function<void()> afterEvents_;
    QElapsedTimer clock_;
    QTimer wakeUp_;
};

} // namespace mombaro
