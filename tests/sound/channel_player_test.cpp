// The media-player behaviour of one channel, on a mixer whose time the test
// moves by hand: what play, stop and rewind do at the start, in the middle
// and at the end of a sound.

#include "sound/sdl/channel_player.h"

#include "fake_mixer_port.h"
#include "platform/error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mombaro::testing {
namespace {

// Must stay below the eight voices of the fake mixer, and it shows in the expected events as "halt
// 3".
constexpr int kChannel = 3;
constexpr Uint32 kLength = 1000; // bytes of the test sound
constexpr Uint32 kStep = 100;    // how far one Advance moves it

// Freed chunks are noted in the same list as the mixer calls, so a test can
// see that a sound is silenced before its memory goes.
std::vector<std::string>* gEvents = nullptr;
// Serves as the deleter of the chunk handles. It only notes the length, because the chunks are
// members of the fixture and not heap memory. As a plain function it has no captures, so it
// reaches the list through gEvents.
void noteFreed(Mix_Chunk* chunk) { gEvents->push_back("free " + std::to_string(chunk->alen)); }

class ChannelPlayerTest : public ::testing::Test {
protected:
    // The list is reachable only while a fixture lives. Players must be gone before that, since
    // freeing a sound afterwards would go through a null pointer; the tests keep them as locals of
    // the test body.
    ChannelPlayerTest() { gEvents = &events; }
    ~ChannelPlayerTest() override { gEvents = nullptr; }

    // The chunks are told apart in the event list by their lengths.
    static std::function<sdl::ChunkPtr()> loader(Mix_Chunk& chunk)
    {
        // The chunk is captured by reference and must outlive the player that opens it.
        return [&chunk] { return sdl::ChunkPtr(&chunk, &noteFreed); };
    }

    // Declared ahead of port, which keeps a reference to it.
    std::vector<std::string> events;
    FakeMixerPort port{events};
    // There are no samples behind the chunks: the fake mixer reads only the length. The one extra
    // byte of soundB makes its release read "free 1001" and not "free 1000".
    Mix_Chunk soundA{0, nullptr, kLength, 128};
    Mix_Chunk soundB{0, nullptr, kLength + 1, 128};
};

enum class Step { Play, Stop, Rewind, Advance, RunOut };
enum class Heard { Silent, Sounding, Paused };

// One script of steps and the state it must end in. The position is compared only when the voice
// is not silent.
struct TransportCase {
    const char* name;
    std::vector<Step> steps;
    Heard heard;
    Uint32 position;
    int starts; // times the sound was started from its first sample
};

void PrintTo(const TransportCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class ChannelTransport : public ChannelPlayerTest,
                         public ::testing::WithParamInterface<TransportCase> {};

TEST_P(ChannelTransport, endsWhereTheMediaPlayerWould)
{
    sdl::ChannelPlayer player(port, kChannel);
    player.open(loader(soundA));
    for (Step step : GetParam().steps) {
        switch (step) {
        case Step::Play: player.play(); break;
        case Step::Stop: player.stop(); break;
        case Step::Rewind: player.rewind(); break;
        case Step::Advance: port.advance(kChannel, kStep); break;
        case Step::RunOut: port.runOut(kChannel); break;
        }
    }
    const FakeMixerPort::Voice& v = port.voice(kChannel);
    // playing is asked first because the fake's halt leaves the paused mark set: a voice that was
    // paused and then halted has both playing false and paused true, and counts as silent.
    const Heard heard = !v.playing ? Heard::Silent : v.paused ? Heard::Paused : Heard::Sounding;
    EXPECT_EQ(heard, GetParam().heard);
    EXPECT_EQ(v.starts, GetParam().starts);
    // A halted voice keeps its last position in the fake. After "rewindEndsTheSound" it still
    // reads 100, though the table gives 0.
    if (heard != Heard::Silent) {
        EXPECT_EQ(v.position, GetParam().position);
    }
}

using S = Step;
// starts tells a resume from a restart. Two advances of 100 with stops between them end at 200
// with one start, while playing again after the sound ran out ends at 0 with two. The names become
// test names, so they must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChannelTransport,
    ::testing::Values(
        TransportCase{"playAfterOpenStartsAtTheTop", {S::Play}, Heard::Sounding, 0, 1},
        TransportCase{"stopHoldsThePosition", {S::Play, S::Advance, S::Stop}, Heard::Paused, kStep, 1},
        TransportCase{"stopThenPlayResumesFromTheCut",
                      {S::Play, S::Advance, S::Stop, S::Play}, Heard::Sounding, kStep, 1},
        TransportCase{"playWhilePlayingDoesNotRestart",
                      {S::Play, S::Advance, S::Play}, Heard::Sounding, kStep, 1},
        TransportCase{"cutsAddUpOverSeveralStops",
                      {S::Play, S::Advance, S::Stop, S::Play, S::Advance, S::Stop, S::Play},
                      Heard::Sounding, 2 * kStep, 1},
        TransportCase{"secondStopKeepsThePosition",
                      {S::Play, S::Advance, S::Stop, S::Stop, S::Play}, Heard::Sounding, kStep, 1},
        TransportCase{"playAtTheEndStartsAgainFromTheTop",
                      {S::Play, S::RunOut, S::Play}, Heard::Sounding, 0, 2},
        TransportCase{"stopAtTheEndThenPlayStartsAgain",
                      {S::Play, S::RunOut, S::Stop, S::Play}, Heard::Sounding, 0, 2},
        TransportCase{"rewindEndsTheSound", {S::Play, S::Advance, S::Rewind}, Heard::Silent, 0, 1},
        TransportCase{"rewindThenPlayStartsFromTheTop",
                      {S::Play, S::Advance, S::Rewind, S::Play}, Heard::Sounding, 0, 2},
        TransportCase{"rewindWhileStoppedThenPlayStartsFromTheTop",
                      {S::Play, S::Advance, S::Stop, S::Rewind, S::Play}, Heard::Sounding, 0, 2},
        TransportCase{"stopBeforeAnyPlayLeavesItAtTheTop", {S::Stop, S::Play}, Heard::Sounding, 0, 1},
        TransportCase{"rewindBeforeAnyPlayLeavesItAtTheTop", {S::Rewind, S::Play}, Heard::Sounding, 0, 1}),
    [](const ::testing::TestParamInfo<TransportCase>& info) { return std::string(info.param.name); });

TEST_F(ChannelPlayerTest, openSilencesTheOldSoundBeforeFreeingIt)
{
    sdl::ChannelPlayer player(port, kChannel);
    player.open(loader(soundA));
    player.play();
    // Drops the events of the first open and play, so that the list below shows only what the
    // second open does.
    events.clear();

    player.open(loader(soundB));

    EXPECT_EQ(events, (std::vector<std::string>{"halt 3", "free 1000"}));
    EXPECT_FALSE(port.isPlaying(kChannel));
}

TEST_F(ChannelPlayerTest, soundOpenedOverAStoppedOneStartsFromTheTop)
{
    sdl::ChannelPlayer player(port, kChannel);
    player.open(loader(soundA));
    player.play();
    port.advance(kChannel, kStep);
    player.stop();

    // The voice is paused at byte 100 here. Merely resuming it would go on with soundA from there,
    // so the play below has to start the new chunk.
    player.open(loader(soundB));
    player.play();

    const FakeMixerPort::Voice& v = port.voice(kChannel);
    EXPECT_EQ(v.chunk, &soundB);
    EXPECT_EQ(v.position, 0u);
    EXPECT_TRUE(v.playing);
    EXPECT_FALSE(v.paused);
}

TEST_F(ChannelPlayerTest, failedOpenLeavesTheChannelEmpty)
{
    sdl::ChannelPlayer player(port, kChannel);
    player.open(loader(soundA));
    player.play();
    events.clear();

    // The loader's error passes through open to the caller, and by then the old sound is already
    // halted and freed: a failed open does not fall back to it.
    EXPECT_THROW(player.open([]() -> sdl::ChunkPtr { throw ConsoleError("Cannot open sound file"); }),
                 ConsoleError);

    EXPECT_FALSE(player.holdsSound());
    EXPECT_EQ(events, (std::vector<std::string>{"halt 3", "free 1000"}));
    // Emptied again so that a single play, pause, resume or halt from the three calls below would
    // show. The fake does not note the isPlaying and isPaused queries.
    events.clear();
    player.play();
    player.stop();
    player.rewind();
    EXPECT_TRUE(events.empty()) << "an empty channel must leave the mixer alone";
    EXPECT_FALSE(port.isPlaying(kChannel));
}

TEST_F(ChannelPlayerTest, destroyingThePlayerSilencesAndFreesItsSound)
{
    {
        // The inner block ends the player's life before the check, while the event list and the
        // chunk live on in the fixture.
        sdl::ChannelPlayer player(port, kChannel);
        player.open(loader(soundA));
        player.play();
        events.clear();
    }
    EXPECT_EQ(events, (std::vector<std::string>{"halt 3", "free 1000"}));
}

TEST_F(ChannelPlayerTest, eachPlayerDrivesOnlyItsOwnMixerChannel)
{
    // Both players share one port, so only the channel number keeps them apart.
    sdl::ChannelPlayer first(port, 1);
    sdl::ChannelPlayer second(port, 2);
    first.open(loader(soundA));
    second.open(loader(soundB));
    first.play();
    second.play();

    first.stop();
    second.rewind();

    EXPECT_TRUE(port.voice(1).paused);
    // A stopped voice is paused, not halted: it still counts as playing, which is what lets a
    // later play resume it.
    EXPECT_TRUE(port.voice(1).playing);
    EXPECT_FALSE(port.voice(2).playing);
    // The halted voice keeps its chunk, which shows that the second player had started its own
    // sound there.
    EXPECT_EQ(port.voice(2).chunk, &soundB);
}

} // namespace
} // namespace mombaro::testing
