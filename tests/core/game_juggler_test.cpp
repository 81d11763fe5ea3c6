// The juggler: one position per arrow press, the catch at his hands by key and
// by tick, the arm thrown up for 80 ms, the legs' rhythm, the speed levels and
// the start of chance time at 300 points.
#include "fakes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mombaro {
namespace {

using testing::GameFixture;
using testing::barrelName;
using testing::jugglerName;
using testing::pineappleName;
using testing::timeOfDayWhere;

// Sounds of a catch made by a key press, in order. A catch made by the game tick ends with Bleep
// instead of Biip, so comparing against this whole list also proves which path made the catch.
const std::vector<std::string> kKeyCatch = {"MPlayer_Step stop", "MPlayer_Beep stop", "MPlayer_Boop stop",
                                            "MPlayer_Biip play"};

// The pineapple column each position serves.
int served(int position) { return position == 1 ? 1 : position == 4 ? 3 : 2; }

// Relies on the arm timers being consecutive in TimerId: position 3 gives Braccio1 + 2, which the
// tests below also name Braccio3. Positions run from 1 to 4; position 0, the value before the
// first game, would yield an id that is no arm's.
TimerId armTimer(int position) { return static_cast<TimerId>(static_cast<int>(TimerId::Braccio1) + position - 1); }

// A time of day whose catch draw sends the pineapple to row `row` (1 or 2).
TimeOfDay throwTo(int row)
{
    // drawBelow(seed, 2) yields 0 or 1, so adding 1 gives row 1 or 2. Assign the result to
    // clock.utc before the catch happens, because the draw is seeded from the time of day.
    return timeOfDayWhere([row](std::uint32_t seed) { return drawBelow(seed, 2) + 1 == row; });
}

// Play has begun (2925 ms after the release), the juggler stands at position 2
// and the first game tick comes at 3200 ms.
class Juggler : public ::testing::Test, protected GameFixture {
protected:
    // Tests that need a clean game per case build their own GameFixture f in the loop, so that
    // score, lock and timers do not leak from one case to the next. They then work on f and leave
    // this inherited game alone.
    void SetUp() override { startGame(); }

    // A press that cannot move him: the catch test alone.
    void catchTestByKey(int key = kVkRight)
    {
        // With the lock set, keyDown treats the press as the repeat of a held arrow: no step and
        // no step sounds. The lock stays set afterwards, so a test that wants to move him next
        // must call keyUp first.
        arrange([&](ConsoleState& s) { s.game.Tasto_Bloccato = true; });
        console.keyDown(key);
    }
    bool armTimerOn(int position) const { return console.timer(armTimer(position)).enabled(); }
};

// One step between neighbouring positions, with the key that causes it.
struct Move {
    int from;
    int key;
    int to;
    bool armUpWaitsThere; // the new position's arm is up and its timer running
};

// GoogleTest finds this through the argument's namespace and uses it to name the failing case, so
// it has to stay in the same namespace as Move.
void PrintTo(const Move& m, std::ostream* os)
{
    *os << "from " << m.from << (m.key == kVkLeft ? " left" : " right") << " to " << m.to
        << (m.armUpWaitsThere ? ", the arm up there" : "");
}

class Moves : public Juggler, public ::testing::WithParamInterface<Move> {};

// Starts from an untidy position, with arm up, arm timer running and legs swapped, because each of
// these is handled differently by a move: the arm is dropped, its timer stopped, and the leg pose
// carried over to the new position.
TEST_P(Moves, oneArrowPressMovesOnePositionArmDownWithTheLegsInTheirRhythm)
{
    const Move m = GetParam();
    placeJuggler(m.from);
    // Arm up from a catch, left leg up and right leg down.
    setLit(jugglerName(m.from, "_BrG"), false);
    setLit(jugglerName(m.from, "_BrS"), true);
    setLit(jugglerName(m.from, "_GsxG"), false);
    setLit(jugglerName(m.from, "_GsxS"), true);
    setLit(jugglerName(m.from, "_GdxS"), false);
    setLit(jugglerName(m.from, "_GdxG"), true);
    // The old position's timer must really be running, or the later check that the move stops it
    // would pass without testing anything.
    arrange([&](ConsoleState& s) { testing::startTimer(s, armTimer(m.from)); });
    // Covers an arm left raised at the destination. The move neither hides it nor stops its timer,
    // so both arm pictures of the new position end up lit together.
    if (m.armUpWaitsThere) {
        setLit(jugglerName(m.to, "_BrS"), true);
        arrange([&](ConsoleState& s) { testing::startTimer(s, armTimer(m.to)); });
    }
    const std::size_t mark = sound.calls.size();

    console.keyDown(m.key);

    // The complete set of lit juggler pictures, so anything left on at the old position fails the
    // comparison. The legs keep the pose set above, left up and right down, under the new
    // position's names.
    std::set<std::string> expected = {jugglerName(m.to, ""), barrelName(m.to), jugglerName(m.to, "_BrG"),
                                      jugglerName(m.to, "_GsxS"), jugglerName(m.to, "_GdxG")};
    if (m.armUpWaitsThere)
        expected.insert(jugglerName(m.to, "_BrS"));
    EXPECT_EQ(litJuggler(), expected);
    EXPECT_EQ(console.state().Posizione, m.to);
    EXPECT_TRUE(console.state().Tasto_Bloccato);
    EXPECT_FALSE(armTimerOn(m.from)) << "the arm timer of the position left stops";
    EXPECT_EQ(armTimerOn(m.to), m.armUpWaitsThere);
    // Just the four sounds of the step: no pineapple is at the hands' row, so the catch test that
    // follows the move adds none and the score stays 0.
    EXPECT_EQ(soundsSince(mark), (std::vector<std::string>{"MPlayer_Beep stop", "MPlayer_Bleep stop",
                                                           "MPlayer_Boop stop", "MPlayer_Step play"}));
    EXPECT_EQ(lit("Puls_Sx"), m.key == kVkLeft);
    EXPECT_EQ(lit("Puls_Dx"), m.key == kVkRight);
    EXPECT_EQ(console.state().Score, 0);
}

// All six steps between neighbours. The raised arm at the destination is tried in both directions
// between 2 and 3, the two positions that serve the same column.
INSTANTIATE_TEST_SUITE_P(EveryStep, Moves,
                         ::testing::Values(Move{1, kVkRight, 2, false}, Move{2, kVkRight, 3, true},
                                           Move{3, kVkRight, 4, false}, Move{4, kVkLeft, 3, false},
                                           Move{3, kVkLeft, 2, true}, Move{2, kVkLeft, 1, false}));

TEST_F(Juggler, pressingTowardTheEdgeAtTheEndMovesNothingAndPlaysNothingButStillTestsTheCatch)
{
    struct Edge {
        int position;
        int key;
        bool pineappleAtHands;
    };
    // Both edges, first with empty hands and then with a pineapple to catch. The empty cases show
    // that the press is silent, the others that the catch test runs although no step was made.
    for (const Edge e : {Edge{1, kVkLeft, false}, Edge{4, kVkRight, false}, Edge{1, kVkLeft, true},
                         Edge{4, kVkRight, true}}) {
        GameFixture f;
        f.startGame();
        f.placeJuggler(e.position);
        // Position 1 serves column 1 and position 4 serves column 3, so the pineapple has to be
        // put in the column of the edge being tried.
        if (e.pineappleAtHands)
            f.putPineapple(served(e.position), 5, 6);
        const std::set<std::string> before = f.litJuggler();
        const std::size_t mark = f.sound.calls.size();
        f.console.keyDown(e.key);
        EXPECT_EQ(f.console.state().Posizione, e.position);
        EXPECT_EQ(f.litJuggler(), before);
        // A press that moves nothing does not set the lock either; only the steps in these tests
        // leave it set.
        EXPECT_FALSE(f.console.state().Tasto_Bloccato);
        EXPECT_TRUE(f.lit(e.key == kVkLeft ? "Puls_Sx" : "Puls_Dx"));
        // A catch at the edge gives the four catch sounds alone, without the four of a step in
        // front of them.
        EXPECT_EQ(f.soundsSince(mark), e.pineappleAtHands ? kKeyCatch : std::vector<std::string>{})
            << e.position;
        EXPECT_EQ(f.console.state().Score, e.pineappleAtHands ? 1 : 0);
        EXPECT_EQ(f.console.timer(armTimer(e.position)).enabled(), e.pineappleAtHands);
    }
}

// Three presses without a release go from 2 to 3 and no further; without the lock the second one
// would already reach 4. The release then frees the next press to make that step.
TEST_F(Juggler, aHeldKeyMovesOnceItsRepeatsOnlyShowThePictureAndTestTheCatch)
{
    const std::size_t mark = sound.calls.size();
    console.keyDown(kVkRight);
    console.keyDown(kVkRight);
    console.keyDown(kVkRight);
    EXPECT_EQ(console.state().Posizione, 3);
    EXPECT_EQ(soundsSince(mark), (std::vector<std::string>{"MPlayer_Beep stop", "MPlayer_Bleep stop",
                                                           "MPlayer_Boop stop", "MPlayer_Step play"}));
    EXPECT_TRUE(lit("Puls_Dx"));
    // A repeat catches the centre pineapple that is at his hands.
    putPineapple(2, 5, 6);
    // A new mark keeps the step's sounds out of the comparison, which must find nothing but the
    // catch.
    const std::size_t beforeRepeat = sound.calls.size();
    console.keyDown(kVkRight);
    EXPECT_EQ(console.state().Posizione, 3);
    EXPECT_EQ(soundsSince(beforeRepeat), kKeyCatch);
    EXPECT_EQ(console.state().Score, 1);
    EXPECT_TRUE(armTimerOn(3));

    console.keyUp(kVkRight);
    EXPECT_FALSE(lit("Puls_Dx"));
    EXPECT_FALSE(console.state().Tasto_Bloccato);
    console.keyDown(kVkRight);
    EXPECT_EQ(console.state().Posizione, 4);
}

// The left press moves him from 2 to 1 and sets the lock, so the right press cannot move him back.
// Releasing any of the listed keys, even one that is not an arrow, clears the lock and hides both
// pictures, and the next right press goes from 1 to 2.
TEST_F(Juggler, theReleaseOfAnyKeyWhileTheKeysAreActiveUnlocksTheHeldArrow)
{
    for (int released : {kVkRight, kVkLeft, 65 /* A */, 16 /* Shift */}) {
        GameFixture f;
        f.startGame();
        f.console.keyDown(kVkLeft);
        f.console.keyDown(kVkRight); // both pictures shown; the right press is locked
        ASSERT_EQ(f.console.state().Posizione, 1);
        f.console.keyUp(released);
        EXPECT_FALSE(f.console.state().Tasto_Bloccato) << released;
        EXPECT_FALSE(f.lit("Puls_Sx")) << released;
        EXPECT_FALSE(f.lit("Puls_Dx")) << released;
        f.console.keyDown(kVkRight); // the next repeat of the held arrow
        EXPECT_EQ(f.console.state().Posizione, 2) << released;
    }
}

TEST_F(Juggler, beforeTheFirstGameAnArrowOnlyShowsItsPicture)
{
    // The inherited game has already begun, so this test needs a console that is opened but has no
    // game started.
    GameFixture f;
    f.startAndOpen();
    const GameState before = f.console.state();
    ASSERT_EQ(before.Posizione, 0);
    const std::size_t mark = f.sound.calls.size();
    f.console.keyDown(kVkRight);
    EXPECT_TRUE(f.lit("Puls_Dx"));
    f.console.keyUp(kVkRight);
    f.console.keyDown(kVkLeft);
    EXPECT_TRUE(f.lit("Puls_Sx"));
    f.console.keyUp(kVkLeft);
    // The whole game state is compared after both releases, so a lock left set, a changed position
    // or a point scored would all show up here.
    EXPECT_EQ(f.console.state(), before);
    EXPECT_TRUE(f.soundsSince(mark).empty());
    EXPECT_TRUE(f.observer.errors.empty());
    // No timer may be waiting either: an arrow must not start an arm when there is no juggler
    // position.
    EXPECT_FALSE(f.console.nextDue().has_value());
}

TEST_F(Juggler, otherKeysDoNothingAtAll)
{
    // With a pineapple at his hands, any key that wrongly reached the catch test would change the
    // score and play sounds.
    putPineapple(2, 5, 6);
    const GameState before = console.state();
    const std::size_t mark = sound.calls.size();
    for (int key : {38, 40, 32, 65, 13}) {
        console.keyDown(key);
        EXPECT_FALSE(lit("Puls_Sx"));
        EXPECT_FALSE(lit("Puls_Dx"));
    }
    EXPECT_EQ(console.state(), before);
    EXPECT_TRUE(soundsSince(mark).empty());
}

// The lock survives a release made while the keys are inactive, although the picture of the key
// goes dark. It is cleared by the first release made once play has resumed.
TEST_F(Juggler, aReleaseWhileTheKeysAreInactiveLeavesTheLockUntilAReleaseDuringPlay)
{
    // The move reaches a pineapple at 299 points: chance time stops the keys.
    arrange([&](ConsoleState& s) { s.game.Score = 299; });
    // Column 1 is served by position 1, so a single left press both steps from 2 to 1 and catches
    // there, taking the score from 299 to 300.
    putPineapple(1, 5, 6);
    console.keyDown(kVkLeft);
    ASSERT_EQ(console.state().Posizione, 1);
    ASSERT_TRUE(console.state().Chance);
    console.keyUp(kVkLeft);
    EXPECT_TRUE(console.state().Tasto_Bloccato);
    EXPECT_FALSE(lit("Puls_Sx"));

    // The catch was made at 2925 ms, the moment the fixture's game is at, and chance time lasts
    // 3800 ms, so the keys come back at 6725 ms.
    console.runUntil(2925 + 3800); // chance time ends
    ASSERT_TRUE(console.state().Comandi_Attivi);
    console.keyDown(kVkRight);
    EXPECT_EQ(console.state().Posizione, 1) << "the first press after the pause moves nothing";
    console.keyUp(kVkRight);
    EXPECT_FALSE(console.state().Tasto_Bloccato);
    console.keyDown(kVkRight);
    EXPECT_EQ(console.state().Posizione, 2);
}

// While the keys are inactive an arrow makes no step, but the catch test still runs. It goes by
// the pineapple's stored height and not by its lit segment, and it scores, plays and starts the
// arm as during play.
TEST_F(Juggler, anArrowWhileTheKeysAreInactiveShowsThePictureAndCatchesEvenAHiddenPineapple)
{
    struct Inactive {
        const char* name;
        Millis at; // after the release of a game where no key is touched
        int position;
        int scoreBefore;
    };
    for (const Inactive m : {Inactive{"startSequence", 1000, 3, 0}, Inactive{"burnDance", 8500, 2, 1}}) {
        GameFixture f;
        f.startAndOpen();
        // Set before the game is started, since the position is kept through the start sequence.
        // Both 2 and 3 serve column 2, so the same pineapple works for either case.
        f.arrange([&](ConsoleState& s) { s.game.Posizione = m.position; }); // from an earlier game
        f.clickAt("Puls_GameA");
        f.console.runUntil(m.at);
        ASSERT_FALSE(f.console.state().Comandi_Attivi) << m.name;
        ASSERT_EQ(f.console.state().Score, m.scoreBefore) << m.name;
        // Writes the height directly instead of using putPineapple, so the pineapple counts as
        // being at the hands' row while Im_AnanC5 remains dark.
        f.arrange([&](ConsoleState& s) { s.game.Altezza_Anan[2] = 5; }); // its segment stays dark
        const std::size_t mark = f.sound.calls.size();
        f.console.keyDown(kVkRight);
        EXPECT_TRUE(f.lit("Puls_Dx")) << m.name;
        EXPECT_EQ(f.console.state().Posizione, m.position) << m.name;
        EXPECT_EQ(f.soundsSince(mark), kKeyCatch) << m.name;
        EXPECT_EQ(f.console.state().Score, m.scoreBefore + 1) << m.name;
        EXPECT_TRUE(f.console.timer(armTimer(m.position)).enabled()) << m.name;
        EXPECT_FALSE(f.lit("Im_AnanC5")) << m.name;
        EXPECT_EQ(f.digits(), m.scoreBefore == 0 ? "-001" : "-002") << m.name;
    }
}

// One pineapple against one position. When caught is false, throwRow does not enter the
// expectations: the pineapple must keep its old target, row 6.
struct CatchCase {
    int position;
    int column; // the pineapple at (or coming to) the hands' row
    bool byKey;
    bool caught;
    int throwRow;
};

void PrintTo(const CatchCase& c, std::ostream* os)
{
    *os << "position " << c.position << ", column " << c.column << (c.byKey ? ", by key" : ", by tick")
        << (c.caught ? ", caught and thrown to row " + std::to_string(c.throwRow) : ", not caught");
}

class Catches : public Juggler, public ::testing::WithParamInterface<CatchCase> {};

TEST_P(Catches, thePineappleAtTheHandsOfTheServedColumnIsCaughtWithTheSoundOfWhatCaughtIt)
{
    const CatchCase c = GetParam();
    // Fixes the draw before the catch, so that the new target row can be checked exactly and both
    // possible rows get covered.
    clock.utc = throwTo(c.throwRow);
    placeJuggler(c.position);
    // Parks all three pineapples at row 2 with target row 1, away from the hands, so that only the
    // one under test, placed again below, can be caught or dropped.
    for (int col = 1; col <= 3; ++col)
        putPineapple(col, 2, 1);
    const std::size_t mark = sound.calls.size();
    std::vector<std::string> expected;
    if (c.byKey) {
        putPineapple(c.column, 5, 6);
        catchTestByKey();
    } else {
        // One row above the hands and heading for row 6. With Fase_Anan set, the tick at 3200 is a
        // pineapple step, which brings it from 4 to 5, and the catch test of that same tick finds
        // it there.
        putPineapple(c.column, 4, 6);
        arrange([&](ConsoleState& s) { s.game.Fase_Anan = true; });
        console.runUntil(3200);
        // The pineapple step plays its own sounds before the catch test, so they are expected
        // whether or not the pineapple is caught.
        expected = {"MPlayer_Step stop", "MPlayer_Boop stop", "MPlayer_Bleep stop", "MPlayer_Biip stop",
                    "MPlayer_Beep play"};
    }
    if (c.caught) {
        expected.insert(expected.end(), {"MPlayer_Step stop", "MPlayer_Beep stop", "MPlayer_Boop stop",
                                         c.byKey ? "MPlayer_Biip play" : "MPlayer_Bleep play"});
    }
    const GameState& s = console.state();
    EXPECT_EQ(soundsSince(mark), expected);
    // Row 5 holds for both ways and both outcomes. A catch changes just the target; the pineapple
    // leaves the hands later, with the arm timer or the next pineapple step.
    EXPECT_EQ(s.Altezza_Anan[static_cast<std::size_t>(c.column)], 5) << "the catch moves no pineapple";
    EXPECT_TRUE(lit(pineappleName(c.column, 5)));
    EXPECT_EQ(s.Score, c.caught ? 1 : 0);
    EXPECT_EQ(s.Punti_Livello, c.caught ? 1 : 0);
    EXPECT_EQ(digits(), c.caught ? "-001" : "-000");
    // A catch replaces target row 6 with the drawn row 1 or 2, which turns the pineapple from
    // falling to rising.
    EXPECT_EQ(s.Meta_Anan[static_cast<std::size_t>(c.column)], c.caught ? c.throwRow : 6);
    for (int p = 1; p <= 4; ++p)
        EXPECT_EQ(armTimerOn(p), c.caught && p == c.position) << "TimerBraccio" << p;
    EXPECT_FALSE(console.timer(TimerId::MusicaMiss).enabled());
}

// Four catches by key, four by tick, then six near misses where the pineapple is at the hands' row
// but in a column the position does not serve.
INSTANTIATE_TEST_SUITE_P(
    ByPositionAndWay, Catches,
    ::testing::Values(CatchCase{1, 1, true, true, 1}, CatchCase{2, 2, true, true, 2}, CatchCase{3, 2, true, true, 1},
                      CatchCase{4, 3, true, true, 2}, CatchCase{1, 1, false, true, 2}, CatchCase{2, 2, false, true, 1},
                      CatchCase{3, 2, false, true, 2}, CatchCase{4, 3, false, true, 1},
                      CatchCase{1, 2, true, false, 1}, CatchCase{2, 1, true, false, 1}, CatchCase{3, 3, true, false, 1},
                      CatchCase{4, 2, true, false, 1}, CatchCase{2, 3, false, false, 1},
                      CatchCase{3, 1, false, false, 1}));

// Checks 1 ms before and exactly at each timer tick. The first tick finds the arm down, raises it
// and moves the pineapple from row 5 to 4; the second finds it up, lowers it and stops the timer.
TEST_F(Juggler, theArmThrowsThePineappleToRowFourAt80MsAndComesDownAt160Ms)
{
    for (int p = 1; p <= 4; ++p) {
        GameFixture f;
        const Millis t = f.startGame();
        f.placeJuggler(p);
        const int c = served(p);
        f.putPineapple(c, 5, 6);
        f.arrange([&](ConsoleState& s) { s.game.Tasto_Bloccato = true; });
        f.console.keyDown(p == 1 ? kVkLeft : kVkRight);
        const TimerId arm = armTimer(p);

        f.console.runUntil(t + 79);
        EXPECT_TRUE(f.lit(pineappleName(c, 5))) << p;
        EXPECT_TRUE(f.lit(jugglerName(p, "_BrG"))) << p;
        EXPECT_FALSE(f.lit(jugglerName(p, "_BrS"))) << p;
        f.console.runUntil(t + 80);
        EXPECT_FALSE(f.lit(pineappleName(c, 5))) << p;
        EXPECT_TRUE(f.lit(pineappleName(c, 4))) << p;
        EXPECT_EQ(f.console.state().Altezza_Anan[static_cast<std::size_t>(c)], 4) << p;
        EXPECT_FALSE(f.lit(jugglerName(p, "_BrG"))) << p;
        EXPECT_TRUE(f.lit(jugglerName(p, "_BrS"))) << p;
        EXPECT_TRUE(f.console.timer(arm).enabled()) << p;
        f.console.runUntil(t + 159);
        EXPECT_TRUE(f.lit(jugglerName(p, "_BrS"))) << p;
        f.console.runUntil(t + 160);
        EXPECT_FALSE(f.lit(jugglerName(p, "_BrS"))) << p;
        EXPECT_TRUE(f.lit(jugglerName(p, "_BrG"))) << p;
        EXPECT_FALSE(f.console.timer(arm).enabled()) << p;
        EXPECT_TRUE(f.lit(pineappleName(c, 4))) << p;
        // The legs are still in their starting pose, because t + 160 is 3085 ms and they first
        // swap at 3200.
        EXPECT_EQ(f.litJuggler(), (std::set<std::string>{jugglerName(p, ""), barrelName(p), jugglerName(p, "_BrG"),
                                                         jugglerName(p, "_GsxG"), jugglerName(p, "_GdxS")}))
            << p;
    }
}

// The pineapple stays at row 5 until the arm rises, so a press at t + 40 scores again. The running
// arm timer keeps its due time of t + 80; restarting it would put the throw off to t + 120.
TEST_F(Juggler, aSecondPressWithinEightyMsCatchesAgainWithoutRestartingTheArm)
{
    const Millis t = console.now();
    putPineapple(2, 5, 6);
    catchTestByKey();
    console.runUntil(t + 40);
    catchTestByKey();
    EXPECT_EQ(console.state().Score, 2);
    EXPECT_EQ(console.timer(TimerId::Braccio2).due(), t + 80);
    console.runUntil(t + 80);
    EXPECT_TRUE(lit("Im_AnanC4"));
    EXPECT_TRUE(lit("Im_Gogo2_BrS"));
}

// Positions 2 and 3 share the centre column. The step at t + 40 stops Braccio3 before it throws,
// then catches at position 2 and starts Braccio2, whose 80 ms end at t + 120. The pineapple
// therefore still hangs at row 5 at t + 80.
TEST_F(Juggler, aMoveBetweenTwoAndThreeWithinEightyMsStopsTheFirstArmAndCatchesTheSamePineappleAgain)
{
    const Millis t = console.now();
    placeJuggler(3);
    putPineapple(2, 5, 6);
    catchTestByKey();
    console.keyUp(kVkRight);
    console.runUntil(t + 40);
    console.keyDown(kVkLeft);
    EXPECT_EQ(console.state().Posizione, 2);
    EXPECT_FALSE(console.timer(TimerId::Braccio3).enabled());
    EXPECT_TRUE(console.timer(TimerId::Braccio2).enabled());
    EXPECT_EQ(console.state().Score, 2);
    console.runUntil(t + 80);
    EXPECT_TRUE(lit("Im_AnanC5")) << "the first arm was stopped";
    console.runUntil(t + 120);
    EXPECT_FALSE(lit("Im_AnanC5"));
    EXPECT_TRUE(lit("Im_AnanC4"));
    EXPECT_TRUE(lit("Im_Gogo2_BrS"));
    EXPECT_FALSE(lit("Im_Gogo3_BrS"));
}

// Leaving position 2 stops its arm timer, so nothing throws the pineapple at 80 ms. The catch has
// already turned its target to row 1, though, so the step at 3200 takes it up from 5 to 4 instead
// of letting it drop.
TEST_F(Juggler, aMoveToAnotherColumnWithinEightyMsLeavesThePineappleToTheNextPineappleStep)
{
    clock.utc = throwTo(1);
    putPineapple(2, 5, 6);
    catchTestByKey();
    console.keyUp(kVkRight);
    console.keyDown(kVkLeft);
    ASSERT_EQ(console.state().Posizione, 1);
    EXPECT_FALSE(console.timer(TimerId::Braccio2).enabled());
    arrange([&](ConsoleState& s) { s.game.Fase_Anan = true; }); // the tick at 3200 moves the pineapples
    console.runUntil(3199);
    EXPECT_TRUE(lit("Im_AnanC5"));
    EXPECT_EQ(console.state().Altezza_Anan[2], 5);
    console.runUntil(3200);
    EXPECT_EQ(console.state().Altezza_Anan[2], 4);
    EXPECT_TRUE(lit("Im_AnanC4"));
    EXPECT_FALSE(lit("Im_AnanC5"));
    EXPECT_EQ(console.state().Score, 1);
    EXPECT_TRUE(console.state().Comandi_Attivi) << "no drop";
}

// The timer decides by whether its own raised arm is lit. Here it already is, so the first tick
// takes the lowering branch and stops the timer: the throw is skipped and the pineapple stays at
// row 5.
TEST_F(Juggler, anArmAlreadyUpWhenACatchStartsItsTimerOnlyComesDown)
{
    const Millis t = console.now();
    placeJuggler(4);
    setLit("Im_Gogo4_BrG", false);
    setLit("Im_Gogo4_BrS", true);
    putPineapple(3, 5, 6);
    catchTestByKey();
    console.runUntil(t + 80);
    EXPECT_FALSE(lit("Im_Gogo4_BrS"));
    EXPECT_TRUE(lit("Im_Gogo4_BrG"));
    EXPECT_FALSE(console.timer(TimerId::Braccio4).enabled());
    EXPECT_TRUE(lit("Im_AnanD5"));
    EXPECT_FALSE(lit("Im_AnanD4"));
    EXPECT_EQ(console.state().Altezza_Anan[3], 5);
}

// The arm timer is tied to the position it was started for, while the lowered arm is drawn at his
// current position. The test makes the two differ by letting the walk after a drop move him while
// the timer of position 1 runs.
TEST_F(Juggler, theArmComesDownWhereTheJugglerStandsWhenTheWalkOfADropMovedHimBetweenItsTicks)
{
    // A drop at position 1 at 3200: the walk steps right at 5100.
    placeJuggler(1);
    for (int c = 1; c <= 3; ++c)
        putPineapple(c, 2, 1);
    // Column 3 is at the hands' row with target 6 while he stands at position 1, so the pineapple
    // step at 3200 drops it.
    putPineapple(3, 5, 6);
    arrange([&](ConsoleState& s) { s.game.Fase_Anan = true; });
    console.runUntil(5000);
    ASSERT_FALSE(console.state().Comandi_Attivi);
    arrange([&](ConsoleState& s) { s.game.Altezza_Anan[1] = 5; }); // the left pineapple at his hands
    // The keys are inactive, but the catch test still works, so this press at 5000 starts
    // Braccio1. Its ticks come at 5080, 5160 and 5240, with the walk's step at 5100 between the
    // first two.
    console.keyDown(kVkLeft);
    ASSERT_TRUE(console.timer(TimerId::Braccio1).enabled());
    console.runUntil(5080);
    EXPECT_TRUE(lit("Im_Gogo1_BrS"));
    EXPECT_TRUE(lit("Im_AnanS4"));
    console.runUntil(5100);
    ASSERT_EQ(console.state().Posizione, 2);
    EXPECT_FALSE(lit("Im_Gogo1_BrS")) << "the step hides the arm it leaves";
    // The timer goes by its own arm: hidden, so it throws again.
    console.runUntil(5160);
    EXPECT_TRUE(lit("Im_Gogo1_BrS"));
    EXPECT_TRUE(console.timer(TimerId::Braccio1).enabled());
    // The third tick finds arm 1 lit again, hides it and stops the timer. The lowered arm must be
    // lit at position 2, where he stands now, and nothing of position 1 may remain.
    console.runUntil(5240);
    EXPECT_FALSE(console.timer(TimerId::Braccio1).enabled());
    EXPECT_EQ(litJuggler(), (std::set<std::string>{"Im_Gogo2", "Im_Botte2", "Im_Gogo2_BrG", "Im_Gogo2_GsxG",
                                                   "Im_Gogo2_GdxG"}));
}

TEST_F(Juggler, reachingAPineappleThatPassedAnotherPositionCatchesItBeforeItDrops)
{
    console.runUntil(3000);
    console.keyDown(kVkLeft);
    console.keyUp(kVkLeft);
    // The steps alternate every 650 ms from 3200: flames, pineapples at 3850, flames, pineapples
    // at 5150. He stands at position 1, which does not serve the centre column, so nothing is
    // caught yet.
    console.runUntil(5150); // the centre pineapple reaches the hands' row
    ASSERT_EQ(console.state().Altezza_Anan[2], 5);
    ASSERT_EQ(console.state().Score, 0);
    const std::size_t mark = sound.calls.size();
    console.keyDown(kVkRight);
    EXPECT_EQ(console.state().Posizione, 2);
    const std::vector<std::string> sounds = soundsSince(mark);
    // The step gives four sounds and the catch four more. The size is asserted first, because the
    // next line takes an iterator four places in.
    ASSERT_EQ(sounds.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(sounds.begin() + 4, sounds.end()), kKeyCatch);
    EXPECT_EQ(console.state().Score, 1);
    // The next pineapple step after 5150, two ticks of 650 ms later. It is the one that would have
    // dropped the pineapple had the catch not turned it.
    console.runUntil(6450);
    EXPECT_TRUE(console.state().Comandi_Attivi) << "no drop";
    EXPECT_FALSE(console.timer(TimerId::MusicaMiss).enabled());
}

TEST_F(Juggler, theLegsSwapEvery650MsAtTheCurrentPositionWhateverTheSpeed)
{
    console.runUntil(3199);
    EXPECT_EQ(litJuggler(), (std::set<std::string>{"Im_Gogo2", "Im_Botte2", "Im_Gogo2_BrG", "Im_Gogo2_GsxG",
                                                   "Im_Gogo2_GdxS"}));
    // Empties the record so that the first four entries are those of the tick at 3200. This proves
    // the legs are swapped before anything else is shown or hidden.
    observer.shownAndHidden.clear();
    console.runUntil(3200);
    ASSERT_GE(observer.shownAndHidden.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(observer.shownAndHidden.begin(), observer.shownAndHidden.begin() + 4),
              (std::vector<std::string>{"-Im_Gogo2_GsxG", "+Im_Gogo2_GsxS", "+Im_Gogo2_GdxG", "-Im_Gogo2_GdxS"}));

    // A level change at 3300 speeds the game tick, not the legs.
    console.runUntil(3300);
    // One point short of a new level, so the catch at 3300 changes the speed while the legs' timer
    // is in the middle of its interval.
    arrange([&](ConsoleState& s) { s.game.Punti_Livello = 9; });
    putPineapple(2, 5, 6);
    catchTestByKey();
    ASSERT_EQ(console.timer(TimerId::Gioco).interval(), 626);
    console.keyUp(kVkRight);
    console.keyDown(kVkRight); // to position 3, carrying the legs
    EXPECT_TRUE(lit("Im_Gogo3_GsxS"));
    EXPECT_TRUE(lit("Im_Gogo3_GdxG"));
    EXPECT_EQ(console.timer(TimerId::Gambe).interval(), 650);
    // The legs still swap at 3200 + 650 = 3850, whereas the game tick restarted by the catch is
    // not due until 3300 + 626 = 3926.
    console.runUntil(3849);
    EXPECT_TRUE(lit("Im_Gogo3_GsxS"));
    console.runUntil(3850);
    EXPECT_EQ(litJuggler(), (std::set<std::string>{"Im_Gogo3", "Im_Botte3", "Im_Gogo3_BrG", "Im_Gogo3_GsxG",
                                                   "Im_Gogo3_GdxS"}));
    console.runUntil(4500);
    EXPECT_TRUE(lit("Im_Gogo3_GsxS"));
    EXPECT_TRUE(lit("Im_Gogo3_GdxG"));
}

struct Level {
    int from;
    int to;
    int rarity;
    int interval;
};

TEST_F(Juggler, everyTenPointsRaiseTheLevelAfterNineItWrapsToTheSlowest)
{
    // Each level takes 24 ms off the interval and 1 off the rarity: level 1 gives 650 - 24 = 626
    // and 11, level 9 gives 650 - 216 = 434 and 3. Level 0 has 650 and 12.
    const Level table[] = {{0, 1, 11, 626}, {1, 2, 10, 602}, {2, 3, 9, 578}, {3, 4, 8, 554}, {4, 5, 7, 530},
                           {5, 6, 6, 506},  {6, 7, 5, 482},  {7, 8, 4, 458}, {8, 9, 3, 434}, {9, 0, 12, 650}};
    for (const Level& l : table) {
        arrange([&](ConsoleState& s) { s.game.Livello = l.from; });
        arrange([&](ConsoleState& s) { s.game.Punti_Livello = 9; });
        // No time passes between rounds, so each one puts the pineapple back and catches it at
        // once, without waiting for the arm.
        putPineapple(2, 5, 6);
        catchTestByKey();
        EXPECT_EQ(console.state().Livello, l.to) << l.from;
        EXPECT_EQ(console.state().Punti_Livello, 0) << l.from;
        EXPECT_EQ(console.state().Rarita_Fiamme, l.rarity) << l.from;
        EXPECT_EQ(console.timer(TimerId::Gioco).interval(), l.interval) << l.from;
        EXPECT_TRUE(console.timer(TimerId::Gioco).enabled()) << l.from;
    }
}

TEST_F(Juggler, theLevelChangesWhenThePointsGatheredPassNineAndPointsBeyondTenAreDropped)
{
    struct Points {
        int before;
        int perCatch;
        int after;
        int level;
    };
    // 8 + 1 and 7 + 2 both stop at 9 and keep level 0. 8 + 2 makes 10 and raises the level; 9 + 2
    // makes 11, and the gathered points still go to 0, not to 1.
    for (const Points p : {Points{8, 1, 9, 0}, Points{9, 1, 0, 1}, Points{7, 2, 9, 0}, Points{8, 2, 0, 1},
                           Points{9, 2, 0, 1}, Points{0, 1, 1, 0}}) {
        GameFixture f;
        f.startGame();
        f.arrange([&](ConsoleState& s) { s.game.Punti_Livello = p.before; });
        f.arrange([&](ConsoleState& s) { s.game.Punti_Presa = p.perCatch; });
        f.putPineapple(2, 5, 6);
        f.arrange([&](ConsoleState& s) { s.game.Tasto_Bloccato = true; });
        f.console.keyDown(kVkRight);
        EXPECT_EQ(f.console.state().Punti_Livello, p.after) << p.before << '+' << p.perCatch;
        EXPECT_EQ(f.console.state().Livello, p.level) << p.before << '+' << p.perCatch;
        EXPECT_EQ(f.console.state().Score, p.perCatch);
        EXPECT_EQ(f.console.timer(TimerId::Gioco).interval(), p.level == 1 ? 626 : 650);
    }
}

// Fase_Anan turns over with each game tick, so watching it shows exactly when a tick came.
TEST_F(Juggler, aNewSpeedRestartsTheGameTickFromTheCatch)
{
    console.runUntil(3300); // the flame step of 3200 is done; a pineapple step is due at 3850
    arrange([&](ConsoleState& s) { s.game.Punti_Livello = 9; });
    putPineapple(2, 5, 6);
    catchTestByKey();
    console.keyUp(kVkRight);
    // The catch at 3300 sets the interval to 626 ms and starts it anew, so the tick due at 3850 is
    // gone and the next one comes at 3926.
    console.runUntil(3925);
    EXPECT_TRUE(console.state().Fase_Anan) << "no tick at 3850";
    console.runUntil(3926);
    EXPECT_FALSE(console.state().Fase_Anan);

    // From level 9 back to level 0: 650 ms again, counted from the catch.
    console.runUntil(4000);
    arrange([&](ConsoleState& s) { s.game.Livello = 9; });
    arrange([&](ConsoleState& s) { s.game.Punti_Livello = 9; });
    putPineapple(2, 5, 6);
    catchTestByKey();
    EXPECT_EQ(console.timer(TimerId::Gioco).interval(), 650);
    EXPECT_EQ(console.state().Rarita_Fiamme, 12);
    // Without the catch at 4000 the next tick would have been 3926 + 626 = 4552. Counting 650 ms
    // afresh from the catch puts it at 4650.
    console.runUntil(4649);
    EXPECT_FALSE(console.state().Fase_Anan) << "no tick at 4552";
    console.runUntil(4650);
    EXPECT_TRUE(console.state().Fase_Anan);
}

TEST_F(Juggler, aScoreCutAt999StillGathersPointsForTheLevel)
{
    arrange([](ConsoleState& state) {
        state.game.Score = 999;
        state.game.Punti_Livello = 9;
    });
    // A reference to the live state, so the checks below see the values after each catch and not a
    // copy from here.
    const GameState& s = console.state();
    putPineapple(2, 5, 6);
    catchTestByKey();
    EXPECT_EQ(s.Score, 999);
    EXPECT_EQ(digits(), "-999");
    EXPECT_EQ(s.Livello, 1);
    EXPECT_EQ(s.Punti_Livello, 0);

    // 998 + 2 would be 1000 and is cut to 999, yet the level still gathers the full 2 points.
    arrange([](ConsoleState& state) {
        state.game.Score = 998;
        state.game.Punti_Presa = 2;
    });
    putPineapple(2, 5, 6);
    catchTestByKey();
    EXPECT_EQ(s.Score, 999);
    EXPECT_EQ(s.Punti_Livello, 2);
}

TEST_F(Juggler, theCatchToThreeHundredStartsChanceTimeForgivingTheMissesAndDoublingOnlyWithoutOne)
{
    struct Lives {
        int vite;
        int pointsPerCatch;
    };
    // Only a game with all three lives goes on with 2 points per catch. With fewer, the catch
    // still brings the lives back to 3, but a catch stays worth 1 point.
    for (const Lives l : {Lives{3, 2}, Lives{2, 1}, Lives{1, 1}}) {
        GameFixture f;
        f.startGame();
        f.arrange([&l](ConsoleState& state) {
            state.game.Score = 299;
            state.game.Vite = l.vite;
            for (const char* mark : {"Im_Miss1", "Im_Miss2", "Im_Miss3"})
                testing::setLit(state, mark, true);
        });
        f.putPineapple(2, 5, 6);
        f.arrange([](ConsoleState& state) { state.game.Tasto_Bloccato = true; });
        const GameState& s = f.console.state();
        const std::size_t mark = f.sound.calls.size();
        f.observer.events.clear();
        f.console.keyDown(kVkRight);

        // The catch plays its sounds in full before chance time silences the four players and
        // opens its own music, so the order of the two groups matters.
        std::vector<std::string> sounds = kKeyCatch;
        sounds.insert(sounds.end(), {"MPlayer_Step stop", "MPlayer_Beep stop", "MPlayer_Boop stop",
                                     "MPlayer_Bleep stop", "MPlayer_Music2 open .\\SOUND\\CHANCE.WAV",
                                     "MPlayer_Music2 play"});
        EXPECT_EQ(f.soundsSince(mark), sounds) << l.vite;
        // The arm's timer is started before chance time stops the game tick, so the caught
        // pineapple is still thrown during the pause.
        EXPECT_EQ(f.observer.events, (std::vector<std::string>{"TimerBraccio2 on", "Timer_Gioco off",
                                                               "Timer_Lampeggio interval 3800", "Timer_Lampeggio on"}))
            << l.vite;
        EXPECT_EQ(s.Score, 300);
        EXPECT_EQ(f.digits(), "-300");
        EXPECT_TRUE(s.Chance);
        EXPECT_FALSE(s.Comandi_Attivi);
        EXPECT_EQ(s.Vite, 3);
        EXPECT_EQ(s.Punti_Presa, l.pointsPerCatch) << l.vite;
        // The catch itself added 1 to the score, 299 to 300, but the level gathers Punti_Presa
        // afterwards, when chance time may already have raised it to 2.
        EXPECT_EQ(s.Punti_Livello, l.pointsPerCatch) << "read after chance time began";
        EXPECT_FALSE(f.lit("Im_Miss1"));
        EXPECT_FALSE(f.lit("Im_Miss2"));
        EXPECT_TRUE(f.lit("Im_Miss3")) << "the third mark is not chance time's";
    }
}

TEST_F(Juggler, chanceTimePausesTheTickForThirtyEightHundredMsThenDoublePointsMakeALevelLastFiveCatches)
{
    const Millis t = console.now();
    arrange([](ConsoleState& state) {
        state.game.Score = 299;
        state.game.Fase_Anan = true; // a pineapple step is due
    });
    const GameState& s = console.state();
    putPineapple(2, 5, 6);
    catchTestByKey();
    // Releases the lock that catchTestByKey sets. Otherwise the press at 3200 would be held back
    // by the lock and would not show that the keys are inactive.
    console.keyUp(kVkRight);
    // The arm and the legs go on; the pineapples and flames stand still.
    console.runUntil(t + 80);
    EXPECT_TRUE(lit("Im_AnanC4"));
    // The time of the game tick that the pause took away. Had it run, the pineapple step set up
    // above would have moved the left pineapple from row 3.
    console.runUntil(3200);
    EXPECT_TRUE(lit("Im_Gogo2_GsxS")) << "the legs swap at 3200";
    EXPECT_TRUE(lit("Im_FiammaS1"));
    EXPECT_TRUE(lit("Im_AnanS3"));
    console.keyDown(kVkRight);
    EXPECT_EQ(s.Posizione, 2) << "the keys are inactive";
    console.keyUp(kVkRight);

    console.runUntil(t + 3799);
    EXPECT_TRUE(s.Chance);
    EXPECT_FALSE(s.Comandi_Attivi);
    console.runUntil(t + 3800);
    EXPECT_FALSE(s.Chance);
    EXPECT_TRUE(s.Comandi_Attivi);
    EXPECT_FALSE(console.timer(TimerId::Lampeggio).enabled());
    EXPECT_TRUE(console.timer(TimerId::Gioco).enabled());
    EXPECT_TRUE(s.Fase_Anan) << "the step that was due comes next";
    EXPECT_EQ(s.Punti_Presa, 2);
    // The pause ends at 2925 + 3800 = 6725 ms and the game tick begins a full interval there, so
    // the pineapples move at 7375 and not as soon as play resumes.
    console.runUntil(t + 3800 + 649);
    EXPECT_TRUE(lit("Im_AnanS3"));
    console.runUntil(t + 3800 + 650);
    EXPECT_TRUE(lit("Im_AnanS2")) << "the pineapple step, one interval after the pause";
    EXPECT_FALSE(s.Fase_Anan);

    // The chance catch gathered 2; four more catches of 2 make the level.
    EXPECT_EQ(s.Punti_Livello, 2);
    // Starting from the 2 points of the chance catch, four catches give 4, 6, 8 and 10. The tenth
    // point raises the level at n = 4 and sets the gathered points back to 0.
    for (int n = 1; n <= 4; ++n) {
        putPineapple(2, 5, 6);
        catchTestByKey();
        EXPECT_EQ(s.Score, 300 + 2 * n);
        EXPECT_EQ(s.Livello, n == 4 ? 1 : 0);
    }
    EXPECT_EQ(s.Punti_Livello, 0);
}

} // namespace
} // namespace mombaro
