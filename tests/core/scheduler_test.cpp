/*
 * Drives the scheduler through virtual time and compares the exact order and moments of its ticks.
 * Tests create timers through the fixture's add, enable them, then move time on with runUntil or
 * advanceTo; each tick appends the timer's name and the scheduler's current time to a shared log.
 * A test can hang extra work on a timer to change timers from inside a running handler. Timers
 * start disabled, so a test that forgets setEnabled sees an empty log.
 */
#include "platform/scheduler.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace mombaro {
namespace {

// Timers whose handlers log "name@time"; a test can give a handler extra work.
class SchedulerTest : public ::testing::Test {
protected:
    // Tests hold the returned reference while adding further timers, so the scheduler must keep
    // existing timers in place when a new one is added.
    IntervalTimer& add(const std::string& name, int rank, int interval)
    {
        // The handler keeps this pointer for the timer's whole life. A deque leaves its elements
        // where they are when it grows at the end; a vector could move them and leave earlier
        // handlers pointing at freed memory.
        auto* extra = &extras_.emplace_back();
        return scheduler_.addTimer(name, rank, interval, [this, name, extra] {
            // Logged before the extra work runs, so a tick is recorded even when that work
            // disables the timer.
            log_.push_back(name + "@" + std::to_string(scheduler_.now()));
            if (*extra)
                (*extra)();
        });
    }
    // The index counts add calls from 0 and has nothing to do with rank. There is no range check,
    // so the timer must have been added first.
    void onTick(std::size_t timerIndex, std::function<void()> work) { extras_[timerIndex] = std::move(work); }

    Scheduler scheduler_;
    std::vector<std::string> log_;
    std::deque<std::function<void()>> extras_;
};

TEST_F(SchedulerTest, timersStartDisabledAndAPeriodicTimerNeverDrifts)
{
    IntervalTimer& t = add("T", 0, 650);
    scheduler_.runUntil(5000);
    EXPECT_TRUE(log_.empty());
    t.setEnabled(true);
    // The end time is inclusive: the third tick falls exactly on 5000 + 1950 = 6950 and is
    // expected.
    scheduler_.runUntil(5000 + 650 * 3);
    EXPECT_EQ(log_, (std::vector<std::string>{"T@5650", "T@6300", "T@6950"}));
}

// Each case: what is done to a timer running since 0 with interval 100, at t = 40.
struct RuleCase {
    const char* what;
    std::function<void(IntervalTimer&)> change;
    std::vector<std::string> expected; // ticks up to t = 300
};

// GoogleTest finds this overload by argument lookup and prints the description instead of the raw
// bytes of the struct.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.what; }

class TimerRules : public SchedulerTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(TimerRules, changeAtFortyMilliseconds)
{
    IntervalTimer& t = add("T", 0, 100);
    t.setEnabled(true);
    // At 40 no tick has happened yet, so a kept phase shows as T@100 and a restarted one as 40
    // plus the interval.
    scheduler_.runUntil(40);
    GetParam().change(t);
    scheduler_.runUntil(300);
    EXPECT_EQ(log_, GetParam().expected) << GetParam().what;
}

// With the new interval of 120 the ticks are 40 + 120 = 160 and 280; the next, 400, lies past the
// end. Disabling and enabling gives 140 and 240, with 340 past the end. The cases are named by
// index because the descriptions contain spaces, which test names may not.
INSTANTIATE_TEST_SUITE_P(
    Rules, TimerRules,
    ::testing::Values(
        RuleCase{"enabling an enabled timer does not restart it",
                 [](IntervalTimer& t) { t.setEnabled(true); }, {"T@100", "T@200", "T@300"}},
        RuleCase{"the same interval does not restart it",
                 [](IntervalTimer& t) { t.setInterval(100); }, {"T@100", "T@200", "T@300"}},
        RuleCase{"a new interval while enabled restarts the count from now",
                 [](IntervalTimer& t) { t.setInterval(120); }, {"T@160", "T@280"}},
        RuleCase{"disabling cancels the pending call",
                 [](IntervalTimer& t) { t.setEnabled(false); }, {}},
        RuleCase{"disable and enable again starts a full new period",
                 [](IntervalTimer& t) { t.setEnabled(false); t.setEnabled(true); },
                 {"T@140", "T@240"}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(SchedulerTest, newIntervalWhileDisabledIsOnlyStored)
{
    IntervalTimer& t = add("T", 0, 100);
    scheduler_.runUntil(50);
    // Stored without arming the timer: nothing runs up to 200, and enabling there counts 200 + 30
    // = 230, then 260.
    t.setInterval(30);
    scheduler_.runUntil(200);
    EXPECT_TRUE(log_.empty());
    t.setEnabled(true);
    scheduler_.runUntil(260);
    EXPECT_EQ(log_, (std::vector<std::string>{"T@230", "T@260"}));
}

TEST_F(SchedulerTest, aHandlerThatDisablesItsOwnTimerRunsOnce)
{
    IntervalTimer& t = add("T", 0, 280);
    // The timer is disabled while its own tick is being handled, so the scheduler must not arm it
    // again afterwards; otherwise T@560 would follow.
    onTick(0, [&] { t.setEnabled(false); });
    t.setEnabled(true);
    scheduler_.runUntil(2000);
    EXPECT_EQ(log_, (std::vector<std::string>{"T@280"}));
}

TEST_F(SchedulerTest, aHandlerThatChangesItsOwnIntervalCountsTheNewPeriodFromItsTick)
{
    // The shape of the start music: first tick after 300, then every 375.
    IntervalTimer& t = add("T", 0, 300);
    // The first tick changes 300 to 375, giving 300 + 375 = 675. Later ticks set the same 375
    // again, which must leave the count alone, so the next is 1050.
    onTick(0, [&] { t.setInterval(375); });
    t.setEnabled(true);
    scheduler_.runUntil(1050);
    EXPECT_EQ(log_, (std::vector<std::string>{"T@300", "T@675", "T@1050"}));
}

TEST_F(SchedulerTest, timersDueTogetherRunInRankOrderWhateverTheirCreationOrder)
{
    // Added and enabled first but with the highest rank, so running in creation order would put it
    // ahead of Clock. Gioco ticks at 50 and is due again at 100, which makes a three-way tie
    // there, settled as ranks 1, 3, 13.
    IntervalTimer& late = add("Lampeggio", 13, 100);
    IntervalTimer& early = add("Clock", 1, 100);
    IntervalTimer& middle = add("Gioco", 3, 50);
    late.setEnabled(true);
    early.setEnabled(true);
    middle.setEnabled(true);
    scheduler_.runUntil(100);
    EXPECT_EQ(log_, (std::vector<std::string>{"Gioco@50", "Clock@100", "Gioco@100", "Lampeggio@100"}));
}

TEST_F(SchedulerTest, aTimerDisabledByAnEarlierHandlerAtTheSameMomentDoesNotRun)
{
    IntervalTimer& first = add("A", 0, 100);
    IntervalTimer& second = add("B", 1, 100);
    // B is already due at 100 when A's handler disables it, so due timers cannot be collected once
    // and then all run.
    onTick(0, [&] { second.setEnabled(false); });
    first.setEnabled(true);
    second.setEnabled(true);
    scheduler_.runUntil(100);
    EXPECT_EQ(log_, (std::vector<std::string>{"A@100"}));
}

TEST_F(SchedulerTest, aTimerEnabledByAHandlerCountsFromThatHandlersMoment)
{
    IntervalTimer& first = add("A", 5, 100);
    IntervalTimer& second = add("B", 0, 1);
    // B has the lower rank but must not run at 100: its period of 1 starts at A's tick, so its
    // first call is 101. A disables itself to leave B alone in the log.
    onTick(0, [&] { second.setEnabled(true); first.setEnabled(false); });
    first.setEnabled(true);
    scheduler_.runUntil(103);
    EXPECT_EQ(log_, (std::vector<std::string>{"A@100", "B@101", "B@102", "B@103"}));
}

TEST_F(SchedulerTest, aHostThatFallsMoreThanAPeriodBehindGetsOneTickNotABurst)
{
    IntervalTimer& t = add("T", 0, 100);
    t.setEnabled(true);
    // The tick due at 100 is 950 late. It runs once, with now() reading its due time and not 1050,
    // and the missed ones up to 1000 are dropped. The next falls on 1100, still a multiple of 100.
    scheduler_.advanceTo(1050); // the process was stopped for a second
    EXPECT_EQ(log_, (std::vector<std::string>{"T@100"}));
    log_.clear();
    scheduler_.advanceTo(1200); // and the timer keeps its phase afterwards
    EXPECT_EQ(log_, (std::vector<std::string>{"T@1100", "T@1200"}));
}

TEST_F(SchedulerTest, aHostThatIsOnTimeGetsEveryTick)
{
    IntervalTimer& t = add("T", 0, 100);
    t.setEnabled(true);
    // The boundary of the catch-up rule: a tick late by exactly one period does not cause the
    // following one to be skipped.
    scheduler_.advanceTo(200); // exactly one period behind the first tick
    EXPECT_EQ(log_, (std::vector<std::string>{"T@100", "T@200"}));
    EXPECT_EQ(scheduler_.now(), 200);
}

TEST_F(SchedulerTest, nextDueIsTheEarliestPendingCall)
{
    IntervalTimer& a = add("A", 0, 300);
    IntervalTimer& b = add("B", 1, 120);
    // With no timer enabled there is no pending call, and the result is empty, not a time of 0.
    EXPECT_FALSE(scheduler_.nextDue());
    a.setEnabled(true);
    b.setEnabled(true);
    EXPECT_EQ(scheduler_.nextDue(), 120);
    b.setEnabled(false);
    EXPECT_EQ(scheduler_.nextDue(), 300);
}

TEST_F(SchedulerTest, theObserverSeesOnlyRealChanges)
{
    IntervalTimer& t = add("T", 0, 100);
    std::vector<std::string> changes;
    scheduler_.setChangeObserver([&](const IntervalTimer& timer, TimerChange c) {
        changes.push_back(timer.name() + (c == TimerChange::Enabled    ? " on"
                                           : c == TimerChange::Disabled ? " off"
                                                                        : " " + std::to_string(timer.interval())));
    });
    // The timer is already disabled and its interval already 100, so these two calls must report
    // nothing.
    t.setEnabled(false);
    t.setInterval(100);
    t.setEnabled(true);
    t.setEnabled(true);
    t.setInterval(40);
    t.setEnabled(false);
    // Six calls give three reports; the second enabling is silent as well.
    EXPECT_EQ(changes, (std::vector<std::string>{"T on", "T 40", "T off"}));
}

} // namespace
} // namespace mombaro
