#include "sound/sdl/voice_mixer.h"

#include <algorithm>

namespace mombaro::sdl {

VoiceMixer::VoiceMixer(int voices, int outputChannels)
    : channels_(static_cast<std::size_t>(std::max(outputChannels, 1))), voices_(static_cast<std::size_t>(voices))
{
}

void VoiceMixer::open(int voice, std::shared_ptr<const Sound> sound)
{
    at(voice) = Voice{std::move(sound), 0, false};
}

void VoiceMixer::play(int voice)
{
    Voice& v = at(voice);
    const std::size_t length = frames(v);
    if (v.position >= length)
        v.position = 0; // run to its end (or just opened): from the top
    // An empty sound has nothing to play and stays silent.
    v.playing = length > 0;
}

void VoiceMixer::stop(int voice) { at(voice).playing = false; }

void VoiceMixer::rewind(int voice)
{
    Voice& v = at(voice);
    v.playing = false;
    v.position = 0;
}

void VoiceMixer::setPlace(int voice, std::size_t position, bool playing)
{
    Voice& v = at(voice);
    const std::size_t length = frames(v);
    v.position = std::min(position, length);
    v.playing = playing && v.position < length;
}

bool VoiceMixer::anyPlaying() const
{
    return std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) { return v.playing; });
}

void VoiceMixer::setVolume(int percent) { volume_ = std::clamp(percent, 0, 100); }

bool VoiceMixer::mix(std::int16_t* out, std::size_t frames)
{
    const std::size_t samples = frames * channels_;
    if (!sounding()) {
        std::fill(out, out + samples, std::int16_t{0});
        return false;
    }
    sum_.assign(samples, 0);
    for (Voice& v : voices_) {
        if (!v.playing)
            continue;
        const std::size_t take = std::min(frames, this->frames(v) - v.position);
        const std::int16_t* from = v.sound->samples.data() + v.position * channels_;
        for (std::size_t i = 0; i < take * channels_; ++i)
            sum_[i] += from[i];
        v.position += take;
        if (v.position == this->frames(v))
            v.playing = false; // the position stays at the end: the next play starts over
    }
    // Scaled before it is clipped, so a loud sum at a low volume keeps its
    // shape instead of being cut flat first.
    const std::int32_t volume = muted_ ? 0 : volume_;
    std::transform(sum_.begin(), sum_.end(), out, [volume](std::int32_t s) {
        return static_cast<std::int16_t>(std::clamp<std::int32_t>(s * volume / 100, INT16_MIN, INT16_MAX));
    });
    return true;
}

} // namespace mombaro::sdl
