#pragma once
// Every sound file the program names, decoded once per run and kept.
//
// The music channel is reopened at every game start and every miss; with the
// sounds kept here no handler waits on a file or a resampler, and a file is
// read at most once however often it is opened. Files are told apart by the
// absolute path they name from the current directory at the time of the call,
// so ".\SOUND\MISS.WAV" and "SOUND/MISS.WAV" are one file.

#include "sound/sdl/sound.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace mombaro::sdl {

class SoundLibrary {
public:
    // Reads and decodes one file named as the program names it; throws
    // ConsoleError with the text to show when it cannot (std::bad_alloc is
    // taken as such an error too).
    using Decoder = std::function<std::shared_ptr<const Sound>(std::string_view programName)>;

    explicit SoundLibrary(Decoder decode) : decode_(std::move(decode)) {}

    // The decoded sound of the file. The first call decodes it; later calls
    // give the same sound, or throw the same error again, without reading the
    // file.
    std::shared_ptr<const Sound> get(std::string_view programName);

    // Decodes files ahead of their first use, so that opening them later
    // costs nothing. A file that fails here is forgotten, not remembered as
    // failed: its error is found again, and shown, when the program opens it.
    void preload(std::string_view programName);

private:
    struct Entry {
        std::shared_ptr<const Sound> sound;
        std::string error; // set when the file failed to open
    };

    Decoder decode_;
    std::map<std::filesystem::path, Entry> entries_;
};

} // namespace mombaro::sdl
