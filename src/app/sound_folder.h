#pragma once
// Checks the folder of a sound file before the sound layer opens the file.
// Started where no SOUND folder is, every channel would fail on its own and
// the player would read seven messages about seven files; this says once
// which folder is missing, by its absolute path, and the game plays silently.

#include "sound/sound_backend.h"

#include <QString>
#include <string_view>

namespace mombaro {

class SoundFolderCheck final : public SoundBackend {
public:
    explicit SoundFolderCheck(SoundBackend& inner) : inner_(inner) {}

    void open(Channel channel, std::string_view fileName) override;
    void play(Channel channel) override { inner_.play(channel); }
    void stop(Channel channel) override { inner_.stop(channel); }
    void rewind(Channel channel) override { inner_.rewind(channel); }

private:
    SoundBackend& inner_;
};

// The text for a file's folder that is missing or cannot be read, resolved
// against the current directory now; empty when the folder is usable (or the
// file names no folder).
QString soundFolderProblem(std::string_view fileName);

} // namespace mombaro
