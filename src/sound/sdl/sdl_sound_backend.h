#pragma once
// The seven console channels on one SDL audio device, mixed by our own
// callback (VoiceMixer).
//
// Every sound is decoded once, at start-up or at its first open, into the
// device's format (SoundLibrary); the operations only move positions and
// flags under a mutex shared with the audio thread, so none of them waits on
// a file or on more than the mixing of one buffer.
//
// While no channel plays, the audio thread sleeps inside the callback on a
// condition variable instead of waking for every buffer of silence (SDL 2
// keeps running a paused device's thread all the same): an idle console costs
// no wake-ups. Play wakes it, and the sound goes into the very next buffer.
// Paused, it sleeps the same way, with every voice held where it stood.

#include "sound/sdl/sound_library.h"
#include "sound/sdl/voice_mixer.h"
#include "sound/sound_backend.h"
#include "sound/sound_output.h"

#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace mombaro::sdl {

class SdlSoundBackend final : public SoundBackend, public SoundOutput {
public:
    // Starts SDL's audio and opens the default device; on failure returns
    // null and sets problem to SDL's reason. Open one at a time.
    static std::unique_ptr<SdlSoundBackend> openDevice(std::string& problem);
    // Closes the device and SDL's audio.
    ~SdlSoundBackend() override;
    SdlSoundBackend(const SdlSoundBackend&) = delete;
    SdlSoundBackend& operator=(const SdlSoundBackend&) = delete;

    // Decodes a file ahead of its first open; a failure waits for that open.
    void preload(std::string_view fileName) { library_.preload(fileName); }

    void open(Channel channel, std::string_view fileName) override;
    void play(Channel channel) override;
    void stop(Channel channel) override;
    void rewind(Channel channel) override;
    // Where a voice stands, in microseconds of its sound at the device's rate.
    std::optional<ChannelPlayback> playback(Channel channel) const override;
    void restorePlayback(Channel channel, const ChannelPlayback& playback) override;

    void setPaused(bool paused) override;
    void setMuted(bool muted) override;
    void setVolume(int percent) override;

    const OutputFormat& format() const { return format_; }
    int bufferFrames() const { return bufferFrames_; }

    // What the audio thread has done so far, for tests and benchmarks.
    struct Activity {
        std::uint64_t buffers = 0;       // buffers mixed
        std::uint64_t sleeps = 0;        // times it went to sleep for want of sound
        bool asleep = false;             // sleeping now
        std::uint64_t wokeWithSound = 0; // wake-ups whose first buffer carried sound
        std::uint64_t wokeSilent = 0;    // wake-ups whose first buffer was silence
    };
    Activity activity() const;
    VoiceMixer::Voice voice(Channel channel) const;

private:
    SdlSoundBackend() = default;
    static void SDLCALL fill(void* self, Uint8* stream, int length);
    static int index(Channel channel) { return static_cast<int>(channel); }

    OutputFormat format_;
    int bufferFrames_ = 0;
    SoundLibrary library_{nullptr};
    SDL_AudioDeviceID device_ = 0;

    // Guards everything below; the audio thread holds it only while it mixes
    // one buffer (it lets go while asleep).
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::unique_ptr<VoiceMixer> mixer_;
    bool closing_ = false;
    bool lastBufferSilent_ = true; // sleep only after a buffer of silence went out
    Activity activity_;
};

} // namespace mombaro::sdl
