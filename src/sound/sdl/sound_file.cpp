#include "sound/sdl/sound_file.h"

#include "platform/error.h"
#include "sound/sdl/file_path.h"

#include <SDL_mixer.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

namespace mombaro::sdl {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(std::string_view programName, const std::string& cause)
{
    throw ConsoleError("Cannot open sound file '" + std::string(programName) + "': " + cause);
}

// Tells apart the ways a path can fail to name a readable file. SDL would
// only say "Mix_LoadWAV_RW with NULL src" for all of them.
void checkIsFile(std::string_view programName, const fs::path& path)
{
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error && error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory)
        fail(programName, "the file cannot be reached (" + error.message() + ")");

    if (!fs::exists(status)) {
        // A missing SOUND folder is the usual mistake (started from the wrong
        // directory), so say so rather than blaming the one file.
        const std::string_view folder = programFolder(programName);
        std::error_code folderError;
        if (!folder.empty() && !fs::is_directory(path.parent_path(), folderError)) {
            if (fs::exists(path.parent_path(), folderError))
                fail(programName, "'" + std::string(folder) + "' is not a folder");
            fail(programName, "the folder '" + std::string(folder) + "' does not exist");
        }
        fail(programName, "the file does not exist");
    }
    if (fs::is_directory(status))
        fail(programName, "it is a folder");
    if (!fs::is_regular_file(status))
        fail(programName, "it is not a regular file");
}

std::vector<char> readAll(std::string_view programName, const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        fail(programName, "the file cannot be read");
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        fail(programName, "the file cannot be read");
    return bytes;
}

bool hasWaveHeader(const std::vector<char>& bytes)
{
    const std::string_view data(bytes.data(), bytes.size());
    return data.size() >= 12 && data.substr(0, 4) == "RIFF" && data.substr(8, 4) == "WAVE";
}

} // namespace

ChunkPtr loadSoundFile(std::string_view programName)
{
    const fs::path path = programPath(programName);
    checkIsFile(programName, path);

    const std::vector<char> bytes = readAll(programName, path);
    if (bytes.empty())
        fail(programName, "the file is empty");
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        fail(programName, "the file is too large");
    // SDL_mixer would also decode Ogg, MP3 or AIFF found under a .WAV name;
    // the channels play WAV files only.
    if (!hasWaveHeader(bytes))
        fail(programName, "not a valid WAV file (no RIFF WAVE header)");

    // The file is read by us and handed over from memory: that keeps path
    // encodings out of SDL and gives one place for read errors.
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = source ? Mix_LoadWAV_RW(source, 1) : nullptr;
    if (!chunk)
        fail(programName, "not a valid WAV file (" + std::string(Mix_GetError()) + ")");
    return ChunkPtr(chunk, &Mix_FreeChunk);
}

} // namespace mombaro::sdl
