#include "sound/sdl/sdl_mixer_port.h"

#include <SDL_mixer.h>

namespace mombaro::sdl {

void SdlMixerPort::playChunk(int channel, Mix_Chunk* chunk)
{
    // A device error here is not the game's business: the sound just stays
    // silent, as a media player that fails to start does.
    Mix_PlayChannel(channel, chunk, 0);
}

void SdlMixerPort::pause(int channel) { Mix_Pause(channel); }

void SdlMixerPort::resume(int channel) { Mix_Resume(channel); }

void SdlMixerPort::halt(int channel) { Mix_HaltChannel(channel); }

bool SdlMixerPort::isPlaying(int channel) const { return Mix_Playing(channel) != 0; }

bool SdlMixerPort::isPaused(int channel) const { return Mix_Paused(channel) != 0; }

} // namespace mombaro::sdl
