#include "sound/sdl/sound_file.h"

#include "platform/error.h"
#include "sound/sdl/file_path.h"
#include "sound/sdl/sdl_library.h"
#include "sound/sound_files.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace mombaro::sdl {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(std::string_view programName, const std::string& cause)
{
    throw soundFileError(programName, cause);
}

// Tells apart the ways a path can fail to name a readable file, which SDL
// would all report alike.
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

[[noreturn]] void failTooLarge(std::string_view programName, std::uintmax_t size)
{
    fail(programName, "the file is too large (" + std::to_string(size) + " bytes; sounds of up to " +
                          std::to_string(kMaxSoundFileBytes / (1024 * 1024)) + " MB are read)");
}

std::vector<char> readAll(std::string_view programName, const fs::path& path)
{
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    if (error)
        fail(programName, "the file cannot be read (" + error.message() + ")");
    // Checked before reading: a huge file is refused at the cost of a look at
    // its size, not of reading it.
    if (size > kMaxSoundFileBytes)
        failTooLarge(programName, size);

    std::ifstream in(path, std::ios::binary);
    if (!in)
        fail(programName, "the file cannot be read");
    // The size just looked at, in one read: a file that grows meanwhile is
    // taken as it was, one that shrank is cut short and fails as a WAV file.
    std::vector<char> bytes(static_cast<std::size_t>(size));
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad())
        fail(programName, "the file cannot be read");
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// Refuses a sound that would play longer than kMaxSoundSeconds, from what the
// WAV file declares, before anything is converted: a sound's decoded size
// follows from its length at the device's rate, not from its file's size.
void checkLength(std::string_view programName, const SDL_AudioSpec& spec, Uint32 dataBytes)
{
    const std::uint64_t frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8u * std::uint64_t{spec.channels};
    if (frameBytes == 0 || spec.freq <= 0)
        fail(programName, "not a valid WAV file (no sample rate or sample size)");
    const std::uint64_t frames = dataBytes / frameBytes;
    const auto rate = static_cast<std::uint64_t>(spec.freq);
    if (frames > rate * kMaxSoundSeconds) {
        const std::uint64_t seconds = (frames + rate - 1) / rate;
        fail(programName, "the sound is too long (" + std::to_string(seconds) + " seconds; sounds of up to " +
                              std::to_string(kMaxSoundSeconds) + " seconds are played)");
    }
}

bool hasWaveHeader(const std::vector<char>& bytes)
{
    const std::string_view data(bytes.data(), bytes.size());
    return data.size() >= 12 && data.substr(0, 4) == "RIFF" && data.substr(8, 4) == "WAVE";
}

struct WavBuffer {
    ~WavBuffer()
    {
        if (data)
            sdl().FreeWAV(data);
    }
    Uint8* data = nullptr;
    Uint32 length = 0;
};

} // namespace

std::shared_ptr<const Sound> decodeSoundFile(std::string_view programName, const OutputFormat& format)
{
    // A WAV cut short (a bad copy or download) is an error to show, not a
    // sound that silently stops early: SDL's default would play what is there.
    std::string problem;
    const SdlLibrary* library = loadSdlLibrary(problem);
    if (!library)
        fail(programName, "SDL2 cannot be loaded (" + problem + ")");
    library->SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");

    const fs::path path = programPath(programName);
    checkIsFile(programName, path);
    const std::vector<char> bytes = readAll(programName, path);
    if (bytes.empty())
        fail(programName, "the file is empty");
    if (!hasWaveHeader(bytes))
        fail(programName, "not a valid WAV file (no RIFF WAVE header)");

    // The file is read by us and handed over from memory: that keeps path
    // encodings out of SDL and gives one place for read errors.
    SDL_AudioSpec spec{};
    WavBuffer wav;
    SDL_RWops* source = library->RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!source || !library->LoadWAV_RW(source, 1, &spec, &wav.data, &wav.length)) {
        const std::string reason = library->GetError();
        // SDL's own words when its allocation failed: the file may be fine.
        if (reason == "Out of memory")
            fail(programName, std::string(kOutOfMemory));
        fail(programName, "not a valid WAV file (" + reason + ")");
    }

    // A WAV file without samples is a sound of no length: playing it is silence.
    if (wav.length == 0)
        return std::make_shared<Sound>();
    checkLength(programName, spec, wav.length);

    // Converted once here, so the audio thread only adds samples together.
    // (In one go: SDL's streaming converter loses the last few hundred frames
    // of a resampled sound at its flush.)
    SDL_AudioCVT cvt{};
    if (library->BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                               static_cast<Uint8>(format.channels), format.frequency) < 0)
        fail(programName, "the sound cannot be converted (" + std::string(library->GetError()) + ")");
    const std::size_t capacity = static_cast<std::size_t>(wav.length) * static_cast<std::size_t>(cvt.len_mult);
    std::vector<Uint8> work(capacity + sizeof(std::int16_t));
    std::memcpy(work.data(), wav.data, wav.length);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(wav.length);
    if (cvt.needed && library->ConvertAudio(&cvt) != 0)
        fail(programName, "the sound cannot be converted (" + std::string(library->GetError()) + ")");
    const std::size_t converted = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : wav.length;

    auto sound = std::make_shared<Sound>();
    // Whole frames only.
    const std::size_t frameBytes = sizeof(std::int16_t) * static_cast<std::size_t>(format.channels);
    sound->samples.resize(converted / frameBytes * static_cast<std::size_t>(format.channels));
    std::memcpy(sound->samples.data(), work.data(), sound->samples.size() * sizeof(std::int16_t));
    return sound;
}

} // namespace mombaro::sdl
