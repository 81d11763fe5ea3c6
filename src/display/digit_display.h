#pragma once
// Numbers on the screen: three digits with leading zeros in places 2 to 4,
// place 1 empty. The colon and the marks are left as they are.

#include "display/screen.h"

namespace mombaro {

// Shows value (0..999; a negative value shows 000) without changing it.
void showThreeDigits(Screen& screen, int value);

// The clock's digits for a local time: places 1 to 4 (kNoDigit for an empty
// place) and whether the PM mark is lit.
struct ClockFace {
    std::array<int, kDigitPlaces> places;
    bool pm;
    friend bool operator==(const ClockFace&, const ClockFace&) = default;
};
ClockFace clockFace(int hour, int minute);

} // namespace mombaro
