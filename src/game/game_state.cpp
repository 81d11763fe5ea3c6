// The game state's description, by name.
#include "game/game_state.h"

#include <type_traits>

namespace mombaro {

// The array branch prints columns 1 to 3 with commas and no spaces, so a space in the result
// always separates two variables.
std::string describe(const GameState& state)
{
    std::string out;
    forEachVariable(state, [&out](const char* name, const auto& value) {
        if (!out.empty())
            out += ' ';
        out += name;
        out += '=';
        using Value = std::decay_t<decltype(value)>;
        // decay_t strips the const reference from value's declared type; without it neither
        // comparison would match and to_string would not compile for the arrays.
        if constexpr (std::is_same_v<Value, std::array<std::int32_t, 4>>)
            out += std::to_string(value[1]) + ',' + std::to_string(value[2]) + ',' + std::to_string(value[3]);
        else if constexpr (std::is_same_v<Value, bool>)
            out += value ? '1' : '0';
        else
            out += std::to_string(value);
    });
    return out;
}

} // namespace mombaro
