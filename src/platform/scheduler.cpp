/*
 * Runs timer handlers in order of due time, on a clock that moves only when it is told to. Each
 * timer holds its due time as an absolute moment plus a generation counter, and advanceTo compares
 * that counter before and after a handler to learn whether the handler re-timed its own timer.
 * Because due times are absolute, restoring a state needs the clock set before the timers.
 */
#include "platform/scheduler.h"

#include "platform/error.h"

#include <algorithm>

namespace mombaro {

IntervalTimer::IntervalTimer(Scheduler& scheduler, std::string name, int rank, int interval,
                             std::function<void()> handler)
    : scheduler_(scheduler), name_(std::move(name)), rank_(rank), interval_(interval),
      handler_(std::move(handler))
{
}

void IntervalTimer::restart()
{
    ++generation_;
    due_ = scheduler_.now() + interval_;
}

void IntervalTimer::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    if (enabled)
        restart();
    else
        ++generation_;
    scheduler_.notify(*this, enabled ? TimerChange::Enabled : TimerChange::Disabled);
}

void IntervalTimer::setInterval(int milliseconds)
{
    if (milliseconds == interval_)
        return;
    interval_ = milliseconds;
    if (enabled_)
        restart();
    scheduler_.notify(*this, TimerChange::Interval);
}

std::optional<Millis> IntervalTimer::due() const
{
    if (!armed())
        return std::nullopt;
    return due_;
}

TimerState IntervalTimer::state() const
{
    return {enabled_, interval_, armed() ? due_ - scheduler_.now() : 0, rank_};
}

void IntervalTimer::check(const TimerState& s) const
{
    auto refuse = [this](const std::string& what) { throw SnapshotError("timer " + name_ + ": " + what); };
    if (s.rank != rank_)
        refuse("tie order " + std::to_string(s.rank) + ", but this console's is " + std::to_string(rank_));
    const bool pending = s.enabled && s.interval > 0;
    // With an interval of 100, 1 to 100 ms may remain: 0 would be a call already due, 101 more
    // than a full period.
    if (pending && (s.dueIn < 1 || s.dueIn > s.interval))
        refuse("its next call " + std::to_string(s.dueIn) + " ms ahead lies outside its period of "
               + std::to_string(s.interval) + " ms");
    if (!pending && s.dueIn != 0)
        refuse("a call " + std::to_string(s.dueIn) + " ms ahead, but none is pending");
}

void IntervalTimer::restore(const TimerState& s)
{
    enabled_ = s.enabled;
    interval_ = s.interval;
    due_ = scheduler_.now() + s.dueIn;
    ++generation_;
}

IntervalTimer& Scheduler::addTimer(std::string name, int rank, int interval,
                                   std::function<void()> handler)
{
    // The constructor is private and open to Scheduler as a friend, which make_unique is not.
    // Holding timers by pointer keeps the returned references valid when the vector grows.
    timers_.push_back(std::unique_ptr<IntervalTimer>(
        new IntervalTimer(*this, std::move(name), rank, interval, std::move(handler))));
    return *timers_.back();
}

std::optional<Millis> Scheduler::nextDue() const
{
    std::optional<Millis> earliest;
    for (const auto& timer : timers_) {
        if (auto due = timer->due(); due && (!earliest || *due < *earliest))
            earliest = due;
    }
    return earliest;
}

IntervalTimer* Scheduler::earliestDueBy(Millis t) const
{
    IntervalTimer* best = nullptr;
    for (const auto& timer : timers_) {
        if (!timer->armed() || timer->due_ > t)
            continue;
        // Strict comparisons leave timers equal in both due time and rank in the order they were
        // added.
        if (!best || timer->due_ < best->due_
            || (timer->due_ == best->due_ && timer->rank_ < best->rank_))
            best = timer.get();
    }
    return best;
}

void Scheduler::advanceTo(Millis t)
{
    // The search starts afresh after each handler, since a handler may start, stop or re-time any
    // timer; a call it places at or before t still runs in this advance.
    while (IntervalTimer* timer = earliestDueBy(t)) {
        const Millis due = timer->due_;
        const std::uint64_t generation = timer->generation_;
        const bool fellBehind = t - due > timer->interval_;
        now_ = std::max(now_, due);
        timer->handler_();
        // A handler that re-timed or stopped its own timer has already decided
        // its next call; otherwise the next period counts from the scheduled
        // moment, not from when the handler happened to run.
        if (timer->generation_ != generation || !timer->armed())
            continue;
        const Millis period = timer->interval_;
        // For a call due at 100 with period 100, t = 250 is more than a period behind, so the next
        // is 100 + 100 * 2 = 300; at t = 200 it is not, so the next is 200 and runs too. The armed
        // check above keeps the divisor positive.
        timer->due_ = fellBehind ? due + period * ((t - due) / period + 1) : due + period;
    }
    now_ = std::max(now_, t);
}

void Scheduler::runUntil(Millis t)
{
    while (auto due = nextDue()) {
        if (*due > t)
            break;
        // Advancing just to the earliest due moment means no timer is ever behind, so no period is
        // skipped.
        advanceTo(*due);
    }
    now_ = std::max(now_, t);
}

void Scheduler::notify(const IntervalTimer& timer, TimerChange change) const
{
    if (observer_)
        observer_(timer, change);
}

} // namespace mombaro
