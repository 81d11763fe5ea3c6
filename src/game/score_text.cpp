#include "game/score_text.h"

#include <charconv>

namespace mombaro {

std::optional<std::int32_t> parseStoredInteger(std::string_view text)
{
    text = text.substr(0, text.find('\0'));
    // from_chars takes a minus sign and digits, and nothing else: no plus
    // sign, spaces or hexadecimal.
    if (text.empty())
        return std::nullopt;
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

std::string storedIntegerText(std::int32_t value) { return std::to_string(value); }

} // namespace mombaro
