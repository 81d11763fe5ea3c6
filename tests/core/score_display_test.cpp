// Numbers on the screen, the cap at 999, and the chance time that 300 starts.
#include "fakes.h"

#include <gtest/gtest.h>

namespace mombaro {
namespace {

// Each test begins with a console that has been started and opened, and reaches Trasforma_Score
// through the probe.
class ScoreDisplay : public ::testing::Test, protected testing::ConsoleFixture {
protected:
    void SetUp() override { startAndOpen(); }
};

TEST_F(ScoreDisplay, valuesAboveNineHundredNinetyNineAreCutInTheCallersVariable)
{
    for (std::int32_t value : {1000, 1001, 123456}) {
        // The call takes its argument by reference and writes the capped value back, so the
        // variable is checked as well as the screen.
        std::int32_t score = value;
        testing::ConsoleProbe::Trasforma_Score(console, score);
        EXPECT_EQ(score, 999);
        EXPECT_EQ(digits(), "-999");
    }
}

TEST_F(ScoreDisplay, leavesTheColonAndTheMarksAsTheyWere)
{
    // The full screen lights the colon, AM and every mark.
    std::int32_t score = 42;
    testing::ConsoleProbe::Trasforma_Score(console, score);
    EXPECT_EQ(digits(), "-042");
    for (const char* kept : {"Im_TimePP", "Im_TimeAM", "Im_Miss1", "Im_GameA"})
        EXPECT_TRUE(lit(kept)) << kept;
}

TEST_F(ScoreDisplay, aBestScoreOfThreeHundredNeverStartsChanceTime)
{
    // No game is set up here, which is what separates this 300 from the ones below: the number is
    // shown, but neither the flag nor the timer changes.
    std::int32_t best = 300;
    testing::ConsoleProbe::Trasforma_Score(console, best);
    EXPECT_EQ(digits(), "-300");
    EXPECT_FALSE(console.state().Chance);
    EXPECT_FALSE(console.timer(TimerId::Lampeggio).enabled());
}

TEST_F(ScoreDisplay, threeHundredInAGameWithoutAMissStartsChanceTimeWithDoublePoints)
{
    // Vite at 3 stands for no miss, the condition for Punti_Presa going from 1 to 2. The Gioco
    // timer has to be running, or switching it off would be no change and its event would be
    // absent.
    arrange([](ConsoleState& state) {
        state.game.In_Gioco = true;
        state.game.Comandi_Attivi = true;
        state.game.Vite = 3;
        state.game.Punti_Presa = 1;
        testing::startTimer(state, TimerId::Gioco);
    });
    const GameState& s = console.state();
    // Both logs are emptied after the setup, so the exact comparisons below hold only what the
    // call itself caused.
    sound.calls.clear();
    observer.events.clear();
    std::int32_t score = 300;
    testing::ConsoleProbe::Trasforma_Score(console, score);
    EXPECT_TRUE(s.Chance);
    EXPECT_FALSE(s.Comandi_Attivi);
    EXPECT_EQ(s.Punti_Presa, 2);
    EXPECT_EQ(s.Vite, 3);
    // The order matters: the interval is set while Lampeggio is still off, so enabling it then
    // starts one full period of 3800.
    EXPECT_EQ(observer.events, (std::vector<std::string>{"Timer_Gioco off", "Timer_Lampeggio interval 3800",
                                                         "Timer_Lampeggio on"}));
    // The four short-effect channels are stopped before the tune is opened and played on Music2.
    EXPECT_EQ(sound.calls, (std::vector<std::string>{"MPlayer_Step stop", "MPlayer_Beep stop",
                                                     "MPlayer_Boop stop", "MPlayer_Bleep stop",
                                                     "MPlayer_Music2 open .\\SOUND\\CHANCE.WAV",
                                                     "MPlayer_Music2 play"}));
}

TEST_F(ScoreDisplay, chanceTimeAfterAMissForgivesItButKeepsSinglePoints)
{
    // One miss has been made. Vite returns from 2 to 3, yet Punti_Presa stays 1, so the doubling
    // must be decided from the value before it is restored.
    arrange([](ConsoleState& state) {
        state.game.In_Gioco = true;
        state.game.Vite = 2;
        state.game.Punti_Presa = 1;
    });
    const GameState& s = console.state();
    std::int32_t score = 300;
    testing::ConsoleProbe::Trasforma_Score(console, score);
    EXPECT_EQ(s.Punti_Presa, 1);
    EXPECT_EQ(s.Vite, 3);
    // The opening screen had every mark lit, so the call has to hide the first two and leave the
    // third alone.
    EXPECT_FALSE(lit("Im_Miss1"));
    EXPECT_FALSE(lit("Im_Miss2"));
    EXPECT_TRUE(lit("Im_Miss3"));
}

} // namespace
} // namespace mombaro
