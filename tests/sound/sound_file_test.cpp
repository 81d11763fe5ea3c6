// Decoding a WAV file into the device's format: the shipped sounds as they
// are, other layouts converted, and files too large or sounds too long to be
// worth decoding.

#include "sound/sdl/sound_file.h"

#include "error_of.h"
#include "sound/sdl/sdl_audio.h"
#include "temp_dir.h"
#include "wav_fixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <set>
#include <string>

namespace mombaro::testing {
namespace {

namespace fs = std::filesystem;
using sdl::OutputFormat;

constexpr OutputFormat kDeviceFormat{22050, 1};

TEST(ShippedSounds, areTheFilesTheConsoleOpens)
{
    std::set<std::string> shipped;
    for (const auto& entry : fs::directory_iterator(fs::path(MOMBARO_ASSETS_DIR) / "SOUND"))
        shipped.insert(".\\SOUND\\" + entry.path().filename().string());
    const std::set<std::string> preloaded(kConsoleSoundFiles.begin(), kConsoleSoundFiles.end());
    EXPECT_EQ(preloaded, shipped) << "every sound decoded at start-up is shipped, and only those";
}

TEST(ShippedSounds, decodeSampleForSampleInTheDeviceFormat)
{
    WorkIn here(MOMBARO_ASSETS_DIR);
    for (std::string_view name : kConsoleSoundFiles) {
        const auto sound = sdl::decodeSoundFile(name, kDeviceFormat);
        // Mono 16-bit at 22050 Hz already: the samples are the file's data.
        std::ifstream in(fs::path("SOUND") / std::string(name.substr(name.rfind('\\') + 1)), std::ios::binary);
        const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const std::size_t data = file.find("data");
        ASSERT_NE(data, std::string::npos) << name;
        std::uint32_t dataBytes = 0;
        std::memcpy(&dataBytes, file.data() + data + 4, 4);
        ASSERT_EQ(sound->samples.size(), dataBytes / 2) << name;
        EXPECT_EQ(std::memcmp(sound->samples.data(), file.data() + data + 8, dataBytes), 0) << name;
    }
}

struct ConvertCase {
    const char* name;
    std::uint32_t rate;
    std::uint16_t channels;
    std::uint16_t bits;
    OutputFormat output;
};

void PrintTo(const ConvertCase& c, std::ostream* os) { *os << c.name; }

class SoundConversion : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(SoundConversion, keepsTheLengthAndTheWaveInTheOutputFormat)
{
    TempDir dir;
    WorkIn here(dir.path());
    const ConvertCase& c = GetParam();
    const std::uint32_t frames = c.rate / 2; // half a second
    writeFile(fs::path("SOUND") / "X.WAV", wavBytesOf(frames, c.rate, c.channels, c.bits));

    const auto sound = sdl::decodeSoundFile(".\\SOUND\\X.WAV", c.output);

    const auto outChannels = static_cast<std::size_t>(c.output.channels);
    ASSERT_EQ(sound->samples.size() % outChannels, 0u) << "whole frames only";
    const double seconds = static_cast<double>(sound->samples.size() / outChannels) / c.output.frequency;
    EXPECT_NEAR(seconds, 0.5, 0.01);
    // The square wave keeps its level (±6000 in 16 bits; 8-bit ±48 is ±12288)
    // and every output channel carries it.
    const double level = c.bits == 8 ? 48 * 256 : 6000;
    std::int16_t peak = 0;
    for (std::size_t f = 0; f < sound->samples.size() / outChannels; ++f) {
        for (std::size_t ch = 1; ch < outChannels; ++ch)
            ASSERT_EQ(sound->samples[f * outChannels + ch], sound->samples[f * outChannels]) << "frame " << f;
        peak = std::max<std::int16_t>(peak, static_cast<std::int16_t>(std::abs(sound->samples[f * outChannels])));
    }
    EXPECT_GT(peak, 0.8 * level);
    EXPECT_LT(peak, 1.3 * level);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoundConversion,
    ::testing::Values(ConvertCase{"sameFormat", 22050, 1, 16, {22050, 1}},
                      ConvertCase{"upsampledFrom8kHz", 8000, 1, 16, {22050, 1}},
                      ConvertCase{"eightBitUnsigned", 22050, 1, 8, {22050, 1}},
                      ConvertCase{"stereoFileOnAMonoDevice", 44100, 2, 16, {22050, 1}},
                      ConvertCase{"monoFileOnA48kHzStereoDevice", 22050, 1, 16, {48000, 2}},
                      ConvertCase{"eightBitOnA44kHzStereoDevice", 11025, 1, 8, {44100, 2}}),
    [](const ::testing::TestParamInfo<ConvertCase>& info) { return std::string(info.param.name); });

TEST(SoundFileContents, wavWithoutSamplesIsASoundOfNoLength)
{
    TempDir dir;
    WorkIn here(dir.path());
    writeFile(fs::path("SOUND") / "EMPTY.WAV", wavBytesOf(0, 8000, 1, 16));

    for (const OutputFormat format : {kDeviceFormat, OutputFormat{48000, 2}})
        EXPECT_TRUE(sdl::decodeSoundFile(".\\SOUND\\EMPTY.WAV", format)->samples.empty());
}

// A file of the given size that starts like a WAV file; the rest is a hole
// that costs no disk.
void writeSparseWav(const fs::path& path, std::uintmax_t size)
{
    writeFile(path, wavBytes(framesFor(10)));
    fs::resize_file(path, size);
}

TEST(SoundFileSize, fileAboveTheLimitIsRefusedNamingItsSize)
{
    TempDir dir;
    WorkIn here(dir.path());
    writeSparseWav(fs::path("SOUND") / "MISS.WAV", 50u * 1024 * 1024);

    EXPECT_EQ(errorOf([] { sdl::decodeSoundFile(".\\SOUND\\MISS.WAV", kDeviceFormat); }),
              "Cannot open sound file '.\\SOUND\\MISS.WAV': the file is too large (52428800 bytes; sounds of up "
              "to 16 MB are read)");
}

TEST(SoundFileSize, limitIsTheLastSizeRead)
{
    TempDir dir;
    WorkIn here(dir.path());
    writeSparseWav(fs::path("SOUND") / "AT.WAV", sdl::kMaxSoundFileBytes);
    writeSparseWav(fs::path("SOUND") / "OVER.WAV", sdl::kMaxSoundFileBytes + 1);

    const std::string atLimit = errorOf([] { sdl::decodeSoundFile(".\\SOUND\\AT.WAV", kDeviceFormat); });
    const std::string overLimit = errorOf([] { sdl::decodeSoundFile(".\\SOUND\\OVER.WAV", kDeviceFormat); });
    EXPECT_EQ(atLimit.find("too large"), std::string::npos) << "a file at the limit is read: " << atLimit;
    EXPECT_NE(overLimit.find("too large (16777217 bytes"), std::string::npos);
}

// The length a file declares, not its size, decides what it costs decoded: a
// few kilobytes at a hundred samples a second become megabytes at the
// device's rate. Every file here is small, refused or not.
struct LengthCase {
    const char* name;
    std::uint32_t rate;
    std::uint16_t channels;
    std::uint16_t bits;
    std::uint32_t frames;
    const char* refusal; // what follows the file's name; empty: decoded
};

void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }

class SoundLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(SoundLength, soundsLongerThanAMinuteAreRefusedBeforeTheyAreConverted)
{
    TempDir dir;
    WorkIn here(dir.path());
    const LengthCase& c = GetParam();
    writeFile(fs::path("SOUND") / "START.WAV", wavBytesOf(c.frames, c.rate, c.channels, c.bits));

    if (*c.refusal != '\0') {
        EXPECT_EQ(errorOf([] { sdl::decodeSoundFile(".\\SOUND\\START.WAV", kDeviceFormat); }),
                  std::string("Cannot open sound file '.\\SOUND\\START.WAV': ") + c.refusal);
        return;
    }
    const auto sound = sdl::decodeSoundFile(".\\SOUND\\START.WAV", kDeviceFormat);
    const double seconds = static_cast<double>(sound->samples.size()) / kDeviceFormat.frequency;
    EXPECT_NEAR(seconds, static_cast<double>(c.frames) / c.rate, 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoundLength,
    ::testing::Values(
        LengthCase{"aMinuteExactly", 1000, 1, 16, 60000, ""},
        LengthCase{"oneFramePastAMinute", 1000, 1, 16, 60001,
                   "the sound is too long (61 seconds; sounds of up to 60 seconds are played)"},
        // The length is counted in frames: a stereo minute is a minute.
        LengthCase{"stereoMinute", 1000, 2, 16, 60000, ""},
        LengthCase{"eightBitMinute", 1000, 1, 8, 60000, ""},
        // 7 kB that would decode to 3 MB; at a megabyte, 2 GB.
        LengthCase{"hundredSamplesASecond", 100, 1, 8, 7000,
                   "the sound is too long (70 seconds; sounds of up to 60 seconds are played)"},
        LengthCase{"oneSampleASecond", 1, 1, 8, 61,
                   "the sound is too long (61 seconds; sounds of up to 60 seconds are played)"}),
    [](const ::testing::TestParamInfo<LengthCase>& info) { return std::string(info.param.name); });

// SDL's allocations from the given size on fail, as when memory runs short;
// smaller ones go to SDL's own allocator as before. One at a time.
class SdlAllocationLimit {
public:
    explicit SdlAllocationLimit(std::size_t limit)
    {
        SDL_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
        limit_ = limit;
        SDL_SetMemoryFunctions(&limitedMalloc, &limitedCalloc, &limitedRealloc, free_);
    }
    ~SdlAllocationLimit() { SDL_SetMemoryFunctions(malloc_, calloc_, realloc_, free_); }
    SdlAllocationLimit(const SdlAllocationLimit&) = delete;
    SdlAllocationLimit& operator=(const SdlAllocationLimit&) = delete;

private:
    static void* SDLCALL limitedMalloc(std::size_t size) { return size >= limit_ ? nullptr : malloc_(size); }
    static void* SDLCALL limitedCalloc(std::size_t n, std::size_t size)
    {
        return n * size >= limit_ ? nullptr : calloc_(n, size);
    }
    static void* SDLCALL limitedRealloc(void* p, std::size_t size)
    {
        return size >= limit_ ? nullptr : realloc_(p, size);
    }

    static inline SDL_malloc_func malloc_ = nullptr;
    static inline SDL_calloc_func calloc_ = nullptr;
    static inline SDL_realloc_func realloc_ = nullptr;
    static inline SDL_free_func free_ = nullptr;
    static inline std::size_t limit_ = 0;
};

TEST(SoundFileMemory, sdlRunningOutOfMemoryIsToldAsSuchNotAsABadFile)
{
    TempDir dir;
    WorkIn here(dir.path());
    // Two megabytes of samples, which SDL reads in one allocation.
    writeFile(fs::path("SOUND") / "MISS.WAV", wavBytes(1024 * 1024, 22050));
    sdl::decodeSoundFile(".\\SOUND\\MISS.WAV", kDeviceFormat); // loads SDL, which allocates on the way

    SdlAllocationLimit limit(1024 * 1024);
    EXPECT_EQ(errorOf([] { sdl::decodeSoundFile(".\\SOUND\\MISS.WAV", kDeviceFormat); }),
              "Cannot open sound file '.\\SOUND\\MISS.WAV': there is not enough memory to load it");
}

} // namespace
} // namespace mombaro::testing
