#pragma once
// The text form of a best score, shared by every store.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mombaro {

// The text up to its first zero character as a 32-bit signed integer: an
// optional minus sign and decimal digits, nothing else. Anything else (empty
// text, a plus sign, spaces, junk, a number out of range) is not an integer.
std::optional<std::int32_t> parseStoredInteger(std::string_view text);

// Decimal digits with a leading minus for a negative number, no leading zeros.
std::string storedIntegerText(std::int32_t value);

} // namespace mombaro
