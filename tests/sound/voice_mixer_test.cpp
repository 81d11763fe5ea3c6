// The media-player behaviour of the seven voices, with time moved by mixing
// buffers by hand: what play, stop and rewind do at the start, in the middle
// and at the end of a sound, and how voices add up.

#include "sound/sdl/voice_mixer.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace mombaro::testing {
namespace {

using sdl::Sound;
using sdl::VoiceMixer;

// With seven voices numbered from 0 to 6 this is the middle one, so a mix-up with the first or
// last voice would show.
constexpr int kVoice = 3;
// Small enough that the ramp's last sample, 1000, fits in 16 bits, and a multiple of kStep.
constexpr std::size_t kLength = 1000; // frames of the test sound
constexpr std::size_t kStep = 100;    // frames one Advance mixes

// Sample i of the ramp is i + 1: what the mixer puts out tells the position
// it played from, and no sample of the sound is silence.
std::shared_ptr<const Sound> ramp(std::size_t frames, int channels = 1, std::int16_t first = 1)
{
    // Samples are interleaved, with the same value in each channel of a frame: ramp(3, 2) holds 1,
    // 1, 2, 2, 3, 3.
    auto sound = std::make_shared<Sound>();
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            sound->samples.push_back(static_cast<std::int16_t>(first + static_cast<std::int16_t>(i)));
    return sound;
}

std::vector<std::int16_t> mixFrames(VoiceMixer& mixer, std::size_t frames, int channels = 1)
{
    // Filled with a value that is not silence, so a sample the mixer failed to write cannot pass
    // for a zero it wrote.
    std::vector<std::int16_t> out(frames * static_cast<std::size_t>(channels), 12345);
    mixer.mix(out.data(), frames);
    return out;
}

// Advance mixes kStep frames and RunOut a whole kLength, which takes a playing voice to its end
// from wherever it stands.
enum class Step { Play, Stop, Rewind, Advance, RunOut };

struct TransportCase {
    const char* name;
    std::vector<Step> steps;
    bool playing;         // sounding after the steps
    // Counted in frames. A sound that ran out stands at kLength, one past its last sample.
    std::size_t position; // where the next sample comes from
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of its raw bytes.
void PrintTo(const TransportCase& c, std::ostream* os) { *os << c.name; }

class VoiceTransport : public ::testing::TestWithParam<TransportCase> {};

TEST_P(VoiceTransport, endsWhereTheMediaPlayerWould)
{
    VoiceMixer mixer(7, 1);
    // Each case starts from a freshly opened voice, so an empty list of steps tests the open
    // itself.
    mixer.open(kVoice, ramp(kLength));
    for (Step step : GetParam().steps) {
        switch (step) {
        case Step::Play: mixer.play(kVoice); break;
        case Step::Stop: mixer.stop(kVoice); break;
        case Step::Rewind: mixer.rewind(kVoice); break;
        case Step::Advance: mixFrames(mixer, kStep); break;
        case Step::RunOut: mixFrames(mixer, kLength); break;
        }
    }
    // The state is read before the last mix, because mixing one frame moves a playing voice on and
    // would put the position off by one.
    EXPECT_EQ(mixer.voice(kVoice).playing, GetParam().playing);
    EXPECT_EQ(mixer.voice(kVoice).position, GetParam().position);
    // What is heard next: the sample at the position, or silence.
    const std::int16_t expected = GetParam().playing ? static_cast<std::int16_t>(GetParam().position + 1) : 0;
    // After Play, Advance, Stop, Play the position is 100, so the ramp gives 101; had the voice
    // started again it would give 1.
    EXPECT_EQ(mixFrames(mixer, 1)[0], expected);
}

using S = Step;
// The last argument names each test after its case, so the names must be unique and made of
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Cases, VoiceTransport,
    ::testing::Values(
        TransportCase{"openedVoiceIsSilentAtTheTop", {}, false, 0},
        TransportCase{"playAfterOpenStartsAtTheTop", {S::Play}, true, 0},
        TransportCase{"stopHoldsThePosition", {S::Play, S::Advance, S::Stop}, false, kStep},
        TransportCase{"stoppedVoiceDoesNotMoveOn", {S::Play, S::Advance, S::Stop, S::Advance}, false, kStep},
        TransportCase{"stopThenPlayResumesFromTheCut", {S::Play, S::Advance, S::Stop, S::Play}, true, kStep},
        TransportCase{"playWhilePlayingDoesNotRestart", {S::Play, S::Advance, S::Play}, true, kStep},
        TransportCase{"cutsAddUpOverSeveralStops",
                      {S::Play, S::Advance, S::Stop, S::Play, S::Advance, S::Stop, S::Play}, true, 2 * kStep},
        TransportCase{"secondStopKeepsThePosition", {S::Play, S::Advance, S::Stop, S::Stop, S::Play}, true, kStep},
        TransportCase{"soundThatRanOutStaysAtItsEnd", {S::Play, S::RunOut}, false, kLength},
        TransportCase{"playAtTheEndStartsAgainFromTheTop", {S::Play, S::RunOut, S::Play}, true, 0},
        TransportCase{"stopAtTheEndThenPlayStartsAgain", {S::Play, S::RunOut, S::Stop, S::Play}, true, 0},
        TransportCase{"rewindEndsTheSound", {S::Play, S::Advance, S::Rewind}, false, 0},
        TransportCase{"rewindThenPlayStartsFromTheTop", {S::Play, S::Advance, S::Rewind, S::Play}, true, 0},
        TransportCase{"rewindWhileStoppedThenPlayStartsFromTheTop",
                      {S::Play, S::Advance, S::Stop, S::Rewind, S::Play}, true, 0},
        TransportCase{"stopBeforeAnyPlayLeavesItAtTheTop", {S::Stop, S::Play}, true, 0},
        TransportCase{"rewindBeforeAnyPlayLeavesItAtTheTop", {S::Rewind, S::Play}, true, 0}),
    [](const ::testing::TestParamInfo<TransportCase>& info) { return std::string(info.param.name); });

TEST(VoiceMixerTest, soundEndingInsideABufferIsFollowedBySilence)
{
    VoiceMixer mixer(7, 1);
    mixer.open(kVoice, ramp(5));
    mixer.play(kVoice);

    EXPECT_EQ(mixFrames(mixer, 8), (std::vector<std::int16_t>{1, 2, 3, 4, 5, 0, 0, 0}));
    EXPECT_FALSE(mixer.anyPlaying());
}

TEST(VoiceMixerTest, mixTellsWhetherAnyVoicePlayedIntoTheBuffer)
{
    VoiceMixer mixer(7, 1);
    mixer.open(kVoice, ramp(3));
    // The 99s must be gone after the first mix, which shows that an idle mixer overwrites the
    // buffer and does not leave it as it was.
    std::vector<std::int16_t> out(4, 99);

    EXPECT_FALSE(mixer.mix(out.data(), 4)) << "nothing plays yet";
    EXPECT_EQ(out, std::vector<std::int16_t>(4, 0)) << "an idle mixer writes silence";
    mixer.play(kVoice);
    // Three frames of sound go into a buffer of four, so the voice is over when mix returns, yet
    // the answer is still true: it tells about this buffer, not about what comes next.
    EXPECT_TRUE(mixer.mix(out.data(), 4)) << "the sound ends inside this buffer";
    EXPECT_FALSE(mixer.mix(out.data(), 4)) << "and is over by the next";
}

TEST(VoiceMixerTest, openEndsTheHeldSoundAndWaitsAtTheTopOfTheNewOne)
{
    VoiceMixer mixer(7, 1);
    mixer.open(kVoice, ramp(kLength));
    mixer.play(kVoice);
    mixFrames(mixer, kStep);
    mixer.stop(kVoice);

    // This ramp starts at 1000 to tell the two sounds apart: the old one, cut at frame 100, would
    // go on with 101.
    mixer.open(kVoice, ramp(kLength, 1, 1000));
    EXPECT_FALSE(mixer.voice(kVoice).playing);
    EXPECT_EQ(mixFrames(mixer, 1)[0], 0) << "the old sound ended with the open";
    mixer.play(kVoice);
    EXPECT_EQ(mixFrames(mixer, 1)[0], 1000) << "the new sound starts, the old one does not resume";
}

TEST(VoiceMixerTest, emptyVoiceIgnoresEveryOperation)
{
    VoiceMixer mixer(7, 1);
    mixer.open(kVoice, ramp(kLength));
    mixer.play(kVoice);
    // The voice was playing when the null sound replaced it, so a playing state left behind would
    // show in the checks below.
    mixer.open(kVoice, nullptr); // a failed open

    // Play comes again at the end so that the checks follow a play and not a rewind, which would
    // have silenced the voice anyway.
    for (auto op : {&VoiceMixer::play, &VoiceMixer::stop, &VoiceMixer::rewind, &VoiceMixer::play})
        (mixer.*op)(kVoice);
    EXPECT_FALSE(mixer.anyPlaying());
    EXPECT_EQ(mixFrames(mixer, 4), std::vector<std::int16_t>(4, 0));
}

TEST(VoiceMixerTest, soundWithoutSamplesNeverPlays)
{
    VoiceMixer mixer(7, 1);
    // Here the top and the end are the same place, so the rule that play at the end starts again
    // from the top must not set the voice playing.
    mixer.open(kVoice, std::make_shared<Sound>());
    mixer.play(kVoice);
    EXPECT_FALSE(mixer.anyPlaying());
}

TEST(VoiceMixerTest, eachOperationMovesOnlyItsOwnVoice)
{
    VoiceMixer mixer(7, 1);
    mixer.open(1, ramp(kLength));
    mixer.open(2, ramp(kLength));
    mixer.play(1);
    mixer.play(2);
    mixFrames(mixer, kStep);

    mixer.stop(1);
    // Voice 2 goes back to 0 and plays another 100 frames while voice 1 is held at 100. Both end
    // at kStep by different ways, which would fail if either operation touched the other voice.
    mixer.rewind(2);
    mixer.play(2);
    mixFrames(mixer, kStep);

    EXPECT_FALSE(mixer.voice(1).playing);
    EXPECT_EQ(mixer.voice(1).position, kStep);
    EXPECT_TRUE(mixer.voice(2).playing);
    EXPECT_EQ(mixer.voice(2).position, kStep);
}

struct SumCase {
    const char* name;
    // The list index is the voice number, so a case can hold seven samples at most.
    std::vector<std::int16_t> voices; // one sample per voice, all playing
    std::int16_t heard;
};

void PrintTo(const SumCase& c, std::ostream* os) { *os << c.name; }

class VoiceSum : public ::testing::TestWithParam<SumCase> {};

TEST_P(VoiceSum, voicesAddUpAndClipAtSixteenBits)
{
    VoiceMixer mixer(7, 1);
    int voice = 0;
    for (std::int16_t sample : GetParam().voices) {
        auto sound = std::make_shared<Sound>();
        // A single frame is enough, as one frame is mixed; all the voices then meet in the same
        // output sample.
        sound->samples = {sample};
        mixer.open(voice, sound);
        mixer.play(voice++);
    }
    EXPECT_EQ(mixFrames(mixer, 1)[0], GetParam().heard);
}

// The last case tells when clipping happens: 32767 + 32767 - 32768 is 32766 if the whole sum is
// clipped once, but -1 if it is clipped after each voice. Seven voices of 20000 make 140000, so
// the sum needs more than 16 bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, VoiceSum,
    ::testing::Values(SumCase{"twoVoicesAdd", {1000, 2000}, 3000},
                      SumCase{"oppositeVoicesCancel", {5000, -5000}, 0},
                      SumCase{"sevenLoudVoicesClipHigh", std::vector<std::int16_t>(7, 20000), INT16_MAX},
                      SumCase{"sevenLoudVoicesClipLow", std::vector<std::int16_t>(7, -20000), INT16_MIN},
                      SumCase{"extremesMeetWithoutOverflow", {INT16_MAX, INT16_MAX, INT16_MIN}, INT16_MAX - 1}),
    [](const ::testing::TestParamInfo<SumCase>& info) { return std::string(info.param.name); });

TEST(VoiceMixerTest, stereoOutputMovesWholeFrames)
{
    VoiceMixer mixer(7, 2);
    mixer.open(kVoice, ramp(3, 2));
    mixer.play(kVoice);

    EXPECT_EQ(mixFrames(mixer, 2, 2), (std::vector<std::int16_t>{1, 1, 2, 2}));
    // The position counts frames, not samples: four samples went out, and the voice stands at 2.
    EXPECT_EQ(mixer.voice(kVoice).position, 2u);
    // One frame is left, so both of its channels sound and then a whole frame of silence follows.
    EXPECT_EQ(mixFrames(mixer, 2, 2), (std::vector<std::int16_t>{3, 3, 0, 0}));
    EXPECT_FALSE(mixer.voice(kVoice).playing);
}

// The player's pause holds every voice: nothing moves on however many
// buffers go by, the operations still act, and playing resumes from the
// very sample it was held at.
TEST(VoiceMixerPause, holdsEveryVoiceWhereItIsAndResumesFromThere)
{
    VoiceMixer mixer(7, 1);
    mixer.open(1, ramp(kLength));
    // Starting at 500 makes voice 2 audible in a sum: at frame 100 it holds 600, against 101 for
    // voice 1.
    mixer.open(2, ramp(kLength, 1, 500));
    mixer.play(1);
    mixer.play(2);
    mixFrames(mixer, kStep);

    mixer.setPaused(true);
    std::vector<std::int16_t> out(kStep, 99);
    // Fifty buffers of 100 frames are far more than the 1000 frames of either sound, so voices
    // that moved on in secret would have run out.
    for (int buffer = 0; buffer < 50; ++buffer)
        EXPECT_FALSE(mixer.mix(out.data(), kStep)) << "buffer " << buffer;
    EXPECT_EQ(out, std::vector<std::int16_t>(kStep, 0)) << "paused, the output is silence";
    // Pause parts the two questions: sounding() is about output and turns false, while a voice's
    // own playing flag stays as it was.
    EXPECT_FALSE(mixer.sounding()) << "an audio thread may sleep";
    EXPECT_TRUE(mixer.voice(1).playing) << "the console's channel still plays";
    EXPECT_EQ(mixer.voice(1).position, kStep);
    EXPECT_EQ(mixer.voice(2).position, kStep);

    mixer.stop(2); // the operations still act while paused
    mixer.setPaused(false);
    // 101 also shows that the stop made during the pause took effect, since with voice 2 still
    // playing the sum would be 701.
    EXPECT_EQ(mixFrames(mixer, 1)[0], static_cast<std::int16_t>(kStep + 1)) << "voice 1 goes on from its sample";
    EXPECT_EQ(mixer.voice(2).position, kStep);
    mixer.play(2);
    EXPECT_EQ(mixer.voice(2).position, kStep) << "voice 2 kept its cut through the pause";
}

struct VolumeCase {
    const char* name;
    // A percentage; values outside 0 to 100 are taken as the nearer limit.
    int volume;
    bool muted;
    std::vector<std::int16_t> voices; // one sample per voice, all playing
    std::int16_t heard;
};

void PrintTo(const VolumeCase& c, std::ostream* os) { *os << c.name; }

class MixerVolume : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(MixerVolume, scalesTheSumBeforeItIsClipped)
{
    VoiceMixer mixer(7, 1);
    int voice = 0;
    for (std::int16_t sample : GetParam().voices) {
        auto sound = std::make_shared<Sound>();
        // Two samples, so that after the one frame mixed below the voice stands inside its sound
        // and not at its end.
        sound->samples = {sample, sample};
        mixer.open(voice, sound);
        mixer.play(voice++);
    }
    mixer.setVolume(GetParam().volume);
    mixer.setMuted(GetParam().muted);
    std::vector<std::int16_t> out(1, 99);
    // True even at volume 0 or muted: the result tells that voices played, not that anything could
    // be heard.
    EXPECT_TRUE(mixer.mix(out.data(), 1)) << "the voices played into the buffer";
    EXPECT_EQ(out[0], GetParam().heard);
    for (int v = 0; v < voice; ++v)
        EXPECT_EQ(mixer.voice(v).position, 1u) << "every voice moved on, heard or not";
}

// Four voices of 20000 sum to 80000, and a quarter of that is 20000, which fits. Clipping first
// would leave 32767 and give about 8191. At full volume -80000 does not fit and stops at
// INT16_MIN.
INSTANTIATE_TEST_SUITE_P(
    Cases, MixerVolume,
    ::testing::Values(VolumeCase{"fullVolumeAsMixed", 100, false, {1000, 2000}, 3000},
                      VolumeCase{"halfVolume", 50, false, {1000, 2000}, 1500},
                      VolumeCase{"zeroVolumeSilent", 0, false, {1000}, 0},
                      VolumeCase{"mutedSilentAtAnyVolume", 100, true, {1000, 2000}, 0},
                      VolumeCase{"aboveAHundredTakenAsAHundred", 250, false, {1000}, 1000},
                      VolumeCase{"belowZeroTakenAsZero", -5, false, {1000}, 0},
                      VolumeCase{"loudSumAtLowVolumeIsNotCutFlat", 25, false, std::vector<std::int16_t>(4, 20000),
                                 20000},
                      VolumeCase{"loudSumStillClipsAtFullVolume", 100, false, std::vector<std::int16_t>(4, -20000),
                                 INT16_MIN}),
    [](const ::testing::TestParamInfo<VolumeCase>& info) { return std::string(info.param.name); });

TEST(VoiceMixerMute, aSoundStartedWhileMutedPlaysOnSilentlyAndIsHeardFromWhereItIsOnceUnmuted)
{
    VoiceMixer mixer(7, 1);
    mixer.open(kVoice, ramp(kLength));
    mixer.setMuted(true);
    mixer.play(kVoice);
    // Unlike pause, mute lets time pass: the buffer is silent, but the voice uses up its 100
    // frames.
    EXPECT_EQ(mixFrames(mixer, kStep), std::vector<std::int16_t>(kStep, 0));
    EXPECT_TRUE(mixer.voice(kVoice).playing);
    EXPECT_EQ(mixer.voice(kVoice).position, kStep);

    mixer.setMuted(false);
    // The ramp gives 101 here; had mute held the voice at the top, it would be 1.
    EXPECT_EQ(mixFrames(mixer, 1)[0], static_cast<std::int16_t>(kStep + 1));
}

TEST(VoiceMixerPlace, aVoicePutAtAPlaceSoundsFromThereOrWaitsThere)
{
    struct Case {
        std::size_t position;
        bool playing;
        bool sounding;          // after the place is set
        std::size_t stands;     // its position then
        std::int16_t heardNext; // the next sample mixed
    };
    // A place past the end is brought back to it, 1500 to 1000. Asking for playing at the end
    // leaves the voice silent there, whereas play would start it again from the top.
    for (const Case& c : {Case{250, true, true, 250, 251}, Case{250, false, false, 250, 0},
                          Case{0, true, true, 0, 1}, Case{kLength, true, false, kLength, 0},
                          Case{kLength + 500, true, false, kLength, 0}}) {
        VoiceMixer mixer(7, 1);
        mixer.open(kVoice, ramp(kLength));
        mixer.play(kVoice);
        // The voice is already playing at frame 100, so setPlace has to override both its position
        // and its playing state, and a call that did nothing would fail each case.
        mixFrames(mixer, kStep);
        mixer.setPlace(kVoice, c.position, c.playing);
        EXPECT_EQ(mixer.voice(kVoice).playing, c.sounding) << c.position;
        EXPECT_EQ(mixer.voice(kVoice).position, c.stands) << c.position;
        // Mixed last because it moves a playing voice on. At place 250 the ramp holds 251; a
        // waiting or ended voice gives 0.
        EXPECT_EQ(mixFrames(mixer, 1)[0], c.heardNext) << c.position;
    }
}

} // namespace
} // namespace mombaro::testing
