/*
 * Turns a time of day into a seed and steps it once per draw.
 */
#include "game/random.h"

namespace mombaro {

std::uint32_t seedFromTimeOfDay(const TimeOfDay& t)
{
    return static_cast<std::uint32_t>(((t.hour * 60 + t.minute) * 60 + t.second) * 1000
                                      + t.millisecond);
}

std::int32_t drawBelow(std::uint32_t& seed, std::int32_t n)
{
    seed = seed * 134775813u + 1u; // wraps modulo 2^32
    // A new seed of 0x80000000 with n = 4 gives 2.
    return static_cast<std::int32_t>(
        (static_cast<std::uint64_t>(seed) * static_cast<std::uint32_t>(n)) >> 32);
}

} // namespace mombaro
