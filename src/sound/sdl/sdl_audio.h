#pragma once
// The product's sound: the seven console channels on SDL2's own audio, mixed
// by our callback (sdl::SdlSoundBackend).

#include "sound/sound_backend.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace mombaro {

namespace sdl {
class SdlSoundBackend;
}

// Every file the console opens, decoded when the device opens.
inline constexpr std::array<std::string_view, 11> kConsoleSoundFiles = {
    ".\\SOUND\\START.WAV",  ".\\SOUND\\MISS.WAV", ".\\SOUND\\MISS2.WAV", ".\\SOUND\\MISS3.WAV",
    ".\\SOUND\\OVER.WAV",   ".\\SOUND\\CHANCE.WAV", ".\\SOUND\\BEEP.WAV", ".\\SOUND\\BOOP.WAV",
    ".\\SOUND\\BIIP.WAV",   ".\\SOUND\\BLEEP.WAV", ".\\SOUND\\STEP.WAV",
};

struct SdlAudio {
    std::unique_ptr<SoundBackend> backend;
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
