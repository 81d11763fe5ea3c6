// The game state's description, by name.
#include "game/game_state.h"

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

} // namespace mombaro
