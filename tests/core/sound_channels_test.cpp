/*
 * Checks how sound channels pass load, play, stop and rewind on to a recording backend, and what
 * happens when a file cannot be opened. A failure goes to a report callback once and leaves the
 * channel silent until a later load succeeds. An optional observer sees calls even when the
 * backend is not asked to play. The last test repeats the failure inside a full console, where the
 * game step must still complete.
 */
#include "fakes.h"
#include "sound/sound_channels.h"

#include <gtest/gtest.h>

namespace mombaro {
namespace {

class SoundChannelsTest : public ::testing::Test {
protected:
    testing::RecordingSound backend_;
    std::vector<std::string> reports_;
    // Declared last because it uses the other two members: they are constructed before it and
    // destroyed after it.
    SoundChannels channels_{backend_, [this](const std::string& text) { reports_.push_back(text); }};
};

TEST_F(SoundChannelsTest, loadSetsTheFileNameAndOpensIt)
{
    channels_.load(Channel::Music2, ".\\SOUND\\OVER.WAV");
    channels_.Play(Channel::Music2);
    EXPECT_EQ(backend_.calls, (std::vector<std::string>{"MPlayer_Music2 open .\\SOUND\\OVER.WAV",
                                                        "MPlayer_Music2 play"}));
    EXPECT_EQ(channels_.fileName(Channel::Music2), ".\\SOUND\\OVER.WAV");
    EXPECT_TRUE(reports_.empty());
}

TEST_F(SoundChannelsTest, aChannelThatFailedToOpenStaysSilentAndIsReportedOnce)
{
    backend_.missing = {".\\SOUND\\MISS3.WAV"};
    // Three rounds load the same missing file, yet one report is expected, so a tune retried on
    // every tick does not flood the log.
    for (int tick = 0; tick < 3; ++tick) {
        channels_.load(Channel::Music2, ".\\SOUND\\MISS3.WAV");
        channels_.Play(Channel::Music2);
        channels_.Stop(Channel::Music2);
    }
    EXPECT_EQ(reports_, (std::vector<std::string>{"Cannot open sound file '.\\SOUND\\MISS3.WAV': the file does not exist"}));
    // Only play calls are ruled out here; the recorded list may hold other calls.
    for (const std::string& call : backend_.calls)
        EXPECT_EQ(call.find(" play"), std::string::npos) << "a closed channel was played";
    // A later file that opens makes the channel sound again.
    channels_.load(Channel::Music2, ".\\SOUND\\MISS.WAV");
    channels_.Play(Channel::Music2);
    EXPECT_EQ(backend_.calls.back(), "MPlayer_Music2 play");
}

TEST_F(SoundChannelsTest, aChannelNeverOpenedSaysSoOnce)
{
    channels_.Play(Channel::Step);
    channels_.Rewind(Channel::Step);
    // A second channel is used to show that the message is given once for all channels together,
    // not once for each.
    channels_.Play(Channel::Beep);
    EXPECT_EQ(reports_, (std::vector<std::string>{"No MCI device open"}));
    EXPECT_TRUE(backend_.calls.empty());
}

TEST_F(SoundChannelsTest, everyCallIsSeenByTheObserverEvenOnAClosedChannel)
{
    std::vector<std::string> seen;
    channels_.setCallObserver([&](Channel, SoundCall call, std::string_view file) {
        seen.push_back(std::to_string(static_cast<int>(call)) + ":" + std::string(file));
    });
    backend_.missing = {"x"};
    channels_.load(Channel::Beep, "x");
    channels_.Play(Channel::Beep);
    // The numbers are the enum values of the calls, 0 for load and 1 for Play. Play reports the
    // file name set by the failed load, so the name is kept although the channel stayed closed.
    EXPECT_EQ(seen, (std::vector<std::string>{"0:x", "1:x"}));
}

TEST(ConsoleSound, aSoundThatFailsDoesNotEndTheHandler)
{
    testing::ConsoleFixture f;
    // Only the chance tune is missing, so the single error expected at the end must come from the
    // step under test.
    f.sound.missing = {".\\SOUND\\CHANCE.WAV"};
    f.startAndOpen();
    f.arrange([](ConsoleState& s) {
        s.game.In_Gioco = true;
        s.game.Vite = 2;
    });
    std::int32_t score = 300;
    testing::ConsoleProbe::Trasforma_Score(f.console, score);
    // Every change of the step is made although its tune is missing.
    EXPECT_TRUE(f.console.state().Chance);
    // The miss is forgiven and the timer armed with 3800 just as when the tune plays. If the
    // failure left the handler early, chance time could begin without the timer.
    EXPECT_EQ(f.console.state().Vite, 3);
    EXPECT_TRUE(f.console.timer(TimerId::Lampeggio).enabled());
    EXPECT_EQ(f.console.timer(TimerId::Lampeggio).interval(), 3800);
    EXPECT_EQ(f.observer.errors.size(), 1u);
}

} // namespace
} // namespace mombaro
