#pragma once
// The sound double: records every call of the console's sound channels, and
// fails to open the files it is told are missing, as the real backend does
// when a file cannot be read. It keeps each channel's place in its sound as a
// backend that plays would (without time passing: a test moves it by hand),
// so a snapshot of the console can take it and a restore put it back.

#include "sound/sound_backend.h"

#include <array>
#include <set>
#include <string>
#include <vector>

namespace mombaro::testing {

class RecordingSound final : public SoundBackend {
public:
    // Files, as the program names them (".\SOUND\OVER.WAV"), whose open fails.
    std::set<std::string> missing;
    // Every call in order: "MPlayer_Music2 open .\SOUND\MISS.WAV",
    // "MPlayer_Beep play", "MPlayer_Step stop", "MPlayer_Music1 rewind".
    std::vector<std::string> calls;
    // Each channel's place: open and rewind put it at the start, play and
    // stop start and stop it there. A test sets positionMicros by hand.
    std::array<ChannelPlayback, kChannelCount> places{};

    void open(Channel channel, std::string_view fileName) override;
    void play(Channel channel) override;
    void stop(Channel channel) override;
    void rewind(Channel channel) override;
    std::optional<ChannelPlayback> playback(Channel channel) const override;
    void restorePlayback(Channel channel, const ChannelPlayback& playback) override;

    ChannelPlayback& place(Channel channel) { return places[static_cast<std::size_t>(channel)]; }
};

} // namespace mombaro::testing
