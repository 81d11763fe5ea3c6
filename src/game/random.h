#pragma once
// The game's random generator: a linear congruential generator reseeded from
// the time of day before every group of draws, so each draw depends only on
// the moment it is made.

#include "platform/wall_clock.h"

#include <cstdint>

namespace mombaro {

// Milliseconds since midnight.
std::uint32_t seedFromTimeOfDay(const TimeOfDay& time);

// Advances the seed and returns a whole number from 0 to n - 1 (n >= 1): the
// upper 32 bits of the 64-bit product of the new seed and n.
std::int32_t drawBelow(std::uint32_t& seed, std::int32_t n);

} // namespace mombaro
