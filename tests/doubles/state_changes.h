#pragma once
// How the tests set up a situation on a console: its whole state as it
// stands, changed, and restored into it (Console::restore checks it first).
// Nothing else writes a console's state from outside.

#include "game/console.h"

#include <string_view>

namespace mombaro::testing {

template <typename Change> void arrange(Console& console, Change change)
{
    ConsoleState state = console.snapshot();
    change(state);
    console.restore(state);
}

inline void setLit(ConsoleState& s, std::string_view name, bool visible)
{
    s.screen.visible[static_cast<std::size_t>(elementId(name))] = visible;
}

// The timer runs as if enabled now: its first call a whole period ahead.
inline void startTimer(ConsoleState& s, TimerId id)
{
    TimerState& t = s.timer(id);
    t.enabled = true;
    t.dueIn = t.interval;
}

inline void stopTimer(ConsoleState& s, TimerId id)
{
    TimerState& t = s.timer(id);
    t.enabled = false;
    t.dueIn = 0;
}

// A new interval, which restarts a running timer's period.
inline void retime(ConsoleState& s, TimerId id, int interval)
{
    TimerState& t = s.timer(id);
    t.interval = interval;
    t.dueIn = t.enabled ? interval : 0;
}

} // namespace mombaro::testing
