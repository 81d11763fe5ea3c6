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

} // namespace
} // namespace mombaro
