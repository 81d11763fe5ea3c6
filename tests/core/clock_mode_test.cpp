// The Time button: the alarm time while held, the time of day after release.
#include "fakes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace mombaro {
namespace {

// Presses and releases the Time button five pixels inside its catalogue place, so the tests follow
// the button if it moves.
class ClockMode : public ::testing::Test, protected testing::ConsoleFixture {
protected:
    const Rect& time_ = element(elementId("Puls_Time")).place;
    void press(MouseButton b = MouseButton::Left) { console.mouseDown(time_.left + 5, time_.top + 5, b); }
    void release(MouseButton b = MouseButton::Left) { console.mouseUp(time_.left + 5, time_.top + 5, b); }
    // Searches the log of changes for a "-name" entry. This also catches a segment that was hidden
    // and shown again, which lit() would miss because it sees only the final state.
    bool wentDark(std::string_view name) const
    {
        const auto& log = observer.shownAndHidden;
        return std::find(log.begin(), log.end(), "-" + std::string(name)) != log.end();
    }
};

TEST_F(ClockMode, holdingTimeShowsTwelvePmOnTheSceneryAndNothingAdvances)
{
    startAndOpen();
    // Half past nine differs from the expected 12:00, so the test would notice if the local time
    // were shown during the hold.
    clock.local = {9, 30, 0, 0};
    press();
    EXPECT_FALSE(lit("Puls_Time"));
    EXPECT_EQ(digits(), "1200");
    EXPECT_TRUE(lit("Im_TimePM"));
    EXPECT_FALSE(lit("Im_TimeAM"));
    EXPECT_TRUE(lit("Im_TimePP"));
    EXPECT_TRUE(lit("Im_Sbarra10"));
    EXPECT_FALSE(lit("Im_Gogo1"));
    EXPECT_FALSE(lit("Im_GameA"));
    EXPECT_FALSE(lit("Im_Bell1"));
    EXPECT_EQ(console.state().Modo, 3);
    // Five seconds pass with the button still down; a running clock refresh would have replaced
    // the digits by now.
    console.runUntil(console.now() + 5000);
    EXPECT_EQ(digits(), "1200");
}

TEST_F(ClockMode, releasingShowsTheLocalTimeAtOnceThenEverySecond)
{
    startAndOpen();
    clock.local = {21, 5, 0, 0};
    press();
    // Moves the console's time to 100 before the release, so the first refresh is due at 101 and
    // the next ones at 1101 and 2101.
    console.runUntil(100);
    release();
    EXPECT_TRUE(lit("Puls_Time"));
    EXPECT_EQ(console.state().Modo, 0);
    console.runUntil(101);
    // 21:05 becomes 9:05 PM, and the dark leading digit place reads as '-'.
    EXPECT_EQ(digits(), "-905");
    EXPECT_TRUE(lit("Im_TimePM"));
    EXPECT_FALSE(lit("Im_TimeAM"));
    EXPECT_EQ(console.timer(TimerId::Clock).interval(), 1000);
    clock.local = {21, 6, 0, 0};
    console.runUntil(1100);
    EXPECT_EQ(digits(), "-905"); // the refresh is not tied to the minute
    console.runUntil(1101);
    EXPECT_EQ(digits(), "-906");
    // Midnight is hour 0 and must show as 12 with the AM mark, not as 0.
    clock.local = {0, 0, 0, 0};
    console.runUntil(2101);
    EXPECT_EQ(digits(), "1200");
    EXPECT_TRUE(lit("Im_TimeAM"));
    EXPECT_TRUE(lit("Im_TimePP")); // the colon never blinks
}

TEST_F(ClockMode, pressingTimeAgainWhileTheClockRunsDoesNotClearTheScreen)
{
    startAndOpen();
    press();
    release();
    // Lets the first refresh run, so the second press meets a clock that is already showing the
    // time.
    console.runUntil(10);
    // Drops the entries from opening and from the first press, which does clear the screen;
    // wentDark() then judges the second press alone.
    observer.shownAndHidden.clear();
    press();
    EXPECT_FALSE(wentDark("Im_Scaletta1"));
    EXPECT_FALSE(wentDark("Im_TimePP"));
    EXPECT_EQ(digits(), "1200");
    // The press must stop the refresh, or the next tick would overwrite the 12:00 being held.
    EXPECT_FALSE(console.timer(TimerId::Clock).enabled());
}

TEST_F(ClockMode, enteringTheClockFromTheFullScreenClearsEverythingButTheScenery)
{
    startAndOpen();
    press();
    // The cover's opening lit all the segments, so these samples from different groups were on
    // before the press.
    for (const char* gone : {"Im_Gogo2", "Im_AnanC3", "Im_FiammaD4", "Im_Miss1", "Im_GameB", "Im_Pelzo2"})
        EXPECT_FALSE(lit(gone)) << gone;
}

TEST_F(ClockMode, anotherButtonShowsTheTimeButLeavesThePicture)
{
    startAndOpen();
    clock.local = {13, 5, 0, 0};
    // With the right button the digits change to 12:00, but the button's picture stays lit and
    // does not look pressed.
    press(MouseButton::Right);
    EXPECT_TRUE(lit("Puls_Time"));
    EXPECT_EQ(digits(), "1200");
    release(MouseButton::Right);
    // The right release also opens the menu, after the release handler.
    ASSERT_GE(observer.events.size(), 2u);
    // The size check above keeps this index from running below zero. The last two events show that
    // the clock is started before the menu opens.
    EXPECT_EQ(observer.events[observer.events.size() - 2], "Timer_Clock on");
    EXPECT_EQ(observer.events.back(), "menu");
    console.runUntil(console.now() + 1);
    EXPECT_TRUE(lit("Puls_Time"));
    EXPECT_EQ(digits(), "-105");
}

TEST_F(ClockMode, timeOnlyMovesItsPictureWhileTheCoverIsClosedOrAGameRuns)
{
    for (bool coverOpen : {false, true}) {
        // A fresh console for each pass keeps the opened cover and the running game of the second
        // pass away from the first.
        testing::ConsoleFixture f;
        f.console.create();
        if (coverOpen) {
            f.clickAt("Puls_Open");
            f.arrange([](ConsoleState& s) {
                s.game.In_Gioco = true;
                testing::startTimer(s, TimerId::Gioco);
            });
        }
        std::vector<Rect> dirty;
        // Empties the list of changes made by creating and opening, so the later call returns just
        // what the press and release caused.
        f.console.takeChangedAreas(dirty);
        const GameState before = f.console.state();
        f.console.mouseDown(time_.left + 5, time_.top + 5, MouseButton::Left);
        EXPECT_FALSE(f.lit("Puls_Time"));
        f.console.mouseUp(time_.left + 5, time_.top + 5, MouseButton::Left);
        EXPECT_EQ(f.console.state(), before);
        EXPECT_FALSE(f.console.timer(TimerId::Clock).enabled());
        // The game timer runs in the second pass alone, and the Time button must neither stop nor
        // start it.
        EXPECT_EQ(f.console.timer(TimerId::Gioco).enabled(), coverOpen);
        f.console.takeChangedAreas(dirty);
        for (const Rect& r : dirty)
            EXPECT_EQ(r, time_) << "only the button's picture may change";
    }
}

TEST_F(ClockMode, pressingTimeStopsTheBlinkingAfterAGame)
{
    startAndOpen();
    // Modo 1 with the blink timer on, but In_Gioco not set: the game is over, so Time is not held
    // back as it is during play.
    arrange([](ConsoleState& s) {
        s.game.Modo = 1;
        testing::startTimer(s, TimerId::Lampeggio);
    });
    press();
    EXPECT_FALSE(console.timer(TimerId::Lampeggio).enabled());
}

} // namespace
} // namespace mombaro
