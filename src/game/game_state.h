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

// "Name=value" for every variable, space separated, flags as 0 or 1 and the
// arrays as comma-separated values.
std::string describe(const GameState& state);

} // namespace mombaro
