#pragma once
// The console's integers are 32-bit two's complement and wrap on overflow, as
// the platform it was designed for computes them. C++ leaves signed overflow
// undefined, so every sum that outside input can push past the limits (window
// places and pointer offsets, which the pointer can make as large as it
// likes) goes through these.

#include <cstdint>

namespace mombaro {

constexpr std::int32_t wrappingAdd(std::int32_t a, std::int32_t b)
{
    // Unsigned arithmetic wraps modulo 2^32, and the conversion back to a
    // signed value is modulo 2^32 as well.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

constexpr std::int32_t wrappingSub(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

} // namespace mombaro
