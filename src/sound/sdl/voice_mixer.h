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

    bool anyPlaying() const;

    // Fills out (frames × output channels samples) with the sum of every
    // playing voice, clipped to 16 bits, and moves those voices on; a voice
    // that reaches its end stops there. Returns whether any voice played into
    // this buffer (false: out is all silence).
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
};

} // namespace mombaro::sdl
