// The game state's description and the helpers every game sequence shares:
// the two stop operations, the random draws and showing the pineapples.
#include "game/game_state.h"

#include "game/console.h"
#include "game/random.h"

#include <sstream>

namespace mombaro {

std::string describe(const GameState& s)
{
    std::ostringstream out;
    auto column = [](const std::array<std::int32_t, 4>& a) {
        return std::to_string(a[1]) + ',' + std::to_string(a[2]) + ',' + std::to_string(a[3]);
    };
    out << "Prima_Attivazione=" << s.Prima_Attivazione << " Drag_X=" << s.Drag_X
        << " Drag_Y=" << s.Drag_Y << " Aperto=" << s.Aperto << " In_Gioco=" << s.In_Gioco
        << " Chance=" << s.Chance << " Comandi_Attivi=" << s.Comandi_Attivi
        << " Tasto_Bloccato=" << s.Tasto_Bloccato << " Modo=" << s.Modo << " Score=" << s.Score
        << " Punti_Presa=" << s.Punti_Presa << " Vite=" << s.Vite << " HiscoreA=" << s.HiscoreA
        << " HiscoreB=" << s.HiscoreB << " Livello=" << s.Livello
        << " Punti_Livello=" << s.Punti_Livello << " Rarita_Fiamme=" << s.Rarita_Fiamme
        << " Posizione=" << s.Posizione << " Passo=" << s.Passo << " Fase_Anan=" << s.Fase_Anan
        << " Bruciato=" << s.Bruciato << " Lato_Bruciato=" << s.Lato_Bruciato
        << " Altezza_Anan=" << column(s.Altezza_Anan) << " Meta_Anan=" << column(s.Meta_Anan)
        << " Seme_Casuale=" << s.Seme_Casuale;
    return out.str();
}

void Console::Blocca_Timers_Musiche()
{
    for (TimerId id : {TimerId::Clock, TimerId::MusicaIniziale, TimerId::MusicaMiss,
                       TimerId::MusicaMiss2, TimerId::AnanCade, TimerId::RiprendiGioco,
                       TimerId::Over, TimerId::Lampeggio, TimerId::Gambe, TimerId::Gioco})
        timer(id).setEnabled(false);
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
        screen_.show(tables_.Tab_Anan[c].at(static_cast<std::size_t>(state_.Altezza_Anan[c])));
}

void Console::Rimescola() { state_.Seme_Casuale = seedFromTimeOfDay(services_.clock.utcNow()); }

std::int32_t Console::Estrai(std::int32_t n) { return drawBelow(state_.Seme_Casuale, n); }

} // namespace mombaro
