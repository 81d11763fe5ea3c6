#pragma once
// Seven voices, one per console channel, added together into the device's
// buffer. Each voice behaves as the media player the console was written for:
//
//   open    the held sound ends and is replaced; the position is the start
//   play    a sound at its end starts again from the top; otherwise it plays
//           on from its position, and a playing voice is left alone
//   stop    the voice falls silent and keeps its position
//   rewind  the voice falls silent and goes back to the start
//
// Around the voices sit the player's own controls, which the console never
// sees: a pause that holds every voice where it is (nothing moves on, the
// output is silence), and a volume and a mute applied to what is heard. A
// muted voice still plays and moves on, only silently, so unmuting brings
// back each sound where it would be.
//
// Plain data with no lock of its own: the owner calls it under one mutex from
// the GUI thread (the operations) and the audio thread (mix).

#include "sound/sdl/sound.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace mombaro::sdl {

class VoiceMixer {
public:
    VoiceMixer(int voices, int outputChannels);

    // A null sound leaves the voice empty: play, stop and rewind then do nothing.
    void open(int voice, std::shared_ptr<const Sound> sound);
    void play(int voice);
    void stop(int voice);
    void rewind(int voice);
    // Puts the voice at a place in its sound, sounding or not, as a saved
    // state found it; a place past the end is the end (where nothing sounds).
    void setPlace(int voice, std::size_t position, bool playing);

    bool anyPlaying() const;
    // Whether mixing would move any voice on: something plays and the mixer
    // is not paused. An audio thread may sleep while this is false.
    bool sounding() const { return !paused_ && anyPlaying(); }

    // Paused, every voice keeps its position and its playing flag, the
    // operations above still act, and mix() puts out silence.
    void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }
    // The volume, 0 to 100 (clamped), of what is heard; muted, nothing is.
    void setVolume(int percent);
    void setMuted(bool muted) { muted_ = muted; }

    // Fills out (frames × output channels samples) with the sum of every
    // playing voice at the volume, clipped to 16 bits, and moves those voices
    // on; a voice that reaches its end stops there. Returns whether any voice
    // played into this buffer (false: out is all silence, and nothing moved).
    bool mix(std::int16_t* out, std::size_t frames);

    struct Voice {
        std::shared_ptr<const Sound> sound;
        std::size_t position = 0; // in frames
        bool playing = false;
    };
    const Voice& voice(int index) const { return voices_.at(static_cast<std::size_t>(index)); }

private:
    Voice& at(int index) { return voices_.at(static_cast<std::size_t>(index)); }
    std::size_t frames(const Voice& v) const { return v.sound ? v.sound->samples.size() / channels_ : 0; }

    std::size_t channels_;
    std::vector<Voice> voices_;
    std::vector<std::int32_t> sum_; // the buffer being mixed, before clipping
    bool paused_ = false;
    bool muted_ = false;
    int volume_ = 100;
};

} // namespace mombaro::sdl
