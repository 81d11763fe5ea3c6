#include "sound/sdl/sdl_audio.h"

#include "sound/sdl/channel_player.h"
#include "sound/sdl/sdl_mixer_port.h"
#include "sound/sdl/sound_file.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <vector>

namespace mombaro {

namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
// 512 frames at 44.1 kHz is 11.6 ms per buffer: a catch's beep starts well
// within the 30 ms a player notices.
constexpr int kBufferFrames = 512;

// The opened device; let go last, after every channel has let go of its sound.
class AudioDevice {
public:
    AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    ~AudioDevice()
    {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};

class SdlSoundBackend final : public SoundBackend {
public:
    SdlSoundBackend()
    {
        channels_.reserve(kChannelCount);
        for (int i = 0; i < kChannelCount; ++i)
            channels_.emplace_back(port_, i);
    }

    void open(Channel channel, std::string_view fileName) override
    {
        at(channel).open([fileName] { return sdl::loadSoundFile(fileName); });
    }
    void play(Channel channel) override { at(channel).play(); }
    void stop(Channel channel) override { at(channel).stop(); }
    void rewind(Channel channel) override { at(channel).rewind(); }

private:
    sdl::ChannelPlayer& at(Channel channel) { return channels_.at(static_cast<std::size_t>(channel)); }

    // Declared in the order of need: destroyed in reverse, the channels free
    // their chunks before the device closes.
    AudioDevice device_;
    sdl::SdlMixerPort port_;
    std::vector<sdl::ChannelPlayer> channels_;
};

// Stands in when there is no device: the game runs the same, without sound.
class SilentSoundBackend final : public SoundBackend {
public:
    void open(Channel, std::string_view) override {}
    void play(Channel) override {}
    void stop(Channel) override {}
    void rewind(Channel) override {}
};

SdlAudio silent(const std::string& reason)
{
    return {std::make_unique<SilentSoundBackend>(),
            "No audio device could be opened (" + reason + "); the simulator runs without sound."};
}

} // namespace

SdlAudio openSdlAudio()
{
    // A WAV cut short (a bad copy or download) is an error to show, not a
    // sound that silently stops early: SDL's default would play what is there.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
    // SDL starts its event system with the audio and would take SIGINT and
    // SIGTERM to post quit events nobody reads: Ctrl+C would stop working.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");

    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return silent(SDL_GetError());
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kOutputChannels, kBufferFrames) != 0) {
        const std::string reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return silent(reason);
    }
    Mix_AllocateChannels(kChannelCount);
    return {std::make_unique<SdlSoundBackend>(), std::string()};
}

} // namespace mombaro
