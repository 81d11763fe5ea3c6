// The Time button and the time of day on the screen. Holding Time shows the
// alarm time, always 12:00 PM; releasing it shows the local time, refreshed
// every second.
#include "game/console.h"

#include "display/digit_display.h"
#include "display/screen_patterns.h"

namespace mombaro {

void Console::Puls_TimeMouseDown(MouseButton button)
{
    if (button == MouseButton::Left)
        hide(el::Puls_Time);
    if (state_.In_Gioco || !state_.Aperto)
        return;
    timerRef(TimerId::Lampeggio).setEnabled(false);
    timerRef(TimerId::Clock).setEnabled(false);
    if (state_.Modo != 0) {
        Pulisci_Schermo(screen_, tables_);
        Prepara_Schermo(screen_);
    }
    show(el::Im_TimePM);
    hide(el::Im_TimeAM);
    screen_.setDigit(1, 1);
    screen_.setDigit(2, 2);
    show(el::Im_TimePP);
    screen_.setDigit(3, 0);
    screen_.setDigit(4, 0);
}

void Console::Puls_TimeMouseUp(MouseButton button)
{
    if (button == MouseButton::Left)
        show(el::Puls_Time);
    if (state_.In_Gioco || !state_.Aperto)
        return;
    state_.Modo = 0;
    timerRef(TimerId::Clock).setInterval(1);
    timerRef(TimerId::Clock).setEnabled(true);
}

void Console::Timer_ClockTimer()
{
    timerRef(TimerId::Clock).setInterval(1000);
    const TimeOfDay local = services_.clock.localNow();
    const ClockFace face = clockFace(local.hour, local.minute);
    if (face.pm) {
        show(el::Im_TimePM);
        hide(el::Im_TimeAM);
    } else {
        show(el::Im_TimeAM);
        hide(el::Im_TimePM);
    }
    for (int place = 1; place <= kDigitPlaces; ++place)
        screen_.setDigit(place, face.places[place - 1]);
}

} // namespace mombaro
