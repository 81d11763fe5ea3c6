#pragma once
// The product's sound: the seven console channels played through SDL2_mixer.
//
// Console channel N plays on mixer channel N, each on its own, so any number
// sound at once. Every Mix_* call happens on the thread that calls the
// backend (the GUI thread); nothing calls back into our code from the audio
// thread.

#include "sound/sound_backend.h"

#include <memory>
#include <string>

namespace mombaro {

struct SdlAudio {
    std::unique_ptr<SoundBackend> backend;
    // Empty when the device opened; otherwise one sentence for the user, and
    // backend is a silent one that accepts every call.
    std::string problem;
};

// Opens the default audio device (44100 Hz, 16-bit, stereo or what the device
// offers, a mixing buffer of 512 frames, about 12 ms) with seven mixer
// channels. The backend closes the device when it is destroyed; open one at a
// time.
SdlAudio openSdlAudio();

} // namespace mombaro
