#pragma once
// The computer's clock: UTC for the random seed, local time for the clock mode.

#include "platform/wall_clock.h"

namespace mombaro {

class SystemWallClock final : public WallClock {
public:
    TimeOfDay utcNow() override;
    TimeOfDay localNow() override;
};

} // namespace mombaro
