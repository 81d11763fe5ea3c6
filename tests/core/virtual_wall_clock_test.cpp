// The wall-clock double that the trace runner's `utc` and `local-offset` lines
// set: it must read the chosen time of day, move on with virtual time, and
// wrap around midnight both ways.
#include "virtual_wall_clock.h"

#include <gtest/gtest.h>

#include <ostream>

namespace mombaro::testing {
namespace {

constexpr Millis kHour = 3600000;

// One row of the table: the clock is built from utcAtStart and offsetMinutes, then read once after
// elapsed milliseconds, and utc and local are the readings expected at that moment.
struct ClockCase {
    const char* what;
    Millis utcAtStart;
    int offsetMinutes;
    Millis elapsed;
    TimeOfDay utc;
    TimeOfDay local;
};

// GoogleTest finds this by argument-dependent lookup, so a failing case is reported by its words
// and not as raw bytes.
void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.what; }

class ClockReadings : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockReadings, followVirtualTimeFromTheChosenMoment)
{
    const ClockCase& c = GetParam();
    VirtualWallClock clock(c.utcAtStart, c.offsetMinutes);
    const Millis elapsed = c.elapsed;
    clock.elapsed = [elapsed] { return elapsed; };
    EXPECT_EQ(clock.utcNow(), c.utc);
    EXPECT_EQ(clock.localNow(), c.local);
}

// The offset is in minutes and may cross midnight either way: 00:10 with -30 gives 23:40 of the
// day before, and 23:50 with 840 (14 hours) gives 13:50 of the next day.
INSTANTIATE_TEST_SUITE_P(
    Moments, ClockReadings,
    ::testing::Values(
        ClockCase{"at the start", 8 * kHour + 30 * 60000, 60, 0, {8, 30, 0, 0}, {9, 30, 0, 0}},
        ClockCase{"moved on by virtual time", 9 * kHour + 59 * 60000 + 59000, 0, 1001, {10, 0, 0, 1}, {10, 0, 0, 1}},
        ClockCase{"local time behind UTC across midnight", 10 * 60000, -30, 0, {0, 10, 0, 0}, {23, 40, 0, 0}},
        ClockCase{"local time ahead of UTC across midnight", 23 * kHour + 50 * 60000, 840, 0, {23, 50, 0, 0},
                  {13, 50, 0, 0}},
        ClockCase{"UTC itself across midnight", 23 * kHour + 59 * 60000 + 59999, 0, 2, {0, 0, 0, 1}, {0, 0, 0, 1}}));

TEST(VirtualWallClock, standsStillWithoutASourceOfTime)
{
    // The default constructor leaves elapsed unset. The differing hours show that each reading
    // comes from its own field.
    VirtualWallClock clock;
    clock.utc = {7, 1, 2, 3};
    clock.local = {8, 1, 2, 3};
    EXPECT_EQ(clock.utcNow(), (TimeOfDay{7, 1, 2, 3}));
    EXPECT_EQ(clock.localNow(), (TimeOfDay{8, 1, 2, 3}));
}

} // namespace
} // namespace mombaro::testing
