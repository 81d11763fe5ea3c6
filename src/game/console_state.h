#pragma once
// The console's whole state as one value: everything that decides what
// happens next. A console restored from it continues exactly as the one it
// was taken from would have (pause, save states and resume stand on it, and
// tests set up their situations with it). console_state_bytes.h turns it into
// bytes and back.

#include "display/mouse_router.h"
#include "display/screen.h"
#include "game/game_state.h"
#include "platform/scheduler.h"
#include "sound/sound_channels.h"

#include <algorithm>
#include <array>

namespace mombaro {

// The fourteen timers. The order is their rank: timers due at the same moment
// run in this order (console.cpp has the table of their rows and says why).
enum class TimerId : int {
    MusicaIniziale, Clock, Gambe, Gioco, Braccio1, Braccio2, Braccio3, Braccio4,
    MusicaMiss, MusicaMiss2, RiprendiGioco, Over, AnanCade, Lampeggio,
};
inline constexpr int kTimerCount = 14;

struct ConsoleState {
    GameState game;            // the random generator's seed included
    ScreenState screen;        // visible flags and digits
    Millis now = 0;            // virtual time
    std::array<TimerState, kTimerCount> timers{}; // by TimerId
    SoundState sound;          // the channels' bookkeeping and their sounds' places
    int windowLeft = -400;     // the main window's place on the screen
    int windowTop = 0;
    MouseState mouse;          // the capture and the buttons held

    TimerState& timer(TimerId id) { return timers[static_cast<std::size_t>(id)]; }
    const TimerState& timer(TimerId id) const { return timers[static_cast<std::size_t>(id)]; }

    friend bool operator==(const ConsoleState&, const ConsoleState&) = default;
};

// A saved game put back over a running console keeps the best scores the
// running one knows (read from the store, or made since the game was saved):
// an older game never takes a best score back, on any front end.
inline void keepBestScores(ConsoleState& restored, const GameState& running)
{
    restored.game.HiscoreA = std::max(restored.game.HiscoreA, running.HiscoreA);
    restored.game.HiscoreB = std::max(restored.game.HiscoreB, running.HiscoreB);
}

} // namespace mombaro
