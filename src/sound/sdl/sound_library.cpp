#include "sound/sdl/sound_library.h"

#include "platform/error.h"
#include "sound/sdl/file_path.h"
#include "sound/sound_files.h"

#include <new>

namespace mombaro::sdl {

namespace {

// Decodes the file, turning a failed allocation into the file's error: memory
// running out while a sound loads costs that sound, never the program.
std::shared_ptr<const Sound> decodeOrFail(const SoundLibrary::Decoder& decode, std::string_view programName)
{
    try {
        return decode(programName);
    } catch (const std::bad_alloc&) {
        throw soundFileError(programName, kOutOfMemory);
    }
}

} // namespace

std::shared_ptr<const Sound> SoundLibrary::get(std::string_view programName)
{
    const std::filesystem::path path = programPath(programName);
    auto found = entries_.find(path);
    if (found == entries_.end()) {
        Entry entry;
        try {
            entry.sound = decodeOrFail(decode_, programName);
        } catch (const ConsoleError& e) {
            entry.error = e.what();
        }
        found = entries_.emplace(path, std::move(entry)).first;
    }
    if (!found->second.sound)
        throw ConsoleError(found->second.error);
    return found->second.sound;
}

void SoundLibrary::preload(std::string_view programName)
{
    const std::filesystem::path path = programPath(programName);
    if (entries_.count(path) != 0)
        return;
    try {
        entries_.emplace(path, Entry{decodeOrFail(decode_, programName), {}});
    } catch (const ConsoleError&) {
        // Shown when the program opens the file, with the cause found then.
    }
}

} // namespace mombaro::sdl
