// The backend on the real SDL_mixer with SDL's dummy audio driver: the device
// is opened and mixed for real, only nothing reaches a loudspeaker. Sounds
// here last ten seconds so that "still playing" never depends on timing;
// what happens at the end of a sound is covered with the scripted mixer.

#include "sound/sdl/sdl_audio.h"

#include "platform/error.h"
#include "temp_dir.h"
#include "wav_fixture.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>

namespace mombaro::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kStartWav = ".\\SOUND\\START.WAV";
constexpr const char* kOverWav = ".\\SOUND\\OVER.WAV";

// The files the game opens at start-up, one per channel in channel order.
constexpr const char* kStartUpFiles[kChannelCount] = {
    ".\\SOUND\\START.WAV", ".\\SOUND\\MISS.WAV",  ".\\SOUND\\BEEP.WAV", ".\\SOUND\\BOOP.WAV",
    ".\\SOUND\\BIIP.WAV",  ".\\SOUND\\BLEEP.WAV", ".\\SOUND\\STEP.WAV",
};

// Where a program name lands below the current directory on this platform.
fs::path onDisk(std::string_view programName)
{
    fs::path path;
    std::string part;
    for (char c : programName) {
        if (c == '\\') {
            if (!part.empty() && part != ".")
                path /= part;
            part.clear();
        } else {
            part += c;
        }
    }
    return path / part;
}

void writeLongSound(std::string_view programName) { writeFile(onDisk(programName), wavBytes(framesFor(10000))); }

int channelIndex(Channel c) { return static_cast<int>(c); }

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Before SDL looks at its drivers: no sound card is needed or touched.
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        audio = openSdlAudio();
        ASSERT_TRUE(audio.backend);
        ASSERT_EQ(audio.problem, "");
    }
    void TearDown() override { audio.backend.reset(); }

    SoundBackend& backend() { return *audio.backend; }

    TempDir dir;
    WorkIn here{dir.path()};
    SdlAudio audio;
};

TEST_F(SdlAudioTest, allSevenChannelsSoundAtOnce)
{
    ASSERT_EQ(Mix_AllocateChannels(-1), kChannelCount);
    for (const char* file : kStartUpFiles)
        writeLongSound(file);

    for (int i = 0; i < kChannelCount; ++i)
        backend().open(static_cast<Channel>(i), kStartUpFiles[i]);
    for (int i = 0; i < kChannelCount; ++i)
        backend().play(static_cast<Channel>(i));

    for (int i = 0; i < kChannelCount; ++i) {
        EXPECT_TRUE(Mix_Playing(i)) << kChannelNames[i];
        EXPECT_FALSE(Mix_Paused(i)) << kChannelNames[i];
    }
}

TEST_F(SdlAudioTest, stopPausesAndPlayResumes)
{
    const int beep = channelIndex(Channel::Beep);
    writeLongSound(".\\SOUND\\BEEP.WAV");
    backend().open(Channel::Beep, ".\\SOUND\\BEEP.WAV");
    backend().play(Channel::Beep);

    backend().stop(Channel::Beep);
    EXPECT_TRUE(Mix_Paused(beep)) << "stop holds the sound where it is";
    EXPECT_TRUE(Mix_Playing(beep)) << "a held sound is not at its end";

    backend().play(Channel::Beep);
    EXPECT_FALSE(Mix_Paused(beep));
    EXPECT_TRUE(Mix_Playing(beep));

    backend().rewind(Channel::Beep);
    EXPECT_FALSE(Mix_Playing(beep)) << "rewind ends the sound";
    backend().play(Channel::Beep);
    EXPECT_TRUE(Mix_Playing(beep));
}

TEST_F(SdlAudioTest, openEndsTheSoundTheChannelHeld)
{
    const int music = channelIndex(Channel::Music2);
    writeLongSound(".\\SOUND\\MISS.WAV");
    writeLongSound(".\\SOUND\\MISS2.WAV");
    backend().open(Channel::Music2, ".\\SOUND\\MISS.WAV");
    backend().play(Channel::Music2);
    backend().stop(Channel::Music2);

    backend().open(Channel::Music2, ".\\SOUND\\MISS2.WAV");
    EXPECT_FALSE(Mix_Playing(music));
    EXPECT_FALSE(Mix_Paused(music));
    backend().play(Channel::Music2);
    EXPECT_TRUE(Mix_Playing(music));
    EXPECT_FALSE(Mix_Paused(music)) << "the new sound starts, it does not resume the old one";
}

struct BadFileCase {
    const char* name;
    std::function<void()> makeFile; // in the current directory
    const char* error;              // the whole text, or its start when partial
    bool partial;                   // SDL's own words follow
};

void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

class SdlAudioBadFile : public SdlAudioTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(SdlAudioBadFile, failsNamingTheFileAndLeavesTheChannelEmpty)
{
    const int music = channelIndex(Channel::Music2);
    writeLongSound(".\\SOUND\\MISS.WAV");
    backend().open(Channel::Music2, ".\\SOUND\\MISS.WAV");
    backend().play(Channel::Music2);
    GetParam().makeFile();

    std::string text;
    try {
        backend().open(Channel::Music2, kOverWav);
        ADD_FAILURE() << "opening the bad file succeeded";
    } catch (const ConsoleError& e) {
        text = e.what();
    }
    if (GetParam().partial) {
        EXPECT_EQ(text.rfind(GetParam().error, 0), 0u) << text;
        EXPECT_GT(text.size(), std::string(GetParam().error).size() + 1) << "SDL's reason is missing";
    } else {
        EXPECT_EQ(text, GetParam().error);
    }

    EXPECT_FALSE(Mix_Playing(music)) << "the old sound ended with the open";
    backend().play(Channel::Music2);
    backend().stop(Channel::Music2);
    backend().play(Channel::Music2);
    EXPECT_FALSE(Mix_Playing(music)) << "the channel holds nothing after a failed open";
}

std::string truncatedWav()
{
    std::string bytes = wavBytes(framesFor(100));
    bytes.resize(bytes.size() / 2);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SdlAudioBadFile,
    ::testing::Values(
        BadFileCase{"missingSoundFolder", [] { fs::remove_all("SOUND"); },
                    "Cannot open sound file '.\\SOUND\\OVER.WAV': the folder '.\\SOUND' does not exist", false},
        BadFileCase{"missingFile", [] {},
                    "Cannot open sound file '.\\SOUND\\OVER.WAV': the file does not exist", false},
        BadFileCase{"emptyFile", [] { writeFile(onDisk(kOverWav), ""); },
                    "Cannot open sound file '.\\SOUND\\OVER.WAV': the file is empty", false},
        BadFileCase{"folderOfThatName", [] { fs::create_directories(onDisk(kOverWav)); },
                    "Cannot open sound file '.\\SOUND\\OVER.WAV': it is a folder", false},
        BadFileCase{"soundFolderIsAFile",
                    [] {
                        fs::remove_all("SOUND");
                        writeFile(fs::current_path() / "SOUND", "x");
                    },
                    "Cannot open sound file '.\\SOUND\\OVER.WAV': '.\\SOUND' is not a folder", false},
        BadFileCase{"textFile", [] { writeFile(onDisk(kOverWav), "This is not a sound.\n"); },
                    "Cannot open sound file '.\\SOUND\\OVER.WAV': not a valid WAV file (no RIFF WAVE header)",
                    false},
        BadFileCase{"truncatedSamples", [] { writeFile(onDisk(kOverWav), truncatedWav()); },
                    "Cannot open sound file '.\\SOUND\\OVER.WAV': not a valid WAV file (", true},
        BadFileCase{"headerOnly", [] { writeFile(onDisk(kOverWav), wavBytes(0).substr(0, 20)); },
                    "Cannot open sound file '.\\SOUND\\OVER.WAV': not a valid WAV file (", true},
        BadFileCase{"riffOfAnotherKind",
                    [] {
                        std::string bytes = wavBytes(framesFor(10));
                        bytes.replace(8, 4, "AVI ");
                        writeFile(onDisk(kOverWav), bytes);
                    },
                    "Cannot open sound file '.\\SOUND\\OVER.WAV': not a valid WAV file (no RIFF WAVE header)",
                    false}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.name); });

TEST_F(SdlAudioTest, filesAreFoundFromTheCurrentDirectoryOfTheCall)
{
    TempDir withSounds;
    TempDir withoutSounds;
    {
        WorkIn there(withSounds.path());
        writeLongSound(kStartWav);
    }

    {
        WorkIn there(withoutSounds.path());
        EXPECT_THROW(backend().open(Channel::Music1, kStartWav), ConsoleError);
    }
    {
        WorkIn there(withSounds.path());
        EXPECT_NO_THROW(backend().open(Channel::Music1, kStartWav));
    }
    backend().play(Channel::Music1);
    EXPECT_TRUE(Mix_Playing(channelIndex(Channel::Music1)));
}

TEST(SdlAudioWithoutDevice, givesASilentBackendAndOneSentenceForTheUser)
{
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlAudio audio = openSdlAudio();
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);

    ASSERT_TRUE(audio.backend);
    const std::string start = "No audio device could be opened (";
    const std::string end = "); the simulator runs without sound.";
    ASSERT_GT(audio.problem.size(), start.size() + end.size()) << audio.problem;
    EXPECT_EQ(audio.problem.substr(0, start.size()), start);
    EXPECT_EQ(audio.problem.substr(audio.problem.size() - end.size()), end);
    EXPECT_NE(audio.problem.find("no-such-driver"), std::string::npos) << "SDL's reason names the driver";

    // The game goes on as if the sounds were there.
    EXPECT_NO_THROW(audio.backend->open(Channel::Beep, ".\\SOUND\\NONE.WAV"));
    EXPECT_NO_THROW(audio.backend->play(Channel::Beep));
    EXPECT_NO_THROW(audio.backend->stop(Channel::Beep));
    EXPECT_NO_THROW(audio.backend->rewind(Channel::Beep));
}

TEST(SdlAudioSignals, openingTheDeviceLeavesTheProgramsSignalHandlersAlone)
{
    struct sigaction interruptBefore {}, terminateBefore {}, interruptAfter {}, terminateAfter {};
    ::sigaction(SIGINT, nullptr, &interruptBefore);
    ::sigaction(SIGTERM, nullptr, &terminateBefore);

    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudio audio = openSdlAudio();
    ASSERT_EQ(audio.problem, "");

    ::sigaction(SIGINT, nullptr, &interruptAfter);
    ::sigaction(SIGTERM, nullptr, &terminateAfter);
    EXPECT_EQ(interruptAfter.sa_handler, interruptBefore.sa_handler) << "Ctrl+C must still end the program";
    EXPECT_EQ(terminateAfter.sa_handler, terminateBefore.sa_handler);
}

TEST(SdlAudioReopen, theDeviceCanBeOpenedAgainAfterTheBackendIsGone)
{
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (int round = 0; round < 2; ++round) {
        SdlAudio audio = openSdlAudio();
        ASSERT_EQ(audio.problem, "") << "round " << round;
        EXPECT_EQ(Mix_AllocateChannels(-1), kChannelCount);
    }
}

} // namespace
} // namespace mombaro::testing
