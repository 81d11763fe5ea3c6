#pragma once
// Drives the console's virtual time from a monotonic clock. Between events it
// sleeps until the next timer is due (a single-shot wake-up, no polling);
// after every event it repaints what changed and re-arms for the next due
// timer.
//
// Paused, the console's time stands still: nothing is armed (no wake-up at
// all, however long the pause), and on resuming the clock's time that went
// by while paused is left out, so the console goes on from the very
// nanosecond it stopped at and nothing catches up.
//
// The wake-up is armed in nanoseconds. On Linux it is a timerfd read through a
// socket notifier, so it fires within microseconds of the due moment; Qt's own
// timers round every wait up to a whole millisecond. Elsewhere a precise
// QTimer stands in.
//
// MOMBARO_TIMING_LOG=FILE appends what the benchmarks need, one record a line,
// in nanoseconds of the monotonic clock: "T due fired" for every wake-up,
// "K t" for every key press and "P t pixels box title" for every paint of a
// window (the pixels of its region's rectangles and of their bounding box).

#include "platform/scheduler.h"

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

class QSocketNotifier;

namespace mombaro {

class Console;

class QtTimeHost final : public QObject {
public:
    // Monotonic nanoseconds; tests inject their own to stall or step time.
    using Clock = std::function<std::int64_t()>;

    // afterEvents runs after every batch of handlers (the window repaints
    // there). Virtual time 0 is the clock's reading now.
    QtTimeHost(Console& console, std::function<void()> afterEvents, QObject* parent = nullptr,
               Clock clock = {});
    ~QtTimeHost() override;

    // Brings the console up to now; call before handing it an input event.
    void catchUp();
    // Call after an input event: repaints and re-arms for the next due timer.
    void settle();

    // What the wake-up does when it fires: runs what is due, then settles.
    void wake();

    // Holds the console's time where it is now, or lets it go on from there.
    void setPaused(bool paused);
    bool paused() const { return pausedAt_.has_value(); }
    // The console's time was set from outside (a saved state restored): it
    // goes on from the console's now() as of this moment of the clock (or of
    // the pause's end).
    void restarted();
    // The timing log's record of one paint of the console, begun at
    // `startNs` (paintClock()) and ended now; nothing without the log.
    bool logsPaints() const { return log_ != nullptr; }
    static std::int64_t paintClock();
    void logPaint(std::int64_t startNs);

    // How long the armed wake-up waits from the moment it was armed, in
    // nanoseconds; nothing when no timer is pending.
    std::optional<std::int64_t> armedWait() const { return armedWait_; }

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    std::int64_t sinceStart() const { return clock_() - origin_; }
    void arm(std::int64_t waitNs);
    void disarm();

    Console& console_;
    std::function<void()> afterEvents_;
    Clock clock_;
    std::int64_t origin_ = 0;
    std::optional<std::int64_t> pausedAt_; // clock reading when the pause began
    std::optional<std::int64_t> armedWait_;
    std::int64_t armedDue_ = 0; // clock reading the wake-up is for
    int timerFd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    QTimer fallback_;
    std::FILE* log_ = nullptr;
};

} // namespace mombaro
