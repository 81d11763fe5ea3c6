#pragma once
// The sound double: records every call of the console's sound channels, and
// fails to open the files it is told are missing, as the real backend does
// when a file cannot be read.

#include "sound/sound_backend.h"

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

    void open(Channel channel, std::string_view fileName) override;
    void play(Channel channel) override;
    void stop(Channel channel) override;
    void rewind(Channel channel) override;
};

} // namespace mombaro::testing
