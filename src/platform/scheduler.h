#pragma once
// Interval timers on one scheduler that owns virtual time in milliseconds.
//
// The timer rules the game depends on:
//  1. enabling an enabled timer (or disabling a disabled one) does nothing;
//  2. giving a timer the interval it already has does nothing;
//  3. any real change restarts the count: enabling a disabled timer, or a new
//     interval on an enabled one, starts a full new period from now; a new
//     interval on a disabled timer is only stored;
//  4. disabling cancels the pending call; a handler that disables its own
//     timer has run once;
//  5. handlers run one at a time; timers due at the same moment run in the
//     order of their rank (the console's timer table says why that matters).
// A periodic timer re-arms from its scheduled time, so it never drifts. When
// the host falls more than a period behind (the process was stopped), such a
// timer fires once and skips the periods it missed instead of firing a burst.
// There is no limit on the number of timers, so enabling never fails.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mombaro {

using Millis = std::int64_t;

class Scheduler;

enum class TimerChange { Enabled, Disabled, Interval };

// What decides a timer's future, as a snapshot keeps it.
struct TimerState {
    bool enabled = false;
    int interval = 0;
    // Time left to the pending call; 0 when none is pending (disabled, or an
    // interval that is not positive). A pending call is always 1 to interval
    // milliseconds ahead: one that was due has run.
    Millis dueIn = 0;
    // The tie order among timers due at the same moment (lower runs first).
    int rank = 0;

    friend bool operator==(const TimerState&, const TimerState&) = default;
};

class IntervalTimer {
public:
    const std::string& name() const { return name_; }
    int rank() const { return rank_; }
    bool enabled() const { return enabled_; }
    int interval() const { return interval_; }

    void setEnabled(bool enabled);
    void setInterval(int milliseconds);

    // When the pending call is due; nothing when disabled.
    std::optional<Millis> due() const;

    // Its state now, between handlers. Restoring one sets it without telling
    // the change observer; check() throws SnapshotError for a state this
    // timer cannot have, and restore() expects one that passed.
    TimerState state() const;
    void check(const TimerState& state) const;
    void restore(const TimerState& state);

private:
    friend class Scheduler;
    IntervalTimer(Scheduler& scheduler, std::string name, int rank, int interval,
                  std::function<void()> handler);
    void restart();
    bool armed() const { return enabled_ && interval_ > 0; }

    Scheduler& scheduler_;
    std::string name_;
    int rank_;
    int interval_;
    bool enabled_ = false;
    Millis due_ = 0;
    // Bumped by every restart or cancel, so the scheduler can tell whether a
    // handler re-timed its own timer.
    std::uint64_t generation_ = 0;
    std::function<void()> handler_;
};

class Scheduler {
public:
    using ChangeObserver = std::function<void(const IntervalTimer&, TimerChange)>;

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    Millis now() const { return now_; }

    // Creates a disabled timer. Ranks break ties between timers due at the
    // same moment (lower runs first).
    IntervalTimer& addTimer(std::string name, int rank, int interval,
                            std::function<void()> handler);

    void setChangeObserver(ChangeObserver observer) { observer_ = std::move(observer); }

    // The earliest pending call, if any.
    std::optional<Millis> nextDue() const;

    // Host time: runs every call due up to t in time order, each at its own
    // virtual moment, then sets the time to t. A periodic timer more than a
    // period behind t fires once and resumes on its own phase after t.
    void advanceTo(Millis t);

    // Virtual time: every period fires, each at its exact moment.
    void runUntil(Millis t);

    // Sets the time, for a restored state; the timers' pending calls are
    // restored after it (IntervalTimer::restore), relative to it.
    void restoreNow(Millis now) { now_ = now; }

private:
    friend class IntervalTimer;
    IntervalTimer* earliestDueBy(Millis t) const;
    void notify(const IntervalTimer& timer, TimerChange change) const;

    Millis now_ = 0;
    std::vector<std::unique_ptr<IntervalTimer>> timers_;
    ChangeObserver observer_;
};

} // namespace mombaro
