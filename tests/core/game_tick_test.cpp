// The game tick: pineapple steps and flame steps in turn, the drop and the
// burn that start a miss, and the new-flame rules of Game A and Game B.
#include "fakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace mombaro {
namespace {

using testing::GameFixture;
using testing::flameName;
using testing::jugglerName;
using testing::pineappleName;
using testing::timeOfDayWhere;

// The expected sound log of one pineapple step: four players stop before the fifth plays. Tests
// compare whole logs, so an extra or misplaced entry fails them.
const std::vector<std::string> kPineappleStepSounds = {"MPlayer_Step stop", "MPlayer_Boop stop", "MPlayer_Bleep stop",
                                                       "MPlayer_Biip stop", "MPlayer_Beep play"};
// Both kinds of miss log these seven stops, in this order, before their tune. The test of a drop
// during Chance Time reads back exactly seven entries, so a change of length here needs one there.
const std::vector<std::string> kStopAll = {"MPlayer_Music1 stop", "MPlayer_Music2 stop", "MPlayer_Step stop",
                                           "MPlayer_Beep stop",   "MPlayer_Biip stop",   "MPlayer_Bleep stop",
                                           "MPlayer_Boop stop"};

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A time of day whose flame draws are: side `side`, then `value` below `rarity`.
TimeOfDay flameDraws(int side, int rarity, int value)
{
    // drawBelow moves the seed on, so the lambda works on its own copy, and the side must be drawn
    // before the rarity. For flameDraws(2, 12, 0) the first draw below 2 is 1 and the next below
    // 12 is 0.
    return timeOfDayWhere([=](std::uint32_t seed) {
        return drawBelow(seed, 2) + 1 == side && drawBelow(seed, rarity) == value;
    });
}

// Draws that light no flame in either game at the start rarity.
TimeOfDay noNewFlame() { return flameDraws(1, 12, 5); }

// Replays the two draws to get the seed a step must leave behind. It starts from the time of day
// and not from the state's earlier seed, so a match also shows that the step seeds itself from the
// clock.
std::uint32_t seedAfterTwoDraws(const TimeOfDay& t, int rarity)
{
    std::uint32_t seed = seedFromTimeOfDay(t);
    drawBelow(seed, 2);
    drawBelow(seed, rarity);
    return seed;
}

// After a release at 0 play begins at 2925 ms; the first game tick, a flame
// step, comes at 3200 ms.
constexpr Millis kFirstTick = 3200;

// Each test begins with a started game and arranges the state before it runs the clock on. Tests
// that loop over cases build their own GameFixture each time, so no case inherits state or elapsed
// time.
class Tick : public ::testing::Test, protected GameFixture {
protected:
    void SetUp() override { startGame(); }
    int count(const std::vector<std::string>& log, const std::string& entry) const
    {
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }
};

TEST_F(Tick, theFirstTickAfterTheStartMovesTheFirstFlameAndNothingElse)
{
    clock.utc = flameDraws(2, 12, 0); // would light a flame if Game A drew
    // 777 is a marker: a step that draws would replace it with a seed taken from the clock.
    arrange([&](ConsoleState& s) { s.game.Seme_Casuale = 777; });
    const std::size_t mark = sound.calls.size();
    console.runUntil(kFirstTick - 1);
    EXPECT_EQ(litFlames(), (std::set<std::string>{"Im_FiammaS1"}));
    console.runUntil(kFirstTick);
    EXPECT_EQ(litFlames(), (std::set<std::string>{"Im_FiammaS2"}));
    EXPECT_EQ(litPineapples(), (std::set<std::string>{"Im_AnanS3", "Im_AnanC3", "Im_AnanD1"}));
    // Fase_Anan picks the kind of the next tick: true for a pineapple step, false for a flame
    // step. Each normal step flips it, so with a tick every 650 ms steps of one kind are 1300 ms
    // apart.
    EXPECT_TRUE(console.state().Fase_Anan);
    // The left flame moved: a play after each side's scan.
    EXPECT_EQ(soundsSince(mark), (std::vector<std::string>{"MPlayer_Boop play", "MPlayer_Boop play"}));
    EXPECT_EQ(console.state().Seme_Casuale, 777u) << "row 2 is taken: Game A draws nothing";

    // The second tick is the first pineapple step.
    console.runUntil(kFirstTick + 649);
    EXPECT_EQ(litPineapples(), (std::set<std::string>{"Im_AnanS3", "Im_AnanC3", "Im_AnanD1"}));
    console.runUntil(kFirstTick + 650);
    EXPECT_EQ(litPineapples(), (std::set<std::string>{"Im_AnanS2", "Im_AnanC4", "Im_AnanD2"}));
    EXPECT_FALSE(console.state().Fase_Anan);
}

// Row and target before the step, then both after it. Rows count from the top, so a target smaller
// than the row makes the pineapple climb, and 6 sends it down.
struct PineappleMove {
    int row;
    int target;
    int newRow;
    int newTarget;
};

// A step changes either the row or the target, not both. Row 3 with target 1 becomes row 2; row 1
// with target 1 stays in row 1 and gets target 6, so its fall begins one pineapple step later.
TEST_F(Tick, aPineappleStepMovesEachPineappleOneRowTowardItsTargetOrTurnsAReachedTargetToSix)
{
    const PineappleMove table[] = {{3, 1, 2, 1}, {1, 1, 1, 6}, {2, 2, 2, 6}, {3, 6, 4, 6},
                                   {4, 2, 3, 2}, {1, 6, 2, 6}, {5, 1, 4, 1}, {4, 6, 5, 6}};
    for (const PineappleMove& m : table) {
        for (int column : {1, 3}) { // the juggler at position 2 serves neither
            GameFixture f;
            f.startGame();
            // All columns first get a known climb, then the one under test is overwritten. The
            // others go from row 2 to row 1, so they add fixed images and cannot start a drop.
            f.putPineapple(1, 2, 1);
            f.putPineapple(2, 2, 1);
            f.putPineapple(3, 2, 1);
            f.putPineapple(column, m.row, m.target);
            // Makes the tick at 3200 ms, otherwise a flame step, a pineapple step.
            f.arrange([&](ConsoleState& s) { s.game.Fase_Anan = true; });
            const std::size_t mark = f.sound.calls.size();
            f.console.runUntil(kFirstTick);
            const GameState& s = f.console.state();
            const auto c = static_cast<std::size_t>(column);
            EXPECT_EQ(s.Altezza_Anan[c], m.newRow) << m.row << "->" << m.target << " column " << column;
            EXPECT_EQ(s.Meta_Anan[c], m.newTarget) << m.row << "->" << m.target << " column " << column;
            const int other = 4 - column;
            EXPECT_EQ(f.litPineapples(),
                      (std::set<std::string>{pineappleName(column, m.newRow), pineappleName(other, 1),
                                             "Im_AnanC1"}))
                << m.row << "->" << m.target << " column " << column;
            EXPECT_EQ(f.soundsSince(mark), kPineappleStepSounds);
            EXPECT_FALSE(s.Fase_Anan);
        }
    }
}

TEST_F(Tick, aPineappleRestsOneStepAtTheTopOfItsThrowThenFallsOneRowPerPineappleStep)
{
    // Row and target are both 2, so the step at 3200 only sets the target to 6; the one at 4500
    // gives row 3 and the one at 5800 row 4. The flame steps at 3850 and 5150 must not touch the
    // row.
    putPineapple(1, 2, 2);
    arrange([&](ConsoleState& s) { s.game.Fase_Anan = true; });
    struct Seen {
        Millis at;
        int row;
    };
    // Pineapple steps at 3200, 4500, 5800; flame steps between them.
    for (const Seen s : {Seen{3200, 2}, Seen{3850, 2}, Seen{4499, 2}, Seen{4500, 3}, Seen{5150, 3}, Seen{5800, 4}}) {
        console.runUntil(s.at);
        EXPECT_EQ(console.state().Altezza_Anan[1], s.row) << s.at;
        EXPECT_TRUE(lit(pineappleName(1, s.row))) << s.at;
    }
    EXPECT_EQ(console.state().Meta_Anan[1], 6);
}

TEST_F(Tick, aPineappleInRowSixStartsTheDropThatStopsEverythingAndLeavesItShown)
{
    placeJuggler(1);
    putPineapple(1, 2, 1);
    putPineapple(2, 5, 6);
    putPineapple(3, 3, 6);
    putFlames({{1, 3}, {2, 6}});
    // Bruciato starts true so that the false found later shows the drop clears it. Passo starts at
    // 7 so that a reset to 0, which belongs to a burn, would be noticed.
    arrange([](ConsoleState& state) {
        state.game.Fase_Anan = true;
        state.game.Passo = 7;
        state.game.Bruciato = true;
    });
    const GameState& s = console.state();
    // The logs are marked one millisecond before the tick, so nothing logged earlier gets into the
    // comparison.
    console.runUntil(kFirstTick - 1);
    const std::size_t mark = sound.calls.size();
    observer.events.clear();
    console.runUntil(kFirstTick);

    EXPECT_EQ(litPineapples(), (std::set<std::string>{"Im_AnanC6"}));
    EXPECT_TRUE(litFlames().empty());
    EXPECT_FALSE(s.Comandi_Attivi);
    EXPECT_FALSE(s.Bruciato);
    EXPECT_EQ(s.Passo, 7);
    EXPECT_EQ(s.Posizione, 1);
    // The step's own sound comes first, then the stops, then the tune. The stops include
    // MPlayer_Music2, so they must come before the tune is played on it.
    EXPECT_EQ(soundsSince(mark), concat(concat(kPineappleStepSounds, kStopAll),
                                        {"MPlayer_Music2 open .\\SOUND\\MISS.WAV", "MPlayer_Music2 play"}));
    EXPECT_EQ(observer.events, (std::vector<std::string>{"Timer_Gambe off", "Timer_Gioco off",
                                                         "Timer_MusicaMiss interval 1900", "Timer_MusicaMiss on",
                                                         "Timer_AnanCade on"}));
    // The juggler as the leg change of 3200 left him.
    EXPECT_EQ(litJuggler(), (std::set<std::string>{"Im_Gogo1", "Im_Botte1", "Im_Gogo1_BrG", "Im_Gogo1_GsxS",
                                                   "Im_Gogo1_GdxG"}));
}

TEST_F(Tick, twoPineapplesReachingRowSixTogetherStartOneDrop)
{
    // Both outer pineapples go from row 5 to row 6 in one step and both stay shown, yet the tune
    // and each miss timer may start only once.
    putPineapple(1, 5, 6);
    putPineapple(2, 2, 1);
    putPineapple(3, 5, 6);
    arrange([&](ConsoleState& s) { s.game.Fase_Anan = true; });
    observer.events.clear();
    const std::size_t mark = sound.calls.size();
    console.runUntil(kFirstTick);
    EXPECT_EQ(litPineapples(), (std::set<std::string>{"Im_AnanS6", "Im_AnanD6"}));
    EXPECT_EQ(count(soundsSince(mark), "MPlayer_Music2 open .\\SOUND\\MISS.WAV"), 1);
    EXPECT_EQ(count(observer.events, "Timer_MusicaMiss on"), 1);
    EXPECT_EQ(count(observer.events, "Timer_AnanCade on"), 1);
}

struct BurnCase {
    int side;
    int position;
    bool burns;
};

// GoogleTest finds this function by argument-dependent lookup and uses it to describe a failing
// case in words instead of raw bytes.
void PrintTo(const BurnCase& c, std::ostream* os)
{
    *os << (c.side == 1 ? "left" : "right") << " flame, position " << c.position
        << (c.burns ? ": burns" : ": does not burn");
}

// WithParamInterface is used because Tick already derives from ::testing::Test; TestWithParam
// would bring in that base a second time and make it ambiguous.
class Burns : public Tick, public ::testing::WithParamInterface<BurnCase> {};

TEST_P(Burns, aFlameInRowFiveBurnsTheJugglerOnItsSideOnly)
{
    const BurnCase b = GetParam();
    clock.utc = noNewFlame();
    placeJuggler(b.position);
    // Swaps one image of the juggler for another, so that a burn has something to put back: it
    // must hide _BrS and light _BrG, while a tick without a burn leaves _BrS lit.
    setLit(jugglerName(b.position, "_BrG"), false);
    setLit(jugglerName(b.position, "_BrS"), true);
    // 3 - side turns 1 into 2 and 2 into 1. The flame on that other side shows whether the flames
    // moved: it reaches row 3 without a burn and is hidden by one.
    const int other = 3 - b.side;
    putFlames({{b.side, 5}, {other, 2}});
    putPineapple(1, 7, 6); // every row of the pineapples is hidden by a burn
    arrange([&](ConsoleState& s) { s.game.Passo = 9; });
    console.runUntil(kFirstTick - 1);
    const std::size_t mark = sound.calls.size();
    observer.events.clear();
    const std::set<std::string> pineapples = litPineapples();
    console.runUntil(kFirstTick);
    const GameState& s = console.state();

    // A burn takes the place of the move: the flame stays in row 5 and no boop is logged. Unlike a
    // drop, it also sets Passo to 0.
    if (b.burns) {
        EXPECT_EQ(litFlames(), (std::set<std::string>{flameName(b.side, 5)}));
        EXPECT_TRUE(litPineapples().empty());
        EXPECT_FALSE(lit(jugglerName(b.position, "_BrS")));
        EXPECT_TRUE(lit(jugglerName(b.position, "_BrG")));
        EXPECT_EQ(s.Lato_Bruciato, b.side);
        EXPECT_TRUE(s.Bruciato);
        EXPECT_EQ(s.Passo, 0);
        EXPECT_FALSE(s.Comandi_Attivi);
        EXPECT_EQ(s.Posizione, b.position);
        EXPECT_EQ(soundsSince(mark), concat(kStopAll, {"MPlayer_Music2 open .\\SOUND\\MISS3.WAV",
                                                       "MPlayer_Music2 play"}));
        EXPECT_EQ(observer.events,
                  (std::vector<std::string>{"Timer_Gambe off", "Timer_Gioco off", "Timer_MusicaMiss2 on"}));
    } else {
        // Without a burn this is a normal flame step: row 5 becomes 6 and row 2 becomes 3. In each
        // of these cases a left flame moves, hence two boops.
        EXPECT_EQ(litFlames(), (std::set<std::string>{flameName(b.side, 6), flameName(other, 3)}));
        EXPECT_EQ(litPineapples(), pineapples);
        EXPECT_TRUE(lit(jugglerName(b.position, "_BrS")));
        EXPECT_FALSE(s.Bruciato);
        EXPECT_EQ(s.Passo, 9);
        EXPECT_TRUE(s.Comandi_Attivi);
        EXPECT_EQ(soundsSince(mark), (std::vector<std::string>{"MPlayer_Boop play", "MPlayer_Boop play"}));
        EXPECT_TRUE(observer.events.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(BySideAndPosition, Burns,
                         ::testing::Values(BurnCase{1, 1, true}, BurnCase{1, 2, true}, BurnCase{1, 3, false},
                                           BurnCase{1, 4, false}, BurnCase{2, 1, false}, BurnCase{2, 2, false},
                                           BurnCase{2, 3, true}, BurnCase{2, 4, true}));

TEST_F(Tick, aFlameBurnsOnlyAtTheFlameStepAfterItArrivedInRowFiveAndNotOnceItPassed)
{
    for (bool stepAway : {false, true}) {
        GameFixture f;
        f.clock.utc = noNewFlame();
        f.startGame();
        // Flame steps come at 3200, 4500, 5800 and 7100 ms. The flame reaches row 5 in the first;
        // the second burns a juggler still on its side before any move. If he has left, the flame
        // goes on to row 6, row 7 and out.
        f.putFlames({{1, 4}});
        f.console.runUntil(kFirstTick);
        EXPECT_EQ(f.litFlames(), (std::set<std::string>{"Im_FiammaS5"}));
        EXPECT_FALSE(f.console.state().Bruciato);
        EXPECT_TRUE(f.console.state().Comandi_Attivi) << "no burn in the step of arrival";
        if (stepAway) {
            f.console.keyDown(kVkRight);
            f.console.keyUp(kVkRight);
        }
        f.console.runUntil(kFirstTick + 1300);
        EXPECT_EQ(f.console.state().Bruciato, !stepAway);
        if (!stepAway)
            continue;
        EXPECT_EQ(f.litFlames(), (std::set<std::string>{"Im_FiammaS6"}));
        f.console.keyDown(kVkLeft); // back to the flame's side: too late to burn
        f.console.keyUp(kVkLeft);
        f.console.runUntil(kFirstTick + 2600);
        EXPECT_EQ(f.litFlames(), (std::set<std::string>{"Im_FiammaS7"}));
        f.console.runUntil(kFirstTick + 3900);
        EXPECT_TRUE(f.litFlames().empty());
        EXPECT_FALSE(f.console.state().Bruciato);
    }
}

struct Advance {
    std::vector<std::pair<int, int>> before;
    std::set<std::string> after;
    int boops;
};

TEST_F(Tick, everyFlameMovesDownOneRowTheLowestLeavesAndALeftMoveSoundsTwice)
{
    // A boop is due after each side's scan once a flame has moved, left side first. A left move
    // therefore sounds after both scans and a right move only after the second. A flame that just
    // leaves from row 7 counts as no move. No case has a flame in row 5, so none can burn.
    const Advance table[] = {
        {{{1, 7}, {1, 3}, {2, 6}, {2, 1}}, {"Im_FiammaS4", "Im_FiammaD7", "Im_FiammaD2"}, 2},
        {{{2, 3}}, {"Im_FiammaD4"}, 1},
        {{{1, 7}}, {}, 0},
        {{{2, 7}}, {}, 0},
        {{{1, 6}, {2, 4}}, {"Im_FiammaS7", "Im_FiammaD5"}, 2},
        {{{1, 7}, {2, 2}}, {"Im_FiammaD3"}, 1},
        {{}, {}, 0},
    };
    for (const Advance& a : table) {
        GameFixture f;
        f.clock.utc = noNewFlame();
        f.startGame();
        f.placeJuggler(1);
        f.putFlames({});
        for (auto [side, row] : a.before)
            f.setLit(flameName(side, row), true);
        const std::size_t mark = f.sound.calls.size();
        f.console.runUntil(kFirstTick);
        EXPECT_EQ(f.litFlames(), a.after);
        EXPECT_EQ(f.soundsSince(mark), std::vector<std::string>(static_cast<std::size_t>(a.boops), "MPlayer_Boop play"));
        EXPECT_FALSE(f.console.state().Bruciato);
    }
}

// The rows in `before` are those ahead of the move, but the new-flame rules look at the rows after
// it: a flame given in row 1 stands in row 2 when they apply.
struct NewFlame {
    const char* name;
    std::vector<std::pair<int, int>> before; // flames before the step
    int side;                                // first draw + 1
    int rarity;                              // Rarita_Fiamme
    int value;                               // second draw
    std::set<std::string> after;
    bool draws;
};

class NewFlames : public ::testing::Test {
protected:
    void check(const NewFlame& n, const char* button)
    {
        GameFixture f;
        f.clock.utc = flameDraws(n.side, n.rarity, n.value);
        f.startGame(button);
        f.placeJuggler(1);
        f.putFlames(std::initializer_list<std::pair<int, int>>{});
        for (auto [side, row] : n.before)
            f.setLit(flameName(side, row), true);
        f.arrange([&](ConsoleState& s) { s.game.Rarita_Fiamme = n.rarity; });
        f.arrange([&](ConsoleState& s) { s.game.Seme_Casuale = 4242; });
        f.console.runUntil(kFirstTick);
        EXPECT_EQ(f.litFlames(), n.after) << n.name;
        // A step that draws must leave the seed that two draws from the clock produce; one that
        // does not must leave the marker 4242. This tells a flame refused before the draws from
        // one refused after them.
        EXPECT_EQ(f.console.state().Seme_Casuale, n.draws ? seedAfterTwoDraws(f.clock.utc, n.rarity) : 4242u)
            << n.name;
    }
};

// Values 0 and 1 light a flame: 2 of 12 at the start rarity, 2 of 3 at the fastest. A flame in row
// 2 on either side stops the step before it draws. One in row 3 on the drawn side sends the new
// flame across: {1, 2} moves to S3, side 1 is drawn, and D1 lights. The side switched to is not
// checked for its own row 3.
TEST_F(NewFlames, gameALightsAFlameOnTwoRarityValuesUnlessRowTwoIsTakenAndAvoidsAFlameInRowThree)
{
    const NewFlame table[] = {
        {"left", {}, 1, 12, 0, {"Im_FiammaS1"}, true},
        {"right", {}, 2, 12, 1, {"Im_FiammaD1"}, true},
        {"twoFails", {}, 1, 12, 2, {}, true},
        {"elevenFails", {}, 2, 12, 11, {}, true},
        {"leftRowTwoBlocks", {{1, 1}}, 1, 12, 0, {"Im_FiammaS2"}, false},
        {"rightRowTwoBlocks", {{2, 1}}, 1, 12, 0, {"Im_FiammaD2"}, false},
        {"leftRowThreeSwitches", {{1, 2}}, 1, 12, 0, {"Im_FiammaS3", "Im_FiammaD1"}, true},
        {"rightRowThreeSwitches", {{2, 2}}, 2, 12, 1, {"Im_FiammaD3", "Im_FiammaS1"}, true},
        {"otherRowThreeNoSwitch", {{1, 2}}, 2, 12, 0, {"Im_FiammaS3", "Im_FiammaD1"}, true},
        {"switchedSideNotExamined", {{1, 2}, {2, 2}}, 1, 12, 0, {"Im_FiammaS3", "Im_FiammaD3", "Im_FiammaD1"}, true},
        {"switchedLeftNotExamined", {{1, 2}, {2, 2}}, 2, 12, 1, {"Im_FiammaS3", "Im_FiammaD3", "Im_FiammaS1"}, true},
        {"fastestTwoStillFails", {}, 1, 3, 2, {}, true},
        {"fastestOnePasses", {}, 2, 3, 1, {"Im_FiammaD1"}, true},
        {"lowRowsDoNotBlock", {{1, 4}, {2, 6}}, 1, 12, 1, {"Im_FiammaS5", "Im_FiammaD7", "Im_FiammaS1"}, true},
    };
    for (const NewFlame& n : table)
        check(n, "Puls_GameA");
}

// Values 0, 1 and 2 pass, which at rarity 3 is every draw. Only the drawn side's rows 2 and 3 can
// block, and a blocked flame is dropped, not moved across. The draws come before that check, so
// the seed changes even when nothing lights.
TEST_F(NewFlames, gameBLightsAFlameOnThreeRarityValuesWhenTheDrawnSidesRowsTwoAndThreeAreClear)
{
    const NewFlame table[] = {
        {"twoPasses", {}, 1, 12, 2, {"Im_FiammaS1"}, true},
        {"zeroPasses", {}, 2, 12, 0, {"Im_FiammaD1"}, true},
        {"threeFails", {}, 2, 12, 3, {}, true},
        {"rowThreeBlocksWithoutSwitch", {{1, 2}}, 1, 12, 0, {"Im_FiammaS3"}, true},
        {"rowTwoBlocks", {{2, 1}}, 2, 12, 1, {"Im_FiammaD2"}, true},
        {"otherSidesRowTwoDoesNotBlock", {{1, 1}}, 2, 12, 0, {"Im_FiammaS2", "Im_FiammaD1"}, true},
        {"rowFourDoesNotBlock", {{2, 3}}, 2, 12, 2, {"Im_FiammaD4", "Im_FiammaD1"}, true},
        {"fastestEveryValuePasses", {}, 2, 3, 2, {"Im_FiammaD1"}, true},
    };
    for (const NewFlame& n : table)
        check(n, "Puls_GameB");
}

TEST_F(NewFlames, gameBAtTheFastestRarityLightsAFlameOnEachSideInTwoFlameStepsInARow)
{
    // Both draws of every step come from the same time of day: side 1 at
    // first, then side 2 once the clock has moved on.
    const TimeOfDay left = flameDraws(1, 3, 2);
    const TimeOfDay right = flameDraws(2, 3, 0);
    GameFixture f;
    f.clock.utc = left;
    f.startGame("Puls_GameB");
    f.placeJuggler(1);
    f.putFlames({});
    f.arrange([&](ConsoleState& s) { s.game.Rarita_Fiamme = 3; });
    f.console.runUntil(kFirstTick);
    EXPECT_EQ(f.litFlames(), (std::set<std::string>{"Im_FiammaS1"}));
    // Changed only after the first step has drawn. The first flame is then in row 2 on the left,
    // which would stop Game A but does not block side 2 in Game B.
    f.clock.utc = right;
    f.console.runUntil(kFirstTick + 1300);
    EXPECT_EQ(f.litFlames(), (std::set<std::string>{"Im_FiammaS2", "Im_FiammaD1"}));
}

TEST_F(Tick, aDropInTheTickOfTheCatchToThreeHundredEndsChanceTimeAtOnce)
{
    // In one step column 2 is caught, which takes the score from 299 to 300 and starts Chance
    // Time, and column 3 goes from row 5 to row 6 and starts the drop. The catch must be handled
    // first, so the chance tune opens before the miss tune.
    putPineapple(1, 2, 1);
    putPineapple(2, 4, 6); // caught at the juggler's hands in this step
    putPineapple(3, 5, 6); // falls past them in the same step
    arrange([](ConsoleState& state) {
        state.game.Score = 299;
        state.game.Fase_Anan = true;
    });
    const GameState& s = console.state();
    console.runUntil(kFirstTick - 1);
    const std::size_t mark = sound.calls.size();
    observer.events.clear();
    console.runUntil(kFirstTick);

    EXPECT_EQ(s.Score, 300);
    EXPECT_TRUE(s.Chance);
    EXPECT_EQ(s.Punti_Presa, 2);
    EXPECT_EQ(s.Vite, 3);
    EXPECT_FALSE(s.Comandi_Attivi);
    EXPECT_FALSE(console.timer(TimerId::Lampeggio).enabled());
    EXPECT_FALSE(console.timer(TimerId::Braccio2).enabled());
    EXPECT_TRUE(console.timer(TimerId::MusicaMiss).enabled());
    EXPECT_TRUE(console.timer(TimerId::AnanCade).enabled());
    EXPECT_EQ(litPineapples(), (std::set<std::string>{"Im_AnanD6"}));
    const std::vector<std::string> sounds = soundsSince(mark);
    const auto chance = std::find(sounds.begin(), sounds.end(), "MPlayer_Music2 open .\\SOUND\\CHANCE.WAV");
    const auto miss = std::find(sounds.begin(), sounds.end(), "MPlayer_Music2 open .\\SOUND\\MISS.WAV");
    ASSERT_NE(chance, sounds.end());
    ASSERT_NE(miss, sounds.end());
    EXPECT_LT(chance, miss);
    EXPECT_EQ(std::vector<std::string>(miss - 7, miss), kStopAll) << "the drop stops the chance tune";
    EXPECT_EQ(count(observer.events, "Timer_Lampeggio off"), 1);

    // The chance pause never ends on its own; the miss runs instead. From
    // position 2 the dance begins 2876 ms after the drop.
    console.runUntil(kFirstTick + 3800);
    EXPECT_TRUE(s.Chance);
    EXPECT_FALSE(s.Comandi_Attivi);
    // 3200 + 2876 + 2200 = 8276 ms is the moment the life is lost, not a millisecond sooner.
    // Chance ends with it and Punti_Presa falls from 2 to 1; the controls are checked 200 ms
    // later.
    console.runUntil(kFirstTick + 2876 + 2200 - 1);
    EXPECT_EQ(s.Vite, 3);
    console.runUntil(kFirstTick + 2876 + 2200);
    EXPECT_EQ(s.Vite, 2);
    EXPECT_EQ(s.Punti_Presa, 1);
    EXPECT_FALSE(s.Chance);
    console.runUntil(kFirstTick + 2876 + 2400);
    EXPECT_TRUE(s.Comandi_Attivi);
    EXPECT_TRUE(lit("Im_Miss1"));
    EXPECT_EQ(s.Posizione, 4);
}

} // namespace
} // namespace mombaro
