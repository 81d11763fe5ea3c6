#pragma once
// The wall-clock double: the time of day is the test's choice, in UTC and in
// local time. It stands still, or, given a source of virtual time, moves on
// with it from the chosen moment, so a test knows every random seed and every
// reading of the clock.

#include "platform/scheduler.h"
#include "platform/wall_clock.h"

#include <functional>

namespace mombaro::testing {

class VirtualWallClock final : public WallClock {
public:
    TimeOfDay utc{};   // at the start
    TimeOfDay local{}; // at the start
    // Milliseconds since the start; unset, the clock stands still.
    std::function<Millis()> elapsed;

    VirtualWallClock() = default;
    // The clock at utcAtStart (milliseconds since midnight), with local time
    // offsetMinutes ahead of UTC (behind when negative).
    VirtualWallClock(Millis utcAtStart, int offsetMinutes);

    TimeOfDay utcNow() override { return advanced(utc); }
    TimeOfDay localNow() override { return advanced(local); }

private:
    TimeOfDay advanced(const TimeOfDay& atStart) const;
};

// The time of day of a count of milliseconds from midnight, any number of
// days before or after.
TimeOfDay timeOfDayAt(Millis sinceMidnight);

} // namespace mombaro::testing
