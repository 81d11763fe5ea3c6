// The score on the screen, and chance time, which a score of 300 starts.
#include "game/console.h"

#include "display/digit_display.h"

namespace mombaro {

void Console::Trasforma_Score(std::int32_t& value)
{
    // The parameter is a reference, so the cap is also written back into the caller's score.
    if (value > 999)
        value = 999;
    showThreeDigits(screen_, value);
    if (value == 300 && state_.In_Gioco)
        Inizia_Chance();
}

void Console::Inizia_Chance()
{
    timerRef(TimerId::Gioco).setEnabled(false);
    state_.Comandi_Attivi = false;
    for (Channel channel : {Channel::Step, Channel::Beep, Channel::Boop, Channel::Bleep})
        sound_.Stop(channel);
    sound_.load(Channel::Music2, ".\\SOUND\\CHANCE.WAV");
    sound_.Play(Channel::Music2);
    // Timer_LampeggioTimer also drives the game-over blinking; this flag tells it to resume play
    // instead.
    state_.Chance = true;
    // Tested before the refill below: only a player with no miss gets double points, until the
    // next miss resets them.
    if (state_.Vite == 3)
        state_.Punti_Presa = 2;
    state_.Vite = 3;
    hide(el::Im_Miss2);
    hide(el::Im_Miss1);
    timerRef(TimerId::Lampeggio).setInterval(3800);
    timerRef(TimerId::Lampeggio).setEnabled(true);
}

} // namespace mombaro
