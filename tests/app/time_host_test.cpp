// The Qt host's own arithmetic, on a clock the test steps by hand: how long
// it sleeps and what it hands the console after a stall.
#include "app_fixture.h"
#include "app/qt_time_host.h"

#include <gtest/gtest.h>

namespace mombaro {
namespace {

constexpr std::int64_t kMs = 1'000'000;

class TickCounter final : public ConsoleObserver {
public:
    void timerTick(const IntervalTimer& timer) override { ticks.push_back(timer.name()); }
    std::vector<std::string> ticks;
};

struct HostFixture : ::testing::Test {
    testing::RecordingSound sound;
    testing::MemoryStore store;
    testing::VirtualWallClock wallClock = testing::noonClock();
    TickCounter counter;
    Console console{{sound, store, wallClock}, &counter};
    std::int64_t clockNs = 7 * kMs; // any origin: virtual time starts where the clock stands
    QtTimeHost host{console, {}, nullptr, [this] { return clockNs; }};

    // One periodic timer of 5 ms, first due at virtual 5 ms (the legs' timer:
    // its handler only flips pictures).
    void startFiveMsTimer()
    {
        console.create();
        testing::arrange(console, [](ConsoleState& s) {
            testing::retime(s, TimerId::Gambe, 5);
            testing::startTimer(s, TimerId::Gambe);
        });
    }
};

TEST_F(HostFixture, sleepsTheExactNanosecondsLeftUntilTheNextDueTimer)
{
    startFiveMsTimer();
    struct Case { std::int64_t sinceStart; std::int64_t wait; };
    // Whole milliseconds of a clock would make the first wait 4 ms or 3 ms.
    for (const Case c : {Case{0, 5 * kMs}, Case{1'300'000, 3'700'000}, Case{4'999'999, 1}}) {
        clockNs = 7 * kMs + c.sinceStart;
        host.settle();
        EXPECT_EQ(host.armedWait(), c.wait) << "at " << c.sinceStart << " ns";
    }
}

TEST_F(HostFixture, aWakeUpRunsWhatIsDueAndArmsForTheNextPeriod)
{
    startFiveMsTimer();
    host.settle();
    clockNs = 7 * kMs + 5 * kMs + 40'000; // 40 µs late
    host.wake();
    EXPECT_EQ(counter.ticks.size(), 1u);
    EXPECT_EQ(console.now(), 5);
    EXPECT_EQ(host.armedWait(), 5 * kMs - 40'000);
}

TEST_F(HostFixture, afterAStallAPeriodicTimerFiresOnceAndKeepsItsPhase)
{
    startFiveMsTimer();
    host.settle();
    clockNs = 7 * kMs + 42 * kMs + 250'000; // stalled past seven due moments
    host.wake();
    EXPECT_EQ(counter.ticks.size(), 1u);
    EXPECT_EQ(console.now(), 42);
    // Back on its phase: next due at 45 ms, not 47.25 ms.
    EXPECT_EQ(host.armedWait(), 3 * kMs - 250'000);
}

TEST_F(HostFixture, nothingPendingMeansNoWakeUp)
{
    startFiveMsTimer();
    host.settle();
    ASSERT_TRUE(host.armedWait());
    testing::arrange(console, [](ConsoleState& s) { testing::stopTimer(s, TimerId::Gambe); });
    host.settle();
    EXPECT_FALSE(host.armedWait());
}

TEST_F(HostFixture, aLongPauseHoldsVirtualTimeArmsNothingAndResumesWithoutCatchingUp)
{
    startFiveMsTimer();
    host.settle();
    clockNs = 7 * kMs + 3 * kMs + 400'000; // 1.6 ms before the first tick
    host.setPaused(true);
    EXPECT_TRUE(host.paused());
    EXPECT_FALSE(host.armedWait()) << "paused, nothing wakes the program";
    EXPECT_EQ(console.now(), 3);

    // A whole day goes by; events arrive meanwhile (a repaint, a key).
    for (std::int64_t hour = 1; hour <= 24; ++hour) {
        clockNs = 7 * kMs + 3 * kMs + 400'000 + hour * 3600 * 1000 * kMs;
        host.catchUp();
        host.settle();
        EXPECT_EQ(console.now(), 3) << "hour " << hour;
        EXPECT_FALSE(host.armedWait()) << "hour " << hour;
    }
    EXPECT_TRUE(counter.ticks.empty());

    host.setPaused(false);
    EXPECT_EQ(host.armedWait(), 1'600'000) << "the wait left at the pause, to the nanosecond";
    EXPECT_TRUE(counter.ticks.empty()) << "nothing caught up";
    clockNs += 1'600'000;
    host.wake();
    EXPECT_EQ(counter.ticks.size(), 1u);
    EXPECT_EQ(console.now(), 5);
    EXPECT_EQ(host.armedWait(), 5 * kMs) << "and the timer keeps its phase after the pause";
}

TEST_F(HostFixture, pausingRunsWhatWasDueFirstAndAWakeUpThatFiresLateDoesNothing)
{
    startFiveMsTimer();
    host.settle();
    clockNs = 7 * kMs + 5 * kMs + 100'000; // the tick is due, its wake-up not yet run
    host.setPaused(true);
    EXPECT_EQ(counter.ticks.size(), 1u) << "what was due before the pause ran";
    EXPECT_EQ(console.now(), 5);

    clockNs += 60'000 * kMs;
    host.wake(); // the notifier fired as the pause began
    EXPECT_EQ(counter.ticks.size(), 1u);
    EXPECT_EQ(console.now(), 5);
    EXPECT_FALSE(host.armedWait());
}

TEST_F(HostFixture, pausingTwiceOrResumingWhileRunningChangesNothing)
{
    startFiveMsTimer();
    host.settle();
    clockNs = 7 * kMs + 2 * kMs;
    host.setPaused(false);
    EXPECT_EQ(host.armedWait(), 5 * kMs) << "the wake-up armed at the start stands";
    host.setPaused(true);
    clockNs += 10 * kMs;
    host.setPaused(true); // a second pause must not move the pause's start
    clockNs += 10 * kMs;
    host.setPaused(false);
    EXPECT_EQ(host.armedWait(), 3 * kMs) << "both stretches of the pause are left out";
}

} // namespace
} // namespace mombaro
