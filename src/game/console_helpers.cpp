// The helpers every game sequence shares: the two stop operations, the
// random draws, showing the pineapples and the layout every round starts from.
#include "game/console.h"

#include "game/random.h"

namespace mombaro {

void Console::Blocca_Timers_Musiche()
{
    for (TimerId id : {TimerId::Clock, TimerId::MusicaIniziale, TimerId::MusicaMiss,
                       TimerId::MusicaMiss2, TimerId::AnanCade, TimerId::RiprendiGioco,
                       TimerId::Over, TimerId::Lampeggio, TimerId::Gambe, TimerId::Gioco})
        timerRef(id).setEnabled(false);
    for (int position = 1; position <= kPositions; ++position)
        Tab_TimerBraccio(position).setEnabled(false);
    for (Channel channel : {Channel::Music1, Channel::Music2, Channel::Step, Channel::Beep,
                            Channel::Biip, Channel::Bleep, Channel::Boop})
        sound_.Stop(channel);
}

void Console::Blocca_Tutto()
{
    Blocca_Timers_Musiche();
    state_.Modo = 3;
    state_.Comandi_Attivi = false;
    state_.In_Gioco = false;
}

void Console::Mostra_Anan()
{
    for (int c = 1; c <= kColumns; ++c)
        screen_.show(tables_.Tab_Anan[c].at(state_.Altezza_Anan[c]));
}

void Console::dealRound()
{
    // The left pineapple rises to the top first; the other two fall.
    state_.Altezza_Anan = {0, 3, 3, 1};
    Mostra_Anan();
    state_.Meta_Anan = {0, 1, 6, 6};
    screen_.show(tables_.Tab_Fiamma[1][1]);
}

void Console::Rimescola() { state_.Seme_Casuale = seedFromTimeOfDay(services_.clock.utcNow()); }

std::int32_t Console::Estrai(std::int32_t n) { return drawBelow(state_.Seme_Casuale, n); }

} // namespace mombaro
