#pragma once
// The time of day, the only outside time the console reads: the random seed
// (in UTC) and the clock mode (local time). Tests and the trace runner choose it.

namespace mombaro {

struct TimeOfDay {
    int hour = 0;        // 0..23
    int minute = 0;      // 0..59
    int second = 0;      // 0..59
    int millisecond = 0; // 0..999

    friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};

class WallClock {
public:
    virtual ~WallClock() = default;
    virtual TimeOfDay utcNow() = 0;
    virtual TimeOfDay localNow() = 0;
};

} // namespace mombaro
