#pragma once
// The tests' one way to the console's own helpers. A host reaches the
// console only through its inputs; a test of a helper whose whole behaviour
// the inputs cannot choose (Trasforma_Score with any number, the stop
// operations at any moment) runs it here, through the console's event door as
// a handler would, so an error it raises becomes a message as in a real run.

#include "game/console.h"

#include <cstdint>
#include <functional>

namespace mombaro::testing {

struct ConsoleProbe {
    static void dispatch(Console& c, const std::function<void()>& handler) { c.dispatch(handler); }
    static void Blocca_Timers_Musiche(Console& c) { c.dispatch([&c] { c.Blocca_Timers_Musiche(); }); }
    static void Blocca_Tutto(Console& c) { c.dispatch([&c] { c.Blocca_Tutto(); }); }
    static void Mostra_Anan(Console& c) { c.dispatch([&c] { c.Mostra_Anan(); }); }
    static void Mostra_Vite(Console& c) { c.dispatch([&c] { c.Mostra_Vite(); }); }
    static void Trasforma_Score(Console& c, std::int32_t& value)
    {
        c.dispatch([&c, &value] { c.Trasforma_Score(value); });
    }
};

} // namespace mombaro::testing
