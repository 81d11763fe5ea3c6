#pragma once
// The console's whole memory besides the visible flags of its segments: one
// record of flags and 32-bit integers, named as the handlers name them.

#include <array>
#include <cstdint>
#include <string>

namespace mombaro {

struct GameState {
    // Shell
    bool Prima_Attivazione = true;
    std::int32_t Drag_X = 0;
    std::int32_t Drag_Y = 0;
    // Console phase
    bool Aperto = false;
    bool In_Gioco = false;
    bool Chance = false;
    bool Comandi_Attivi = false;
    bool Tasto_Bloccato = false;
    std::int32_t Modo = 0; // 0 clock, 1 Game A, 2 Game B, 3 idle
    // Scores and speed
    std::int32_t Score = 0;
    std::int32_t Punti_Presa = 0;
    std::int32_t Vite = 0;
    std::int32_t HiscoreA = 0;
    std::int32_t HiscoreB = 0;
    std::int32_t Livello = 0;
    std::int32_t Punti_Livello = 0;
    std::int32_t Rarita_Fiamme = 0;
    // Juggler, sequences and pineapples
    std::int32_t Posizione = 0;
    std::int32_t Passo = 0;
    bool Fase_Anan = false;
    bool Bruciato = false;
    std::int32_t Lato_Bruciato = 0;
    std::array<std::int32_t, 4> Altezza_Anan{}; // by column 1..3; index 0 unused
    std::array<std::int32_t, 4> Meta_Anan{};    // by column 1..3; index 0 unused
    // Random generator
    std::uint32_t Seme_Casuale = 0;

    friend bool operator==(const GameState&, const GameState&) = default;
};

// Calls visit(name, variable) for every variable of the record, in its order:
// the description below and the console's snapshot both walk it this way, so
// a variable added to the record is added to the list here once.
template <typename State, typename Visit> void forEachVariable(State& s, Visit&& visit)
{
    visit("Prima_Attivazione", s.Prima_Attivazione);
    visit("Drag_X", s.Drag_X);
    visit("Drag_Y", s.Drag_Y);
    visit("Aperto", s.Aperto);
    visit("In_Gioco", s.In_Gioco);
    visit("Chance", s.Chance);
    visit("Comandi_Attivi", s.Comandi_Attivi);
    visit("Tasto_Bloccato", s.Tasto_Bloccato);
    visit("Modo", s.Modo);
    visit("Score", s.Score);
    visit("Punti_Presa", s.Punti_Presa);
    visit("Vite", s.Vite);
    visit("HiscoreA", s.HiscoreA);
    visit("HiscoreB", s.HiscoreB);
    visit("Livello", s.Livello);
    visit("Punti_Livello", s.Punti_Livello);
    visit("Rarita_Fiamme", s.Rarita_Fiamme);
    visit("Posizione", s.Posizione);
    visit("Passo", s.Passo);
    visit("Fase_Anan", s.Fase_Anan);
    visit("Bruciato", s.Bruciato);
    visit("Lato_Bruciato", s.Lato_Bruciato);
    visit("Altezza_Anan", s.Altezza_Anan);
    visit("Meta_Anan", s.Meta_Anan);
    visit("Seme_Casuale", s.Seme_Casuale);
}

// "Name=value" for every variable, space separated, flags as 0 or 1 and the
// arrays as comma-separated values (columns 1 to 3).
std::string describe(const GameState& state);

} // namespace mombaro
