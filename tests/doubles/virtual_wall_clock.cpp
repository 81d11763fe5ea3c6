/*
 * Adds the elapsed virtual time to a starting time of day and folds the sum back into one day.
 */
#include "virtual_wall_clock.h"

namespace mombaro::testing {
namespace {

constexpr Millis kDay = 24 * 60 * 60 * 1000;

Millis sinceMidnight(const TimeOfDay& t)
{
    return ((Millis{t.hour} * 60 + t.minute) * 60 + t.second) * 1000 + t.millisecond;
}

} // namespace

TimeOfDay timeOfDayAt(Millis t)
{
    // A C++ remainder keeps the sign of a negative t, hence the added day: -1200000 becomes
    // 85200000, which is 23:40.
    t = ((t % kDay) + kDay) % kDay;
    return {int(t / 3600000), int(t / 60000 % 60), int(t / 1000 % 60), int(t % 1000)};
}

VirtualWallClock::VirtualWallClock(Millis utcAtStart, int offsetMinutes)
    : utc(timeOfDayAt(utcAtStart)), local(timeOfDayAt(utcAtStart + Millis{offsetMinutes} * 60 * 1000))
{
}

TimeOfDay VirtualWallClock::advanced(const TimeOfDay& atStart) const
{
    if (!elapsed)
        return atStart;
    return timeOfDayAt(sinceMidnight(atStart) + elapsed());
}

} // namespace mombaro::testing
