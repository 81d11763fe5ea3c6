#pragma once
// The product's sound: the seven console channels on SDL2's own audio, mixed
// by our callback (sdl::SdlSoundBackend).

#include "sound/sound_backend.h"
#include "sound/sound_files.h"
#include "sound/sound_output.h"

#include <memory>
#include <string>
#include <string_view>

namespace mombaro {

namespace sdl {
class SdlSoundBackend;
}

struct SdlAudio {
    std::unique_ptr<SoundBackend> backend;
    // The player's pause, mute and volume of the same sound (the backend
    // itself, or a silent one's that does nothing); never null.
    SoundOutput* output = nullptr;
    // Empty when the device opened; otherwise one sentence for the user, and
    // backend is a silent one that accepts every call.
    std::string problem;
    // The device behind backend when it opened (null otherwise), for tests
    // and benchmarks that watch the audio thread.
    sdl::SdlSoundBackend* device = nullptr;
};

// Opens the default audio device (22050 Hz mono 16-bit, or the rate and
// layout the device prefers, a buffer of 256 frames, about 12 ms) and decodes
// kConsoleSoundFiles from the current directory. The backend closes the
// device when it is destroyed; open one at a time.
SdlAudio openSdlAudio();

} // namespace mombaro
