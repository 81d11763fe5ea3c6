// Start-up, activation, dragging, the cover, and one door for errors.
#include "fakes.h"

#include "display/screen_patterns.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace mombaro {
namespace {

using testing::ConsoleFixture;

class ConsoleShell : public ::testing::Test, protected ConsoleFixture {};

TEST_F(ConsoleShell, creationSetsTheIdleConsoleReadsBothScoresAndOpensTheSevenChannelsInOrder)
{
    // The scores must be in the store before create(), since that is when they are read.
    storeBestScores(120, 7);
    console.create();
    const GameState& s = console.state();
    EXPECT_FALSE(s.Aperto);
    EXPECT_FALSE(s.In_Gioco);
    EXPECT_FALSE(s.Comandi_Attivi);
    EXPECT_TRUE(s.Tasto_Bloccato);
    EXPECT_EQ(s.Modo, 3);
    EXPECT_EQ(s.HiscoreA, 120);
    EXPECT_EQ(s.HiscoreB, 7);
    // The whole call list is compared, so the order counts and an extra call, such as a play at
    // start-up, would fail the test.
    EXPECT_EQ(sound.calls,
              (std::vector<std::string>{
                  "MPlayer_Music1 open .\\SOUND\\START.WAV", "MPlayer_Music2 open .\\SOUND\\MISS.WAV",
                  "MPlayer_Beep open .\\SOUND\\BEEP.WAV", "MPlayer_Boop open .\\SOUND\\BOOP.WAV",
                  "MPlayer_Biip open .\\SOUND\\BIIP.WAV", "MPlayer_Bleep open .\\SOUND\\BLEEP.WAV",
                  "MPlayer_Step open .\\SOUND\\STEP.WAV"}));
    EXPECT_TRUE(observer.errors.empty());
    // Nothing is made visible: the cover is closed and the screen dark.
    EXPECT_TRUE(lit("Im_BaseTop"));
    EXPECT_FALSE(lit("Im_Gogo1"));
    // Each '-' stands for a digit place that shows no digit.
    EXPECT_EQ(digits(), "----");
}

TEST_F(ConsoleShell, aBestScoreThatIsNotTextIsReportedCountsAsZeroAndStartUpGoesOn)
{
    store.plantNonText("HiscoreA");
    store.plantText("HiscoreB", "55");
    console.create();
    // The unreadable score gives one message and a zero, and the read of HiscoreB still follows:
    // the error does not end the start-up.
    EXPECT_EQ(observer.errors, (std::vector<std::string>{"Invalid data type for 'HiscoreA'"}));
    EXPECT_EQ(console.state().HiscoreA, 0);
    EXPECT_EQ(console.state().HiscoreB, 55);
    EXPECT_EQ(sound.calls.size(), 7u);
}

TEST_F(ConsoleShell, bestScoresStoredUnderNamesInAnotherLetterCaseAreRead)
{
    // The two planted names differ from "HiscoreA" and "HiscoreB" in letter case alone, one all
    // lower and one all upper.
    store.plantText("hiscorea", "42");
    store.plantText("HISCOREB", "12");
    console.create();
    EXPECT_EQ(console.state().HiscoreA, 42);
    EXPECT_EQ(console.state().HiscoreB, 12);
    EXPECT_TRUE(observer.errors.empty());
}

TEST_F(ConsoleShell, aSoundThatCannotBeOpenedIsReportedOnceAndTheOtherChannelsStillOpen)
{
    sound.missing = {".\\SOUND\\BEEP.WAV"};
    console.create();
    EXPECT_EQ(observer.errors,
              (std::vector<std::string>{"Cannot open sound file '.\\SOUND\\BEEP.WAV': the file does not exist."}));
    // The failed open is logged as a call as well, so seven calls mean that every channel was
    // tried. Step is opened last, which makes it a good proof that the loop went on past Beep.
    EXPECT_EQ(sound.calls.size(), 7u);
    EXPECT_FALSE(console.sound().isOpen(Channel::Beep));
    EXPECT_TRUE(console.sound().isOpen(Channel::Step));
}

TEST_F(ConsoleShell, onlyTheFirstActivationBringsTheSplashWindow)
{
    console.create();
    console.activate();
    // The second activation must find Prima_Attivazione already cleared and so bring no further
    // splash.
    console.activate();
    EXPECT_EQ(observer.splashes, 1);
    EXPECT_FALSE(console.state().Prima_Attivazione);
}

TEST_F(ConsoleShell, aLeftDragMovesTheWindowVerticallyFirstThenHorizontally)
{
    console.create();
    console.mouseDown(10, 20, MouseButton::Left); // on the cover
    console.mouseMove(15, 27);
    // The pointer moved by (5, 7) from the grabbed point. The window starts at (-400, 0), so the
    // vertical step gives (-400, 7) and the horizontal one then (-395, 7); two separate moves are
    // expected, not one.
    EXPECT_EQ(observer.moves, (std::vector<std::pair<int, int>>{{-400, 7}, {-395, 7}}));
    // The grab point is not updated while dragging. If it followed the pointer, the next move
    // would be measured from the wrong place, because window coordinates shift along with the
    // window.
    EXPECT_EQ(console.state().Drag_X, 10);
    EXPECT_EQ(console.state().Drag_Y, 20);
    // The grabbed point stays under the pointer: the window has moved, so the
    // same screen point is now (10, 20) again in window coordinates.
    console.mouseMove(10, 20);
    EXPECT_EQ(observer.moves.size(), 2u);
}

// The window's place and the pointer wrap like every 32-bit integer of the
// console, whatever coordinates the pointer reports.
TEST_F(ConsoleShell, aDragAtTheLimitsOfThe32BitCoordinatesWraps)
{
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // Keeps the low 32 bits of a sum worked out in 64 bits, so the expected value is found without
    // signed overflow in the test itself.
    auto wrap = [](std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); };
    console.create();
    // The first four cases push the pointer to its limits. The last one leaves it at the press
    // point with the window at the limits, so the window must stay exactly where it is.
    struct Case {
        std::int32_t windowLeft, windowTop, moveX, moveY;
    } cases[] = {
        {-400, 0, kMin, kMax},
        {-400, 0, kMax, kMin},
        {kMax, kMax, kMax, kMax},
        {kMin, kMin, kMin, kMin},
        {kMax, kMin, 100, 120},
    };
    for (const Case& c : cases) {
        // Sets the window's place directly, since dragging it to the limits would depend on the
        // very arithmetic under test.
        arrange([&c](ConsoleState& s) {
            s.windowLeft = c.windowLeft;
            s.windowTop = c.windowTop;
        });
        observer.moves.clear();
        // Pressed on the screen's hot spot (48, 80): Drag_X = 52, Drag_Y = 40.
        console.mouseDown(100, 120, MouseButton::Left);
        console.mouseMove(c.moveX, c.moveY);
        console.mouseUp(c.moveX, c.moveY, MouseButton::Left);
        // Turns the pointer into the hot spot's own coordinates, wrapping once here and again when
        // the window's place is added. With window and pointer at kMax, x is 2147483599 and the
        // new left is 2147483647 + 2147483599 - 52 = 4294967194, which wraps to -102.
        const std::int32_t x = wrap(std::int64_t{c.moveX} - 48);
        const std::int32_t y = wrap(std::int64_t{c.moveY} - 80);
        EXPECT_EQ(console.windowTop(), wrap(std::int64_t{c.windowTop} + y - 40)) << c.moveX << "," << c.moveY;
        EXPECT_EQ(console.windowLeft(), wrap(std::int64_t{c.windowLeft} + x - 52)) << c.moveX << "," << c.moveY;
    }
}

TEST_F(ConsoleShell, dragsWorkOnEverySurfaceButNeverFromAButtonOrWithTheRightButton)
{
    console.create();
    // One point for each kind of surface, with whether a drag begun there may move the window. The
    // rows that expect no move are as important as the others: a press on Time or OPEN belongs to
    // the button.
    struct Case {
        int x, y;
        MouseButton button;
        bool moves;
    } cases[] = {
        {100, 120, MouseButton::Left, true},  // the screen's hot spot, over the cover
        {280, 545, MouseButton::Left, true},  // the ALARM hole
        {90, 415, MouseButton::Left, true},   // over the LEFT button
        {5, 570, MouseButton::Left, true},    // the case
        {300, 506, MouseButton::Left, false}, // the Time button
        {160, 290, MouseButton::Left, false}, // the OPEN tab
        {5, 570, MouseButton::Right, false},  // right press records, never moves
    };
    for (const Case& c : cases) {
        observer.moves.clear();
        console.mouseDown(c.x, c.y, c.button);
        console.mouseMove(c.x + 3, c.y + 4);
        // The release ends the drag, so the next case's pointer moves cannot carry this one on.
        console.mouseUp(c.x + 3, c.y + 4, c.button);
        // Only whether the window moved is compared; the distances are checked in the drag tests
        // above.
        EXPECT_EQ(!observer.moves.empty(), c.moves) << c.x << "," << c.y;
        // Undo the move so every case starts from the same place.
        arrange([](ConsoleState& s) {
            s.windowLeft = -400;
            s.windowTop = 0;
        });
    }
}

TEST_F(ConsoleShell, openingTheCoverLightsEverySegmentOnce)
{
    startAndOpen();
    EXPECT_TRUE(console.state().Aperto);
    EXPECT_FALSE(lit("Im_BaseTop"));
    EXPECT_FALSE(lit("Puls_Open"));
    EXPECT_TRUE(lit("Im_Gogo4_GdxS"));
    EXPECT_TRUE(lit("Im_AnanD7"));
    EXPECT_FALSE(lit("Im_TimePM"));
    // With the cover just opened the digits read 12:00, yet the PM mark stays dark, unlike while
    // Time is held.
    EXPECT_EQ(digits(), "1200");
    // A second click on the tab's place reaches the screen hot spot and the
    // case, and changes nothing.
    std::vector<Rect> changed;
    // Empties the list of areas changed by opening. The call after the click must then return
    // nothing, which shows that the click redrew nothing.
    console.takeChangedAreas(changed);
    clickAt("Puls_Open");
    console.takeChangedAreas(changed);
    EXPECT_TRUE(changed.empty());
}

TEST_F(ConsoleShell, anErrorEndsOnlyItsHandlerAndBecomesAMessageWithAFullStop)
{
    console.create();
    bool after = false;
    // The exception must not leave dispatch(): the second handler below runs only because the
    // first error was caught and turned into a message.
    testing::ConsoleProbe::dispatch(console, [&] {
        throw ConsoleError("Failed to set data for 'HiScoreA'");
        after = true; // never reached
    });
    testing::ConsoleProbe::dispatch(console, [] { throw ConsoleError("No MCI device open"); });
    EXPECT_FALSE(after);
    // The first message ends in a quote mark and stays as it is; the second ends in a letter and
    // gains the full stop.
    EXPECT_EQ(observer.errors, (std::vector<std::string>{"Failed to set data for 'HiScoreA'", "No MCI device open."}));
}

TEST_F(ConsoleShell, stopOperationsStopEveryTimerAndSoundAndLeaveTheGame)
{
    startAndOpen();
    // Sets up a game with two timers running, so there is something to stop and something in the
    // game state that could be harmed.
    arrange([](ConsoleState& s) {
        testing::startTimer(s, TimerId::Clock);
        testing::startTimer(s, TimerId::Braccio3);
        s.game.In_Gioco = true;
        s.game.Comandi_Attivi = true;
        s.game.Modo = 1;
    });
    // Makes sure a timer is really due beforehand; otherwise the later check that none is due
    // would prove nothing.
    ASSERT_TRUE(console.nextDue());
    // Drops the opening calls so that the list below holds just the stops. Their order differs
    // from the order in which the channels were opened.
    sound.calls.clear();
    const GameState before = console.state();
    testing::ConsoleProbe::Blocca_Timers_Musiche(console);
    // Stopping timers and sounds alone leaves the game state untouched. Blocca_Tutto below goes
    // further: it also ends the game, locks the controls and sets Modo to 3.
    EXPECT_EQ(console.state(), before);
    EXPECT_FALSE(console.nextDue());
    EXPECT_EQ(sound.calls, (std::vector<std::string>{"MPlayer_Music1 stop", "MPlayer_Music2 stop",
                                                     "MPlayer_Step stop", "MPlayer_Beep stop",
                                                     "MPlayer_Biip stop", "MPlayer_Bleep stop",
                                                     "MPlayer_Boop stop"}));
    testing::ConsoleProbe::Blocca_Tutto(console);
    EXPECT_EQ(console.state().Modo, 3);
    EXPECT_FALSE(console.state().In_Gioco);
    EXPECT_FALSE(console.state().Comandi_Attivi);
}

TEST_F(ConsoleShell, mostraAnanShowsEachColumnAtItsRow)
{
    startAndOpen();
    // Opening lit every segment, so the screen is first replaced by a cleared one; without this,
    // rows left over from opening would look like a result of Mostra_Anan.
    arrange([](ConsoleState& s) {
        Screen cleared;
        Pulisci_Schermo(cleared, testing::tables());
        s.screen = cleared.state();
        // Entries 1 to 3 are the rows for the S, C and D columns; entry 0 belongs to no column.
        // The heights 3, 3 and 1 must light S3, C3 and D1 and no other pineapple.
        s.game.Altezza_Anan = {0, 3, 3, 1};
    });
    testing::ConsoleProbe::Mostra_Anan(console);
    for (const Element& e : catalogue()) {
        const bool pineapple = e.name.substr(0, 7) == "Im_Anan";
        if (pineapple) {
            EXPECT_EQ(lit(e.name), e.name == "Im_AnanS3" || e.name == "Im_AnanC3" || e.name == "Im_AnanD1")
                << e.name;
        }
    }
}

TEST_F(ConsoleShell, theMenusShortcutKeysGoToTheMenuAndOnlyTheirKeyUpsToTheConsole)
{
    startAndOpen();
    // In play, with the key lock set: any key-up that reaches the console frees it.
    arrange([](ConsoleState& s) {
        s.game.In_Gioco = true;
        s.game.Comandi_Attivi = true;
        s.game.Tasto_Bloccato = true;
    });
    const ConsoleState before = console.snapshot();
    observer.events.clear();
    // F1 to F4 and then Escape, as Windows virtual-key codes, each giving its menu choice in the
    // same order.
    for (int key : {112, 113, 114, 115, 27})
        console.keyDown(key);
    EXPECT_EQ(observer.events, (std::vector<std::string>{"choose about", "choose readme", "choose whatsnew",
                                                         "choose manual", "choose exit"}));
    // The whole snapshot is compared, so the key-downs must not touch the game, its timers or the
    // key lock; the lock is still set when the key-up arrives.
    EXPECT_EQ(console.snapshot(), before);
    console.keyUp(27);
    EXPECT_FALSE(console.state().Tasto_Bloccato);
    // The key-up freed the lock but made no second menu choice, so there are still five events.
    EXPECT_EQ(observer.events.size(), 5u);
}

} // namespace
} // namespace mombaro
