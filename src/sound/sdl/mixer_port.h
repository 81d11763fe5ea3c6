#pragma once
// The few mixer operations a sound channel needs, behind an interface so the
// channel logic can be driven by a scripted mixer in tests. The product's port
// calls SDL_mixer (SdlMixerPort).

#include <memory>

// SDL_mixer's loaded sound. Only pointers to it pass through here.
struct Mix_Chunk;

namespace mombaro::sdl {

// A loaded sound and the function that frees it (Mix_FreeChunk in the product).
using ChunkPtr = std::unique_ptr<Mix_Chunk, void (*)(Mix_Chunk*)>;

class MixerPort {
public:
    virtual ~MixerPort() = default;

    // Starts the chunk on the mixer channel from its first sample, once.
    virtual void playChunk(int channel, Mix_Chunk* chunk) = 0;
    // Holds the channel's sound where it is; resume goes on from there.
    virtual void pause(int channel) = 0;
    virtual void resume(int channel) = 0;
    // Ends the channel's sound; the next playChunk starts from the top.
    virtual void halt(int channel) = 0;

    // True while the channel has a sound that has not run out, paused or not
    // (as Mix_Playing reports it).
    virtual bool isPlaying(int channel) const = 0;
    // True while the channel is paused.
    virtual bool isPaused(int channel) const = 0;
};

} // namespace mombaro::sdl
