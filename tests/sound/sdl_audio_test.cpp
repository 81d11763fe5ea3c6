// The backend on SDL's own audio with its dummy driver: the device is opened
// and mixed for real, only nothing reaches a loudspeaker. Sounds here last ten
// seconds so that "still playing" never depends on timing; what happens to the
// audio thread is waited for as a state it reports, never by sleeping a while.

#include "sound/sdl/sdl_audio.h"

#include "error_of.h"
#include "platform/error.h"
#include "sound/sdl/sdl_sound_backend.h"
#include "temp_dir.h"
#include "wav_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

namespace mombaro::testing {
namespace {

namespace fs = std::filesystem;
using Activity = sdl::SdlSoundBackend::Activity;

// Drives the sound backend through its channel calls and judges the outcome by the voices and
// activity counters the device reports. A typical test writes WAV files into a temporary
// directory, opens and plays them, then polls until the audio thread reaches a state, because
// mixing runs beside the test. Counters are read before an action and compared afterwards. The
// driver variable has to be set before openSdlAudio, since SDL chooses its driver when its audio
// starts. Tests that need another driver, files present at start-up or control over closing open
// their own SdlAudio instead of using the fixture.
constexpr const char* kStartWav = ".\\SOUND\\START.WAV";
constexpr const char* kOverWav = ".\\SOUND\\OVER.WAV";

// Where a program name lands below the current directory on this platform.
fs::path onDisk(std::string_view programName)
{
    // Splits the name here instead of calling sdl::programPath, so the tests don't rest on the
    // code they exercise. For ".\\SOUND\\START.WAV" the "." is dropped, "SOUND" is appended at the
    // second backslash and the rest after the loop, giving SOUND/START.WAV. The result is
    // relative, so it follows the current directory.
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

// The length is in milliseconds: 10000 gives the ten seconds that outlast the checks for a sound
// still playing.
void writeLongSound(std::string_view programName) { writeFile(onDisk(programName), wavBytes(framesFor(10000))); }

// Waits until the audio thread reports what the test expects. The limit only
// ends a test that would otherwise hang; no result depends on it.
bool eventually(const std::function<bool()>& reached)
{
    // A steady clock, so that setting the system time can neither cut the wait short nor prolong
    // it.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The condition is tested before the limit, so a state already reached passes without any
    // sleep.
    while (!reached()) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Gives each test its own temporary directory and a freshly opened dummy device. The helpers read
// the device's state as copies, so two calls may see different positions while the audio thread is
// mixing.
class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Before SDL looks at its drivers: no sound card is needed or touched.
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        audio = openSdlAudio();
        // The helpers below dereference these pointers unchecked. A fatal failure in SetUp keeps
        // GoogleTest from running the test body.
        ASSERT_TRUE(audio.backend);
        ASSERT_EQ(audio.problem, "");
        ASSERT_NE(audio.device, nullptr);
    }
    // Runs before the members are destroyed, so the backend ends while the directory is still in
    // place.
    void TearDown() override { audio.backend.reset(); }

    SoundBackend& backend() { return *audio.backend; }
    sdl::VoiceMixer::Voice voice(Channel c) const { return audio.device->voice(c); }
    Activity activity() const { return audio.device->activity(); }
    // Being asleep is not enough: right after a play the thread may still be in its earlier sleep.
    // With the counter at 1 before the play, only a sleep that raises it to 2 counts. Both values
    // come from one snapshot, so they belong together.
    bool asleepAfter(std::uint64_t sleeps) const
    {
        return eventually([&] {
            const Activity a = activity();
            return a.asleep && a.sleeps > sleeps;
        });
    }

    // The order matters: here is initialized from dir, and destruction runs backwards, so audio
    // goes first and the directory last.
    TempDir dir;
    WorkIn here{dir.path()};
    SdlAudio audio;
};

TEST_F(SdlAudioTest, allSevenChannelsSoundAtOnce)
{
    for (std::string_view file : kStartupSoundFiles)
        writeLongSound(file);

    // The channel number is also the index of its file, so both lists have to keep the same order.
    for (int i = 0; i < kChannelCount; ++i)
        backend().open(static_cast<Channel>(i), kStartupSoundFiles[static_cast<std::size_t>(i)]);
    for (int i = 0; i < kChannelCount; ++i)
        backend().play(static_cast<Channel>(i));

    for (int i = 0; i < kChannelCount; ++i)
        EXPECT_TRUE(voice(static_cast<Channel>(i)).playing) << kChannelNames[i];
    // All of them move on in the same buffers.
    ASSERT_TRUE(eventually([&] { return voice(Channel::Music1).position > 0; }));
    ASSERT_TRUE(eventually([&] { return voice(Channel::Step).position > 0; }));
}

TEST_F(SdlAudioTest, stopHoldsThePositionAndPlayResumes)
{
    writeLongSound(".\\SOUND\\BEEP.WAV");
    backend().open(Channel::Beep, ".\\SOUND\\BEEP.WAV");
    backend().play(Channel::Beep);
    // Without this wait the cut could be at 0, and resuming would look the same as starting over.
    ASSERT_TRUE(eventually([&] { return voice(Channel::Beep).position > 0; }));

    backend().stop(Channel::Beep);
    // Read after stop has returned, when the position must no longer move; a value read before
    // could already be out of date.
    const std::size_t cut = voice(Channel::Beep).position;
    EXPECT_FALSE(voice(Channel::Beep).playing);
    EXPECT_GT(cut, 0u);

    backend().play(Channel::Beep);
    EXPECT_TRUE(voice(Channel::Beep).playing);
    // Equality is allowed because the thread may not have mixed a buffer since play. A restart
    // from the top would normally show a smaller position.
    EXPECT_GE(voice(Channel::Beep).position, cut) << "play goes on from the cut";

    backend().rewind(Channel::Beep);
    EXPECT_FALSE(voice(Channel::Beep).playing) << "rewind ends the sound";
    EXPECT_EQ(voice(Channel::Beep).position, 0u);
}

TEST_F(SdlAudioTest, openEndsTheSoundTheChannelHeld)
{
    writeLongSound(".\\SOUND\\MISS.WAV");
    writeFile(onDisk(".\\SOUND\\MISS2.WAV"), wavBytes(framesFor(5000)));
    backend().open(Channel::Music2, ".\\SOUND\\MISS.WAV");
    backend().play(Channel::Music2);
    ASSERT_TRUE(eventually([&] { return voice(Channel::Music2).position > 0; }));
    const auto miss = voice(Channel::Music2).sound;

    // No stop comes first: open alone has to end the playing sound and set the position back.
    backend().open(Channel::Music2, ".\\SOUND\\MISS2.WAV");
    EXPECT_FALSE(voice(Channel::Music2).playing);
    EXPECT_EQ(voice(Channel::Music2).position, 0u);
    EXPECT_NE(voice(Channel::Music2).sound, miss) << "the new sound replaces the old one";
}

TEST_F(SdlAudioTest, reopeningAFileReadsItNoMore)
{
    writeLongSound(".\\SOUND\\MISS.WAV");
    writeLongSound(".\\SOUND\\OVER.WAV");
    backend().open(Channel::Music2, ".\\SOUND\\MISS.WAV");
    // Kept for comparison: getting the same sound object back later shows that it was not decoded
    // a second time.
    const auto miss = voice(Channel::Music2).sound;
    backend().open(Channel::Music2, ".\\SOUND\\OVER.WAV");

    // As at every game start: the music channel goes back to MISS.WAV.
    fs::remove_all("SOUND");
    EXPECT_NO_THROW(backend().open(Channel::Music2, ".\\SOUND\\MISS.WAV"));
    // The channel held another sound in between, so the first one must have been kept somewhere
    // other than in the channel.
    EXPECT_EQ(voice(Channel::Music2).sound, miss);
}

TEST_F(SdlAudioTest, audioThreadSleepsWhileNothingPlays)
{
    ASSERT_TRUE(asleepAfter(0)) << "with nothing ever played the audio thread sleeps";
    // Taken only once the thread sleeps, so that the counters stand still and later differences
    // come from this test's calls alone.
    const Activity idle = activity();
    writeLongSound(kStartWav);
    backend().open(Channel::Music1, kStartWav);
    EXPECT_EQ(activity().buffers, idle.buffers) << "opening a channel does not wake it";

    backend().play(Channel::Music1);
    ASSERT_TRUE(eventually([&] { return activity().buffers > idle.buffers + 2; }));
    // One play makes one wake-up, and it must count as a wake with sound. A silent first buffer
    // would mean that the sound starts late.
    EXPECT_EQ(activity().wokeWithSound, idle.wokeWithSound + 1)
        << "the sound is in the first buffer mixed after play";
    EXPECT_EQ(activity().wokeSilent, idle.wokeSilent);

    backend().stop(Channel::Music1);
    // If idle.sleeps is 1, the stop brings the counter to 2 and the rewind below brings it to 3,
    // hence the different thresholds.
    ASSERT_TRUE(asleepAfter(idle.sleeps)) << "a stopped sound lets the thread sleep again";
    backend().play(Channel::Music1);
    // The thread must be seen awake before the rewind. Otherwise the rewind could overtake the
    // wake-up, and there might be no second sleep to wait for, or a wake that finds nothing to
    // play.
    ASSERT_TRUE(eventually([&] { return !activity().asleep; }));
    backend().rewind(Channel::Music1);
    ASSERT_TRUE(asleepAfter(idle.sleeps + 1)) << "so does a rewound one";
    EXPECT_EQ(activity().wokeSilent, idle.wokeSilent);
}

TEST_F(SdlAudioTest, soundThatRunsOutLetsTheThreadSleepAndPlaysAgainFromTheTop)
{
    // Thirty milliseconds, short enough to run out by itself while the test waits.
    writeFile(onDisk(".\\SOUND\\STEP.WAV"), wavBytes(framesFor(30)));
    backend().open(Channel::Step, ".\\SOUND\\STEP.WAV");
    ASSERT_TRUE(asleepAfter(0));
    const Activity before = activity();

    backend().play(Channel::Step);
    ASSERT_TRUE(asleepAfter(before.sleeps)) << "nobody stops it: its end lets the thread sleep";
    const sdl::VoiceMixer::Voice ended = voice(Channel::Step);
    EXPECT_FALSE(ended.playing);
    // Positions count frames while samples holds the values of all output channels, so 1000
    // samples on two channels end at position 500. The ended voice stays there and is not set
    // back.
    EXPECT_EQ(ended.position, ended.sound->samples.size() / static_cast<std::size_t>(audio.device->format().channels));

    backend().play(Channel::Step);
    ASSERT_TRUE(asleepAfter(before.sleeps + 1));
    // Each play adds one wake with sound. Had the second one gone on from the end, there would
    // have been nothing left to mix.
    EXPECT_EQ(activity().wokeWithSound, before.wokeWithSound + 2) << "played twice, from the top";
    EXPECT_EQ(activity().wokeSilent, before.wokeSilent);
}

TEST_F(SdlAudioTest, pauseHoldsEveryPlayingSoundAndTheThreadSleepsUntilItResumes)
{
    writeLongSound(kStartWav);
    writeLongSound(".\\SOUND\\BEEP.WAV");
    backend().open(Channel::Music1, kStartWav);
    backend().open(Channel::Beep, ".\\SOUND\\BEEP.WAV");
    backend().play(Channel::Music1);
    backend().play(Channel::Beep);
    ASSERT_TRUE(eventually([&] { return voice(Channel::Beep).position > 0; }));
    // Read while both sounds play, so the next sleep counted is the one the pause brings about.
    const std::uint64_t sleeps = activity().sleeps;

    // The pause goes through the output and not through a channel, which is why the voices keep
    // their playing flag.
    audio.output->setPaused(true);
    // Asleep, the thread mixes nothing more: the positions cannot move however
    // long the pause lasts.
    ASSERT_TRUE(asleepAfter(sleeps)) << "paused, the device rests as when idle";
    // Positions and buffer count are read only now: before the thread sleeps, one more buffer
    // could still move them.
    const std::size_t music = voice(Channel::Music1).position;
    const std::size_t beep = voice(Channel::Beep).position;
    const std::uint64_t buffers = activity().buffers;
    EXPECT_TRUE(voice(Channel::Music1).playing) << "the console's channels still play";
    EXPECT_TRUE(voice(Channel::Beep).playing);
    backend().stop(Channel::Beep); // the channels' calls act as ever while paused
    EXPECT_EQ(activity().buffers, buffers) << "a call while paused does not wake the thread";

    const std::uint64_t woke = activity().wokeWithSound;
    audio.output->setPaused(false);
    // Moving past the held position proves that the music went on; a restart would first have to
    // play up to that point again.
    ASSERT_TRUE(eventually([&] { return voice(Channel::Music1).position > music; }));
    EXPECT_EQ(activity().wokeWithSound, woke + 1) << "resumed, the sound is in the first buffer mixed";
    EXPECT_EQ(voice(Channel::Beep).position, beep) << "the stopped channel kept its cut";
    EXPECT_FALSE(voice(Channel::Beep).playing);
}

TEST_F(SdlAudioTest, lastSoundIsFollowedByOneBufferOfSilenceBeforeTheThreadSleeps)
{
    // Two and a half buffers of sound at the device's own rate: three buffers
    // carry it, the fourth is silence, and only then may the thread sleep,
    // so the sound's end has left any converter SDL keeps behind us.
    const std::uint32_t frames = static_cast<std::uint32_t>(audio.device->bufferFrames()) * 5 / 2;
    // Writing the file at the device's rate avoids resampling, which could change the frame count.
    // With buffers of 1024 frames the sound has 1024 * 5 / 2 = 2560: two full buffers and 512
    // frames in the third.
    const auto rate = static_cast<std::uint32_t>(audio.device->format().frequency);
    writeFile(onDisk(".\\SOUND\\STEP.WAV"), wavBytes(frames, rate));
    backend().open(Channel::Step, ".\\SOUND\\STEP.WAV");
    ASSERT_TRUE(asleepAfter(0));
    const Activity before = activity();

    backend().play(Channel::Step);
    ASSERT_TRUE(asleepAfter(before.sleeps));
    // An exact count is possible because the thread sleeps at both readings.
    EXPECT_EQ(activity().buffers - before.buffers, 4u) << "three buffers of sound and one of silence";
    EXPECT_EQ(activity().sleeps, before.sleeps + 1);
}

TEST_F(SdlAudioTest, aChannelsPlaceIsToldAndPutBackToTheFrame)
{
    writeLongSound(kStartWav);
    backend().open(Channel::Music1, kStartWav);
    backend().play(Channel::Music1);
    ASSERT_TRUE(eventually([&] { return voice(Channel::Music1).position > 0; }));
    backend().stop(Channel::Music1);
    // The channel is stopped, so this frame and the time told on the next line describe the same
    // place.
    const std::size_t frames = voice(Channel::Music1).position;
    const auto told = backend().playback(Channel::Music1);
    ASSERT_TRUE(told);
    EXPECT_FALSE(told->playing);
    // A frame rarely falls on a whole microsecond: 1000 frames at 22050 Hz are 45351.47, so the
    // told time may be off by up to one.
    EXPECT_NEAR(double(told->positionMicros), double(frames) * 1e6 / audio.device->format().frequency, 1.0);

    backend().rewind(Channel::Music1);
    backend().restorePlayback(Channel::Music1, *told);
    // The way back has to round to the nearest frame. 45351 microseconds at 22050 Hz give 999.99,
    // and cutting off the fraction would land on frame 999 instead of 1000.
    EXPECT_EQ(voice(Channel::Music1).position, frames) << "back to the very frame";
    EXPECT_FALSE(voice(Channel::Music1).playing);
    // The flag alone starts the sound; no play call follows.
    backend().restorePlayback(Channel::Music1, ChannelPlayback{told->positionMicros, true});
    EXPECT_TRUE(voice(Channel::Music1).playing) << "a sounding place sounds on";
    ASSERT_TRUE(eventually([&] { return voice(Channel::Music1).position > frames; }));

    // An empty channel is told apart from one that is stopped at its start, which would report
    // position 0.
    EXPECT_EQ(backend().playback(Channel::Beep), std::nullopt) << "a channel that holds no sound has no place";
}

// One way for an open to fail. The file is made by a function because the directory it belongs in
// exists only once the fixture has been built.
struct BadFileCase {
    const char* name;
    std::function<void()> makeFile; // in the current directory
    const char* error;              // the whole text, or its start when partial
    bool partial;                   // SDL's own words follow
};

// GoogleTest picks this up for its messages, since it has no readable form for the function
// member.
void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

// Takes only the parameter interface, because the fixture already derives from ::testing::Test and
// TestWithParam would bring in that base a second time.
class SdlAudioBadFile : public SdlAudioTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(SdlAudioBadFile, failsNamingTheFileAndLeavesTheChannelEmpty)
{
    // Creates the SOUND folder and puts a playing sound on the channel, which the failed open must
    // then end. The missingFile case relies on this: the folder is there, but OVER.WAV was never
    // written.
    writeLongSound(".\\SOUND\\MISS.WAV");
    backend().open(Channel::Music2, ".\\SOUND\\MISS.WAV");
    backend().play(Channel::Music2);
    GetParam().makeFile();

    const std::string text = errorOf([&] { backend().open(Channel::Music2, kOverWav); });
    EXPECT_NE(text, "(no error)") << "opening the bad file succeeded";
    if (GetParam().partial) {
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // test for a prefix.
        EXPECT_EQ(text.rfind(GetParam().error, 0), 0u) << text;
        // The extra one stands for the closing bracket, so a text with empty brackets doesn't pass
        // as a reason.
        EXPECT_GT(text.size(), std::string(GetParam().error).size() + 1) << "SDL's reason is missing";
    } else {
        EXPECT_EQ(text, GetParam().error);
    }

    EXPECT_FALSE(voice(Channel::Music2).playing) << "the old sound ended with the open";
    EXPECT_EQ(voice(Channel::Music2).sound, nullptr);
    // On an empty channel these calls must do nothing: they may not throw, nor bring back the
    // sound held before.
    backend().play(Channel::Music2);
    backend().stop(Channel::Music2);
    backend().play(Channel::Music2);
    EXPECT_FALSE(voice(Channel::Music2).playing) << "the channel holds nothing after a failed open";
}

// Cuts the file in half while its header goes on declaring the full length.
std::string truncatedWav()
{
    std::string bytes = wavBytes(framesFor(100));
    bytes.resize(bytes.size() / 2);
    return bytes;
}

// Texts that end in an open bracket are partial, as SDL's reason follows there. In soundTooLong,
// 7000 frames at 100 a second make the 70 seconds of the message, in a file of only a few
// kilobytes.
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
                        // The folder has to go first, since a file cannot be written under the
                        // name of an existing directory.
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
                        // Bytes 8 to 11 of a RIFF file name its kind. The replacement is as long
                        // as "WAVE", so every size and offset still fits.
                        bytes.replace(8, 4, "AVI ");
                        writeFile(onDisk(kOverWav), bytes);
                    },
                    "Cannot open sound file '.\\SOUND\\OVER.WAV': not a valid WAV file (no RIFF WAVE header)",
                    false},
        BadFileCase{"soundTooLong",
                    [] { writeFile(onDisk(kOverWav), wavBytesOf(7000, 100, 1, 8)); },
                    "Cannot open sound file '.\\SOUND\\OVER.WAV': the sound is too long (70 seconds; sounds of up "
                    "to 60 seconds are played)",
                    false},
        BadFileCase{"hugeFile",
                    [] {
                        // Begins as a valid WAV file and is then extended with zeros to 50 * 1024
                        // * 1024 = 52428800 bytes, so its size is the reason for refusal.
                        writeFile(onDisk(kOverWav), wavBytes(framesFor(10)));
                        fs::resize_file(onDisk(kOverWav), 50u * 1024 * 1024);
                    },
                    "Cannot open sound file '.\\SOUND\\OVER.WAV': the file is too large (52428800 bytes; sounds "
                    "of up to 16 MB are read)",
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
        // The device was opened long before this change of directory, so the name has to be
        // resolved at each open.
        WorkIn there(withoutSounds.path());
        EXPECT_THROW(backend().open(Channel::Music1, kStartWav), ConsoleError);
    }
    {
        WorkIn there(withSounds.path());
        // The same name failed a moment ago; a failure must not be remembered against a later
        // open.
        EXPECT_NO_THROW(backend().open(Channel::Music1, kStartWav));
    }
    backend().play(Channel::Music1);
    EXPECT_TRUE(voice(Channel::Music1).playing);
}

TEST(SdlAudioStartUp, soundsDecodedAtStartUpOpenWithoutTheirFiles)
{
    TempDir dir;
    WorkIn here(dir.path());
    // The files must exist before openSdlAudio, which decodes them. The fixture can't serve here,
    // because it opens the device in an empty directory.
    for (std::string_view name : kConsoleSoundFiles)
        writeFile(onDisk(name), wavBytes(framesFor(50)));
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudio audio = openSdlAudio();
    ASSERT_EQ(audio.problem, "");

    fs::remove_all("SOUND");
    // With the folder gone, an open can succeed only from what was decoded at start-up.
    for (std::string_view name : kConsoleSoundFiles)
        EXPECT_NO_THROW(audio.backend->open(Channel::Music2, name)) << name;
}

TEST(SdlAudioWithoutDevice, givesASilentBackendAndOneSentenceForTheUser)
{
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // The driver name is put back right after the call, before an assertion can leave the test,
    // because the environment belongs to the whole process.
    SdlAudio audio = openSdlAudio();
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);

    ASSERT_TRUE(audio.backend);
    const std::string start = "No audio device could be opened (";
    const std::string end = "); the simulator runs without sound.";
    // Checked first because the sizes are unsigned: with a shorter text the subtraction below
    // would wrap around and substr would throw.
    ASSERT_GT(audio.problem.size(), start.size() + end.size()) << audio.problem;
    EXPECT_EQ(audio.problem.substr(0, start.size()), start);
    EXPECT_EQ(audio.problem.substr(audio.problem.size() - end.size()), end);
    EXPECT_NE(audio.problem.find("no-such-driver"), std::string::npos) << "SDL's reason names the driver";

    // The game goes on as if the sounds were there.
    EXPECT_NO_THROW(audio.backend->open(Channel::Beep, ".\\SOUND\\NONE.WAV"));
    // The file opened above does not exist, yet the silent backend accepts it, and the calls that
    // follow must be harmless too.
    EXPECT_NO_THROW(audio.backend->play(Channel::Beep));
    EXPECT_NO_THROW(audio.backend->stop(Channel::Beep));
    EXPECT_NO_THROW(audio.backend->rewind(Channel::Beep));
}

TEST(SdlAudioSignals, openingTheDeviceLeavesTheProgramsSignalHandlersAlone)
{
    // With a null new action, sigaction only reads the current one. SDL can install its own
    // handlers for SIGINT and SIGTERM when it starts, which would replace the program's.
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
    // The SdlAudio ends with each pass of the loop, so the second round opens SDL's audio after a
    // full shutdown.
    for (int round = 0; round < 2; ++round) {
        SdlAudio audio = openSdlAudio();
        ASSERT_EQ(audio.problem, "") << "round " << round;
        EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the last backend ended SDL's audio";
}

TEST(SdlAudioClose, closingWhileTheAudioThreadSleepsReturns)
{
    // SDL waits for the audio thread while holding the lock it calls us
    // under: a thread left asleep in the callback would hang the program's exit.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudio audio = openSdlAudio();
    ASSERT_EQ(audio.problem, "");
    // Closing earlier could catch the thread awake, and the case under test would not occur.
    ASSERT_TRUE(eventually([&] { return audio.device->activity().asleep; }));
    // The time limit of eventually does not cover this call: if the thread were never woken, the
    // test itself would hang here.
    audio.backend.reset();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

} // namespace
} // namespace mombaro::testing

namespace mombaro::testing {
namespace {

// SDL's disk driver writes every buffer the device plays to a file: what a
// loudspeaker would get, sample for sample.
SdlAudio openOnDisk(const fs::path& output)
{
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    // Both variables are read while the device opens, so the driver can be set back afterwards
    // without touching the open device. The file name may stay, as only the disk driver uses it.
    SdlAudio audio = openSdlAudio();
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    return audio;
}

// Opens the file on the channel, plays it and waits until the audio thread
// sleeps again after it: the sound has gone out whole.
bool playedThrough(SdlAudio& audio, Channel channel, const char* file)
{
    audio.backend->open(channel, file);
    // Waits for the idle sleep before reading the counter. Otherwise the first sleep after opening
    // could be taken for the end of the sound.
    if (!eventually([&] { return audio.device->activity().asleep; }))
        return false;
    const std::uint64_t sleeps = audio.device->activity().sleeps;
    audio.backend->play(channel);
    return eventually([&] {
        const Activity a = audio.device->activity();
        return a.asleep && a.sleeps > sleeps;
    });
}

std::string fileBytes(const fs::path& path)
{
    // Binary mode and stream buffer iterators keep every byte, white space included. A file that
    // can't be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SdlAudioOutput, deviceWritesTheSoundSampleForSampleFromABufferStart)
{
    TempDir dir;
    WorkIn here(dir.path());
    // A sound of 100 frames whose samples are never zero: 1, 2, 3, ...
    std::string wav = wavBytes(100, 22050);
    for (int i = 0; i < 100; ++i) {
        // Samples start after the 44-byte header, two bytes each with the low byte first. Frame 0
        // becomes 01 00, so the first non-zero byte in the output is also the first byte of a
        // sample.
        wav[44 + 2 * i] = static_cast<char>(i + 1);
        wav[44 + 2 * i + 1] = 0;
    }
    writeFile(onDisk(".\\SOUND\\STEP.WAV"), wav);
    const fs::path output = dir.path() / "device.raw";
    SdlAudio audio = openOnDisk(output);
    ASSERT_EQ(audio.problem, "");
    const sdl::OutputFormat format = audio.device->format();
    // In any other format the sound would be converted, and its bytes could not be compared with
    // the file.
    if (format.frequency != 22050 || format.channels != 1)
        GTEST_SKIP() << "the disk driver chose another format";
    // One 16-bit mono frame takes two bytes.
    const std::size_t bufferBytes = static_cast<std::size_t>(audio.device->bufferFrames()) * 2;

    ASSERT_TRUE(playedThrough(audio, Channel::Step, ".\\SOUND\\STEP.WAV"));
    audio.backend.reset(); // closes the file

    const std::string raw = fileBytes(output);
    const std::size_t start = raw.find_first_not_of('\0');
    ASSERT_NE(start, std::string::npos) << "nothing was played";
    EXPECT_EQ(start % bufferBytes, 0u) << "the sound starts a buffer, the first one mixed after play";
    ASSERT_GE(raw.size(), start + 200);
    EXPECT_EQ(raw.substr(start, 200), wav.substr(44, 200)) << "every sample as in the file, none resampled";
    // The sound covers 100 samples of two bytes, so the search for stray sound starts 200 bytes
    // on.
    EXPECT_EQ(raw.find_first_not_of('\0', start + 200), std::string::npos) << "only silence after the sound";
    EXPECT_GE(raw.size(), start + bufferBytes * 2) << "a buffer of silence follows before the thread sleeps";
}

// Muted, the console's calls act as ever and the sound plays to its end, but
// what reaches the loudspeaker is silence.
TEST(SdlAudioOutput, mutedDevicePlaysTheSoundThroughInSilence)
{
    TempDir dir;
    WorkIn here(dir.path());
    writeFile(onDisk(".\\SOUND\\STEP.WAV"), wavBytes(200, 22050));
    const fs::path output = dir.path() / "device.raw";
    SdlAudio audio = openOnDisk(output);
    ASSERT_EQ(audio.problem, "");

    // Set before the play, so that not even the first buffer carries sound.
    audio.output->setMuted(true);
    ASSERT_TRUE(playedThrough(audio, Channel::Step, ".\\SOUND\\STEP.WAV"));
    // Read before the backend is reset below, while the device is still there to ask.
    const sdl::VoiceMixer::Voice played = audio.device->voice(Channel::Step);
    EXPECT_FALSE(played.playing) << "the sound ran to its end";
    EXPECT_EQ(played.position, played.sound->samples.size() / static_cast<std::size_t>(audio.device->format().channels));
    EXPECT_GT(audio.device->activity().wokeWithSound, 0u) << "it was mixed, not skipped";
    audio.backend.reset();

    const std::string raw = fileBytes(output);
    // 200 mono frames of 16 bits are 400 bytes. Without this check an empty file would pass as
    // silence.
    ASSERT_GE(raw.size(), 400u) << "the device played its buffers";
    EXPECT_EQ(raw.find_first_not_of('\0'), std::string::npos) << "nothing was heard";
}

} // namespace
} // namespace mombaro::testing
