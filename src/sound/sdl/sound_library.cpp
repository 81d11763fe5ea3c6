#include "sound/sdl/sound_library.h"

#include "platform/error.h"
#include "sound/sdl/file_path.h"

namespace mombaro::sdl {

std::shared_ptr<const Sound> SoundLibrary::get(std::string_view programName)
{
    const std::filesystem::path path = programPath(programName);
    auto found = entries_.find(path);
    if (found == entries_.end()) {
        Entry entry;
        try {
            entry.sound = decode_(programName);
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
        entries_.emplace(path, Entry{decode_(programName), {}});
    } catch (const ConsoleError&) {
        // Shown when the program opens the file, with the cause found then.
    }
}

} // namespace mombaro::sdl
