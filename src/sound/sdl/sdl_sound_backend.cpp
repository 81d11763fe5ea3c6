#include "sound/sdl/sdl_sound_backend.h"

#include "sound/sdl/sdl_library.h"
#include "sound/sdl/sound_file.h"

#include <algorithm>
#include <cmath>

namespace mombaro::sdl {

namespace {

// The game's sounds are 22050 Hz mono; a device that takes that format as it
// is needs no conversion at all. Another rate or layout is accepted, and every
// sound is converted to it once, when decoded.
constexpr int kFrequency = 22050;
constexpr int kChannels = 1;
// 256 frames at 22.05 kHz is 11.6 ms per buffer: a catch's beep starts well
// within the 30 ms a player notices.
constexpr int kBufferFrames = 256;

} // namespace

std::unique_ptr<SdlSoundBackend> SdlSoundBackend::openDevice(std::string& problem)
{
    const SdlLibrary* library = loadSdlLibrary(problem);
    if (!library)
        return nullptr;
    // SDL starts its event system with the audio and would take SIGINT and
    // SIGTERM to post quit events nobody reads: Ctrl+C would stop working.
    library->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (library->InitSubSystem(SDL_INIT_AUDIO) != 0) {
        problem = library->GetError();
        return nullptr;
    }
    std::unique_ptr<SdlSoundBackend> backend(new SdlSoundBackend());
    SDL_AudioSpec wanted{};
    wanted.freq = kFrequency;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kChannels;
    wanted.samples = kBufferFrames;
    wanted.callback = &SdlSoundBackend::fill;
    wanted.userdata = backend.get();
    SDL_AudioSpec obtained{};
    // The sample format stays 16-bit (SDL converts if the hardware wants
    // another); rate and layout are the device's choice, so SDL needs no
    // resampler on the audio thread: the sounds are converted once instead.
    backend->device_ = library->OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                                               SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (backend->device_ == 0) {
        problem = library->GetError();
        return nullptr; // the destructor ends SDL's audio again
    }
    backend->format_ = OutputFormat{obtained.freq, obtained.channels};
    backend->bufferFrames_ = obtained.samples;
    backend->mixer_ = std::make_unique<VoiceMixer>(kChannelCount, obtained.channels);
    backend->library_ = SoundLibrary([format = backend->format_](std::string_view name) {
        return decodeSoundFile(name, format);
    });
    // Started once for good: the callback itself sleeps while nothing plays.
    library->PauseAudioDevice(backend->device_, 0);
    return backend;
}

SdlSoundBackend::~SdlSoundBackend()
{
    if (device_ != 0) {
        {
            std::lock_guard lock(mutex_);
            closing_ = true;
        }
        // The callback must not sleep when SDL closes the device: SDL waits
        // for the audio thread while holding the lock it calls us under.
        wake_.notify_all();
        sdl().CloseAudioDevice(device_);
    }
    sdl().QuitSubSystem(SDL_INIT_AUDIO);
}

void SDLCALL SdlSoundBackend::fill(void* self, Uint8* stream, int length)
{
    auto& backend = *static_cast<SdlSoundBackend*>(self);
    std::unique_lock lock(backend.mutex_);
    Activity& activity = backend.activity_;
    bool woke = false;
    // Sleep only once a whole buffer of silence has gone out after the last
    // sound, so its end has passed any converter SDL keeps between us and
    // the hardware before the thread stops feeding it.
    if (backend.lastBufferSilent_ && !backend.closing_ && !backend.mixer_->sounding()) {
        ++activity.sleeps;
        activity.asleep = true;
        backend.wake_.wait(lock, [&] { return backend.closing_ || backend.mixer_->sounding(); });
        activity.asleep = false;
        woke = true;
    }
    const auto frameBytes = sizeof(std::int16_t) * static_cast<std::size_t>(backend.format_.channels);
    const bool sounded =
        backend.mixer_->mix(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(length) / frameBytes);
    backend.lastBufferSilent_ = !sounded;
    ++activity.buffers;
    if (woke)
        ++(sounded ? activity.wokeWithSound : activity.wokeSilent);
}

void SdlSoundBackend::open(Channel channel, std::string_view fileName)
{
    // Found (or decoded) before the lock is taken: the audio thread never
    // waits on a file.
    std::shared_ptr<const Sound> sound;
    try {
        sound = library_.get(fileName);
    } catch (...) {
        // The old sound ends with the open, whether or not the new one opens.
        std::lock_guard lock(mutex_);
        mixer_->open(index(channel), nullptr);
        throw;
    }
    std::lock_guard lock(mutex_);
    mixer_->open(index(channel), std::move(sound));
}

void SdlSoundBackend::play(Channel channel)
{
    {
        std::lock_guard lock(mutex_);
        mixer_->play(index(channel));
    }
    wake_.notify_one();
}

void SdlSoundBackend::stop(Channel channel)
{
    std::lock_guard lock(mutex_);
    mixer_->stop(index(channel));
}

void SdlSoundBackend::rewind(Channel channel)
{
    std::lock_guard lock(mutex_);
    mixer_->rewind(index(channel));
}

std::optional<ChannelPlayback> SdlSoundBackend::playback(Channel channel) const
{
    std::lock_guard lock(mutex_);
    const VoiceMixer::Voice& v = mixer_->voice(index(channel));
    if (!v.sound)
        return std::nullopt;
    // Rounded both ways, so a place read and put back is the same frame.
    const auto micros = static_cast<std::int64_t>(
        std::llround(static_cast<double>(v.position) * 1'000'000.0 / format_.frequency));
    return ChannelPlayback{micros, v.playing};
}

void SdlSoundBackend::restorePlayback(Channel channel, const ChannelPlayback& playback)
{
    const auto frames = static_cast<std::size_t>(
        std::llround(static_cast<double>(std::max<std::int64_t>(playback.positionMicros, 0)) * format_.frequency / 1e6));
    {
        std::lock_guard lock(mutex_);
        mixer_->setPlace(index(channel), frames, playback.playing);
    }
    wake_.notify_one();
}

void SdlSoundBackend::setPaused(bool paused)
{
    {
        std::lock_guard lock(mutex_);
        mixer_->setPaused(paused);
    }
    wake_.notify_one();
}

void SdlSoundBackend::setMuted(bool muted)
{
    std::lock_guard lock(mutex_);
    mixer_->setMuted(muted);
}

void SdlSoundBackend::setVolume(int percent)
{
    std::lock_guard lock(mutex_);
    mixer_->setVolume(percent);
}

SdlSoundBackend::Activity SdlSoundBackend::activity() const
{
    std::lock_guard lock(mutex_);
    return activity_;
}

VoiceMixer::Voice SdlSoundBackend::voice(Channel channel) const
{
    std::lock_guard lock(mutex_);
    return mixer_->voice(index(channel));
}

} // namespace mombaro::sdl
