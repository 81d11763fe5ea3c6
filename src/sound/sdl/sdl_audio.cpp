#include "sound/sdl/sdl_audio.h"

#include "sound/sdl/sdl_sound_backend.h"

namespace mombaro {

namespace {

// Stands in when there is no device: the game runs the same, without sound.
class SilentSoundBackend final : public SoundBackend, public SoundOutput {
public:
    void open(Channel, std::string_view) override {}
    void play(Channel) override {}
    void stop(Channel) override {}
    void rewind(Channel) override {}
    void setPaused(bool) override {}
    void setMuted(bool) override {}
    void setVolume(int) override {}
};

} // namespace

SdlAudio openSdlAudio()
{
    std::string problem;
    std::unique_ptr<sdl::SdlSoundBackend> device = sdl::SdlSoundBackend::openDevice(problem);
    if (!device) {
        auto silent = std::make_unique<SilentSoundBackend>();
        SoundOutput* output = silent.get();
        return {std::move(silent), output,
                "No audio device could be opened (" + problem + "); the simulator runs without sound.", nullptr};
    }

    // Every sound the console plays is decoded now, not when a handler first
    // opens it; a file that fails here is reported when the console opens it.
    for (std::string_view name : kConsoleSoundFiles)
        device->preload(name);
    sdl::SdlSoundBackend* channels = device.get();
    return {std::move(device), channels, std::string(), channels};
}

} // namespace mombaro
