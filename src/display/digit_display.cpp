#include "display/digit_display.h"

#include <string>

namespace mombaro {

void showThreeDigits(Screen& screen, int value)
{
    // A best score edited by hand can be negative; it reads as 000 rather
    // than selecting a picture that does not exist.
    if (value < 0)
        value = 0;
    screen.clearDigit(1);
    if (value < 10) {
        screen.setDigit(2, 0);
        screen.setDigit(3, 0);
        screen.setDigit(4, value);
    } else if (value <= 99) {
        screen.setDigit(2, 0);
        screen.setDigit(3, value / 10);
        screen.setDigit(4, value % 10);
    } else {
        screen.setDigit(2, value / 100);
        screen.setDigit(3, (value / 10) % 10);
        screen.setDigit(4, value % 10);
    }
}

ClockFace clockFace(int hour, int minute)
{
    ClockFace face{};
    face.pm = hour >= 12;
    if (face.pm)
        hour -= 12;
    if (hour == 0) {
        face.places[0] = 1;
        face.places[1] = 2;
    } else if (hour <= 9) {
        face.places[0] = kNoDigit;
        face.places[1] = hour;
    } else {
        face.places[0] = 1;
        face.places[1] = hour - 10;
    }
    if (minute < 10) {
        face.places[2] = 0;
        face.places[3] = minute;
    } else {
        // The tens and units are the two characters of the minute's decimal text.
        const std::string text = std::to_string(minute);
        face.places[2] = text[0] - '0';
        face.places[3] = text[1] - '0';
    }
    return face;
}

} // namespace mombaro
