#pragma once
// The mixer port over SDL_mixer. Every call runs on the calling thread; SDL
// takes its own lock against the audio thread inside each Mix_* call.

#include "sound/sdl/mixer_port.h"

namespace mombaro::sdl {

class SdlMixerPort final : public MixerPort {
public:
    void playChunk(int channel, Mix_Chunk* chunk) override;
    void pause(int channel) override;
    void resume(int channel) override;
    void halt(int channel) override;
    bool isPlaying(int channel) const override;
    bool isPaused(int channel) const override;
};

} // namespace mombaro::sdl
