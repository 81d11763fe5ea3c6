// Misses and game over: the fall and the walk of a drop, the blinking flame
// of a burn, the dance, the resumption, the game-over tune with the best
// score, and the blinking that follows.
#include "fakes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace mombaro {
namespace {

using testing::GameFixture;
using testing::barrelName;
using testing::flameName;
using testing::jugglerName;
using testing::pineappleName;

constexpr Millis kMissTick = 3200; // the first game tick after a release at 0

// After a release at 0 play has begun (2925 ms); the misses are set up to
// happen at the first game tick, 3200 ms.
class Misses : public ::testing::Test, protected GameFixture {
protected:
    // Every test here starts with this fixture's game already running from time 0. The tests that
    // loop over cases build their own GameFixture instead, so no state carries over from one case
    // to the next.
    void SetUp() override { startGame(); }

    // A pineapple of a column he does not serve falls past his hands at 3200.
    int setUpDrop(int position)
    {
        // Column 1 is the one that falls for position 4, column 3 for positions 1 to 3. The order
        // of the calls matters: all three columns first get a pineapple at row 2, then the falling
        // column's is put again at row 5, one tick from being missed.
        placeJuggler(position);
        const int column = position == 4 ? 1 : 3;
        for (int c = 1; c <= 3; ++c)
            putPineapple(c, 2, 1);
        putPineapple(column, 5, 6);
        // With Fase_Anan set, the tick at 3200 moves the pineapples. With it clear, a tick moves
        // the flames, as the end of the drop test shows, and nothing would fall.
        arrange([&](ConsoleState& s) { s.game.Fase_Anan = true; });
        return column;
    }
    // The flame of `side` burns him at 3200.
    void setUpBurn(int side, int position)
    {
        // Fase_Anan is left alone here, so the tick at 3200 is one for the flames, and the flame
        // at row 5 reaches him.
        placeJuggler(position);
        putFlames({{side, 5}});
    }
    // Builds the full set of juggler elements expected to be lit at position p: the body, the
    // barrel and the named parts. Tests compare it for equality with litJuggler(), so a part left
    // lit at another position fails as surely as a missing one.
    std::set<std::string> pose(int p, std::initializer_list<const char*> parts) const
    {
        std::set<std::string> names = {jugglerName(p, ""), barrelName(p)};
        for (const char* part : parts)
            names.insert(jugglerName(p, part));
        return names;
    }
};

struct DropCase {
    int position;
    Millis danceAfter; // after the drop
};

// GoogleTest finds this overload by argument type and uses it to describe the parameter when a
// case fails.
void PrintTo(const DropCase& c, std::ostream* os)
{
    *os << "drop at position " << c.position << ", dance " << c.danceAfter << " ms later";
}

class Drops : public Misses, public ::testing::WithParamInterface<DropCase> {};

// Follows one drop through its whole chain of timers: the fall, the walk to position 4, the eleven
// steps of the dance and the resumption. Most moments are probed twice, 1 ms before and exactly on
// time, so a step that comes early fails as well as one that comes late.
TEST_P(Drops, theFallenPineappleSmashesAt280MsTheJugglerWalksRightEvery488MsThenDancesAndPlayResumes)
{
    const DropCase d = GetParam();
    const int column = setUpDrop(d.position);
    // The key lock is set by hand to prove, at the end, that the resumption does not release it.
    arrange([](ConsoleState& state) {
        state.game.Tasto_Bloccato = true;
        state.game.Lato_Bruciato = 1; // from an earlier burn: a drop does not blink a flame
    });
    const GameState& s = console.state();
    console.runUntil(kMissTick);
    ASSERT_TRUE(console.timer(TimerId::MusicaMiss).enabled());
    // Level and tick interval are changed only once the tick at 3200 has run, so they cannot shift
    // the miss itself. Unusual values make it visible if the resumption were to reset either of
    // them.
    arrange([](ConsoleState& state) {
        state.game.Livello = 3;
        testing::retime(state, TimerId::Gioco, 578);
    });
    // Sounds up to the miss tick are left out; soundsSince(mark) then holds only those of the walk
    // and the dance.
    const std::size_t mark = sound.calls.size();

    console.runUntil(kMissTick + 279);
    EXPECT_TRUE(lit(pineappleName(column, 6)));
    console.runUntil(kMissTick + 280);
    EXPECT_FALSE(lit(pineappleName(column, 6)));
    EXPECT_TRUE(lit(pineappleName(column, 7)));
    // The two pineapples that setUpDrop left at row 2 must have gone out, so the fallen one is the
    // only one lit.
    EXPECT_EQ(litPineapples().size(), 1u);
    EXPECT_FALSE(console.timer(TimerId::AnanCade).enabled());

    std::vector<std::string> walkSounds;
    // One step per position still to go, none from position 4. From position 1 the steps fall at
    // 5100, 5588 and 6076, and the dance follows one more interval later, at 6564.
    for (int p = d.position; p < 4; ++p) {
        const Millis step = kMissTick + 1900 + 488 * (p - d.position);
        console.runUntil(step - 1);
        EXPECT_EQ(s.Posizione, p) << step;
        console.runUntil(step);
        EXPECT_EQ(s.Posizione, p + 1) << step;
        EXPECT_EQ(litJuggler(), pose(p + 1, {"_BrG", "_GsxG", "_GdxG"})) << step;
        // The same timer waits 1900 ms before the first step and 488 ms from then on.
        EXPECT_EQ(console.timer(TimerId::MusicaMiss).interval(), 488);
        // The expected sounds grow in step with the walk, so the later comparison checks their
        // order and number for each starting position.
        walkSounds.insert(walkSounds.end(), {"MPlayer_Music2 stop", "MPlayer_Step play"});
    }
    const Millis dance = kMissTick + d.danceAfter;
    // MusicaMiss drives the walk and hands over to MusicaMiss2, which drives the dance. The two
    // must change over in the same tick, with no step danced yet.
    console.runUntil(dance - 1);
    EXPECT_FALSE(console.timer(TimerId::MusicaMiss2).enabled());
    console.runUntil(dance);
    EXPECT_FALSE(console.timer(TimerId::MusicaMiss).enabled());
    EXPECT_TRUE(console.timer(TimerId::MusicaMiss2).enabled());
    EXPECT_EQ(s.Passo, 0);
    EXPECT_EQ(s.Posizione, 4);
    walkSounds.insert(walkSounds.end(), {"MPlayer_Music2 open .\\SOUND\\MISS2.WAV", "MPlayer_Music2 play"});
    EXPECT_EQ(soundsSince(mark), walkSounds);

    console.runUntil(dance + 200);
    EXPECT_EQ(s.Passo, 1);
    EXPECT_TRUE(lit("Im_Gogo4_GsxS"));
    EXPECT_TRUE(lit("Im_Pelzo2"));
    // The dance has eleven steps of 200 ms, and the life is taken only at the last one, 2200 ms
    // in.
    console.runUntil(dance + 2199);
    EXPECT_EQ(s.Vite, 3);
    console.runUntil(dance + 2200);
    EXPECT_EQ(s.Vite, 2);
    EXPECT_FALSE(console.timer(TimerId::MusicaMiss2).enabled());
    EXPECT_TRUE(litFlames().empty()) << "no flame blinks in the dance of a drop";
    EXPECT_EQ(litJuggler(), pose(4, {"_BrG", "_GsxG", "_GdxG"}));

    // The board is restored 200 ms after the last step. Until then the controls stay dead and the
    // fallen pineapple stays on the floor.
    console.runUntil(dance + 2399);
    EXPECT_FALSE(s.Comandi_Attivi);
    EXPECT_TRUE(lit(pineappleName(column, 7)));
    console.runUntil(dance + 2400);
    EXPECT_TRUE(s.Comandi_Attivi);
    EXPECT_FALSE(s.Fase_Anan);
    EXPECT_TRUE(s.Tasto_Bloccato) << "the resumption leaves the key lock";
    EXPECT_EQ(s.Livello, 3);
    EXPECT_EQ(console.timer(TimerId::Gioco).interval(), 578);
    EXPECT_TRUE(console.timer(TimerId::Gioco).enabled());
    EXPECT_TRUE(console.timer(TimerId::Gambe).enabled());
    EXPECT_FALSE(console.timer(TimerId::RiprendiGioco).enabled());
    // The resumption sets up a fixed board. Height and lit element must agree: columns 1 to 3
    // stand at rows 3, 3 and 1, which are S3, C3 and D1. Index 0 belongs to no column and stays 0.
    EXPECT_EQ(litPineapples(), (std::set<std::string>{"Im_AnanS3", "Im_AnanC3", "Im_AnanD1"}));
    EXPECT_EQ(s.Altezza_Anan, (std::array<std::int32_t, 4>{0, 3, 3, 1}));
    EXPECT_EQ(s.Meta_Anan, (std::array<std::int32_t, 4>{0, 1, 6, 6}));
    EXPECT_EQ(litFlames(), (std::set<std::string>{"Im_FiammaS1"}));
    EXPECT_EQ(litJuggler(), pose(4, {"_BrG", "_GsxG", "_GdxS"})) << "play pose at position 4";
    EXPECT_TRUE(lit("Im_Miss1"));
    EXPECT_FALSE(lit("Im_Miss2"));
    EXPECT_EQ(soundsSince(mark), walkSounds) << "the dance and the resumption play nothing";

    // The first game tick after the resumption moves the flames.
    console.runUntil(dance + 2400 + 577);
    EXPECT_TRUE(lit("Im_FiammaS1"));
    // The kept interval of 578 ms counts afresh from the resumption. This tick moves the flame
    // from row 1 to row 2 and leaves the pineapples, because Fase_Anan was cleared.
    console.runUntil(dance + 2400 + 578);
    EXPECT_TRUE(lit("Im_FiammaS2"));
    EXPECT_TRUE(lit("Im_AnanS3"));
}

// Each delay is 1900 ms plus 488 ms for each position short of 4. Position 2 gives 1900 + 2 * 488
// = 2876. Position 4 has no walk and dances after the first wait alone.
INSTANTIATE_TEST_SUITE_P(ByPosition, Drops,
                         ::testing::Values(DropCase{1, 3364}, DropCase{2, 2876}, DropCase{3, 2388}, DropCase{4, 1900}));

// He stands at position 2, where the game starts, so columns 1 and 3 are both missed in the same
// tick. One drop must not hide or replace the other, while the centre pineapple at row 2 goes out.
TEST_F(Misses, twoDroppedPineapplesBothLieOnTheFloorAfter280Ms)
{
    putPineapple(1, 5, 6);
    putPineapple(2, 2, 1);
    putPineapple(3, 5, 6);
    arrange([&](ConsoleState& s) { s.game.Fase_Anan = true; });
    console.runUntil(kMissTick + 280);
    EXPECT_EQ(litPineapples(), (std::set<std::string>{"Im_AnanS7", "Im_AnanD7"}));
}

// What is lit after one step of the dance. In each row a leg is either up or down, never both.
// Even steps put both legs down and light the flame, odd steps hide it, and Pelzo changes every
// two steps, starting with a jump.
struct DanceStep {
    bool gsxS, gsxG, gdxS, gdxG;
    bool pelzoJumps;
    bool flame;
};

// Steps 1 to 11 of the dance.
const DanceStep kDance[] = {
    {true, false, true, false, true, false},  {false, true, false, true, true, true},
    {false, true, true, false, false, false}, {false, true, false, true, false, true},
    {true, false, false, true, true, false},  {false, true, false, true, true, true},
    {true, false, true, false, false, false}, {false, true, false, true, false, true},
    {false, true, true, false, true, false},  {false, true, false, true, true, true},
    {false, true, false, true, false, false},
};

struct BurnCase {
    int side;
    int position;
};

void PrintTo(const BurnCase& c, std::ostream* os)
{
    *os << (c.side == 1 ? "left" : "right") << " flame, position " << c.position;
}

class BurnDances : public Misses, public ::testing::WithParamInterface<BurnCase> {};

// Unlike a drop, a burn has no walk: the dance starts at once in the tick of the burn, at the
// position where he stands, and its first step comes 200 ms later.
TEST_P(BurnDances, theJugglerDancesWhereHeWasBurntWhileTheFlameBlinksSixTimesOffAndFiveOn)
{
    const BurnCase b = GetParam();
    setUpBurn(b.side, b.position);
    // With two lives the miss leaves one, so the dance ends in a resumption and not in game over,
    // and the mark to expect is Im_Miss2.
    arrange([&](ConsoleState& s) { s.game.Vite = 2; });
    console.runUntil(kMissTick);
    const GameState& s = console.state();
    ASSERT_TRUE(s.Bruciato);
    const std::string flame = flameName(b.side, 5);
    const int p = b.position;
    const std::size_t mark = sound.calls.size();
    // Both legs down before the dance, so every change of step 1 shows.
    setLit(jugglerName(p, "_GsxS"), false);
    setLit(jugglerName(p, "_GsxG"), true);
    setLit(jugglerName(p, "_GdxS"), false);
    setLit(jugglerName(p, "_GdxG"), true);
    console.runUntil(kMissTick + 199);
    EXPECT_EQ(s.Passo, 0);
    // Cleared 1 ms before the step, so that the list compared next holds just the changes of step
    // 1, in the order they are made: + for shown, - for hidden.
    observer.shownAndHidden.clear();
    console.runUntil(kMissTick + 200);
    EXPECT_EQ(observer.shownAndHidden,
              (std::vector<std::string>{"+" + jugglerName(p, "_GsxS"), "-" + jugglerName(p, "_GsxG"),
                                        "+" + jugglerName(p, "_GdxS"), "-" + jugglerName(p, "_GdxG"), "-Im_Pelzo1",
                                        "+Im_Pelzo2", "-" + flame}));

    int flameOff = 0;
    int flameOn = 0;
    for (int k = 1; k <= 11; ++k) {
        const DanceStep& d = kDance[k - 1];
        const Millis at = kMissTick + 200 * k;
        // Step 1 has already been run above, so there is no going back to the moment before it.
        if (k > 1) {
            console.runUntil(at - 1);
            EXPECT_EQ(s.Passo, k - 1);
        }
        console.runUntil(at);
        EXPECT_EQ(s.Passo, k);
        EXPECT_EQ(lit(jugglerName(p, "_GsxS")), d.gsxS) << "step " << k;
        EXPECT_EQ(lit(jugglerName(p, "_GsxG")), d.gsxG) << "step " << k;
        EXPECT_EQ(lit(jugglerName(p, "_GdxS")), d.gdxS) << "step " << k;
        EXPECT_EQ(lit(jugglerName(p, "_GdxG")), d.gdxG) << "step " << k;
        EXPECT_EQ(lit("Im_Pelzo2"), d.pelzoJumps) << "step " << k;
        EXPECT_EQ(lit("Im_Pelzo1"), !d.pelzoJumps) << "step " << k;
        EXPECT_EQ(lit(flame), d.flame) << "step " << k;
        // Counting the lit flames shows that the flame that burnt him is the only one on the board
        // while it blinks.
        EXPECT_EQ(litFlames().size(), d.flame ? 1u : 0u) << "step " << k;
        EXPECT_TRUE(lit(jugglerName(p, "_BrG"))) << "step " << k;
        EXPECT_TRUE(lit(jugglerName(p, ""))) << "step " << k;
        EXPECT_EQ(s.Posizione, p);
        (d.flame ? flameOn : flameOff) += 1;
    }
    EXPECT_EQ(flameOff, 6);
    EXPECT_EQ(flameOn, 5);
    EXPECT_EQ(s.Vite, 1);
    // The resumption comes 200 ms after step 11, as after a drop, but here he stays at position p
    // and takes the play pose there.
    console.runUntil(kMissTick + 2400);
    EXPECT_TRUE(s.Comandi_Attivi);
    EXPECT_EQ(s.Posizione, p);
    EXPECT_EQ(litJuggler(), pose(p, {"_BrG", "_GsxG", "_GdxS"}));
    EXPECT_EQ(litFlames(), (std::set<std::string>{"Im_FiammaS1"}));
    EXPECT_EQ(litPineapples(), (std::set<std::string>{"Im_AnanS3", "Im_AnanC3", "Im_AnanD1"}));
    EXPECT_TRUE(lit("Im_Miss2"));
    EXPECT_TRUE(soundsSince(mark).empty()) << "a burn's dance plays nothing of its own";
}

// The left flame is paired with positions 1 and 2, the right one with 3 and 4.
INSTANTIATE_TEST_SUITE_P(BySideAndPosition, BurnDances,
                         ::testing::Values(BurnCase{1, 2}, BurnCase{1, 1}, BurnCase{2, 3}, BurnCase{2, 4}));

TEST_F(Misses, theMissMarksShowOnlyTheMarkOfTheLivesLeft)
{
    struct Marks {
        int vite;
        const char* shown; // nullptr: none
    };
    // The mark's number is 3 minus the lives left: 2 lives show mark 1, and 0 lives show mark 3.
    // Values for which that gives no mark from 1 to 3, such as 3, 4 and -1, light nothing.
    for (const Marks m : {Marks{3, nullptr}, Marks{2, "Im_Miss1"}, Marks{1, "Im_Miss2"}, Marks{0, "Im_Miss3"},
                          Marks{-1, nullptr}, Marks{4, nullptr}}) {
        // Mostra_Vite only lights marks, so those of the case before have to be put out by hand.
        for (const char* mark : {"Im_Miss1", "Im_Miss2", "Im_Miss3"})
            setLit(mark, false);
        arrange([&](ConsoleState& s) { s.game.Vite = m.vite; });
        testing::ConsoleProbe::Mostra_Vite(console);
        for (const char* mark : {"Im_Miss1", "Im_Miss2", "Im_Miss3"})
            EXPECT_EQ(lit(mark), m.shown != nullptr && std::string(m.shown) == mark) << m.vite << ' ' << mark;
    }
    // It only shows: a mark lit before stays lit.
    setLit("Im_Miss1", true);
    arrange([&](ConsoleState& s) { s.game.Vite = 1; });
    testing::ConsoleProbe::Mostra_Vite(console);
    EXPECT_TRUE(lit("Im_Miss1"));
    EXPECT_TRUE(lit("Im_Miss2"));
}

// Step 11 does the bookkeeping of a miss and picks the way on by the lives left: above zero it
// starts RiprendiGioco, at zero it starts Over.
TEST_F(Misses, theLastStepOfTheDanceCountsTheMissEndsDoublePointsAndResumesOrEndsTheGame)
{
    struct Count {
        int viteBefore;
        bool resumes;
    };
    for (const Count c : {Count{3, true}, Count{2, true}, Count{1, false}}) {
        GameFixture f;
        f.startGame();
        f.placeJuggler(2);
        f.putFlames({{1, 5}});
        f.arrange([&c](ConsoleState& state) {
            state.game.Vite = c.viteBefore;
            state.game.Punti_Presa = 2;
            state.game.Chance = true; // the one exception: a drop in the tick of the chance catch
            // Lights the marks that earlier misses would have left: mark 1 from two lives down,
            // mark 2 at the last life.
            testing::setLit(state, "Im_Miss1", c.viteBefore <= 2);
            testing::setLit(state, "Im_Miss2", c.viteBefore <= 1);
        });
        const GameState& s = f.console.state();
        const Millis step11 = kMissTick + 2200;
        f.console.runUntil(step11);
        EXPECT_EQ(s.Vite, c.viteBefore - 1);
        EXPECT_EQ(s.Punti_Presa, 1);
        EXPECT_FALSE(s.Chance);
        EXPECT_EQ(f.console.timer(TimerId::RiprendiGioco).enabled(), c.resumes);
        EXPECT_EQ(f.console.timer(TimerId::Over).enabled(), !c.resumes);
        f.console.runUntil(step11 + 199);
        EXPECT_FALSE(s.Comandi_Attivi);
        // The two timers differ in length: the resumption comes 200 ms after step 11, the end of
        // the game 400 ms after it. At 200 ms the controls must therefore come back only if a life
        // is left.
        f.console.runUntil(step11 + 200);
        EXPECT_EQ(s.Comandi_Attivi, c.resumes) << c.viteBefore;
        f.console.runUntil(step11 + 399);
        EXPECT_FALSE(f.lit("Im_Miss3"));
        f.console.runUntil(step11 + 400);
        // Marks add up. Going from 3 lives to 2 lights mark 1 alone, while the last miss leaves
        // all three lit.
        EXPECT_TRUE(f.lit("Im_Miss1")) << c.viteBefore;
        EXPECT_EQ(f.lit("Im_Miss2"), c.viteBefore <= 2) << c.viteBefore;
        EXPECT_EQ(f.lit("Im_Miss3"), !c.resumes) << c.viteBefore;
    }
}

TEST_F(Misses, aDropWhileTheArmIsUpAtPositionFourLeavesItUpIntoPlayElsewhereTheWalkLowersIt)
{
    for (int position : {4, 2}) {
        GameFixture f;
        f.startGame();
        const int column = position == 4 ? 1 : 3;
        f.placeJuggler(position);
        for (int c = 1; c <= 3; ++c)
            f.putPineapple(c, 2, 1);
        f.putPineapple(column, 5, 6);
        f.arrange([&](ConsoleState& s) { s.game.Fase_Anan = true; });
        // A catch 50 ms before the drop: the arm is up, its timer running.
        f.console.runUntil(kMissTick - 50);
        f.setLit(jugglerName(position, "_BrG"), false);
        f.setLit(jugglerName(position, "_BrS"), true);
        f.arrange([&](ConsoleState& s) {
            // The timer that would lower the arm is started to match the position, as a catch
            // would leave it.
            testing::startTimer(s, position == 4 ? TimerId::Braccio4 : TimerId::Braccio2);
        });
        f.console.runUntil(kMissTick);
        // The miss tick stops the arm timers, so from here on only the walk can bring the arm
        // down.
        EXPECT_FALSE(f.console.timer(TimerId::Braccio4).enabled());
        EXPECT_FALSE(f.console.timer(TimerId::Braccio2).enabled());
        // The delay of the drop plus the 2400 ms of dance and pause: 3200 + 1900 + 2400 = 7500 for
        // position 4, and 3200 + 2876 + 2400 = 8476 for position 2.
        const Millis resumed = kMissTick + (position == 4 ? 1900 : 2876) + 2400;
        f.console.runUntil(resumed);
        ASSERT_TRUE(f.console.state().Comandi_Attivi);
        EXPECT_EQ(f.lit("Im_Gogo4_BrS"), position == 4) << position;
        EXPECT_EQ(f.lit("Im_Gogo4_BrG"), position != 4) << position;
        EXPECT_FALSE(f.lit(jugglerName(2, "_BrS"))) << position;
    }
}

class GameOver : public Misses {
protected:
    // Eleven dance steps of 200 ms and the 400 ms wait of the Over timer give 3200 + 2200 + 400 =
    // 5800.
    static constexpr Millis kOver = kMissTick + 2200 + 400;

    // The last miss: a burn at 3200 with one life left; the tune at 5800.
    void lastMiss(int mode, int score)
    {
        arrange([&](ConsoleState& s) {
            s.game.Modo = mode;
            s.game.Score = score;
            s.game.Vite = 1;
        });
        setUpBurn(1, 2);
    }
};

TEST_F(GameOver, theTunePlaysAtFourHundredMsThenTheJugglerAndPelzoBlinkFromThirtySevenFiftyMsEvery800Ms)
{
    lastMiss(1, 0);
    console.runUntil(kOver - 1);
    const std::size_t mark = sound.calls.size();
    observer.events.clear();
    EXPECT_FALSE(lit("Im_Miss3"));
    console.runUntil(kOver);
    EXPECT_TRUE(lit("Im_Miss3"));
    EXPECT_EQ(soundsSince(mark),
              (std::vector<std::string>{"MPlayer_Music2 open .\\SOUND\\OVER.WAV", "MPlayer_Music2 play"}));
    // Over fires once: it turns itself off before it sets Lampeggio to 3750 ms and starts it. The
    // order of the events is part of what is checked.
    EXPECT_EQ(observer.events, (std::vector<std::string>{"Timer_Over off", "Timer_Lampeggio interval 3750",
                                                         "Timer_Lampeggio on"}));
    const GameState& s = console.state();
    // The game still counts as running during the tune; In_Gioco falls only with the first blink.
    EXPECT_TRUE(s.In_Gioco);
    EXPECT_EQ(litJuggler(), pose(2, {"_BrG", "_GsxG", "_GdxG"}));
    EXPECT_TRUE(lit("Im_Pelzo1"));

    console.runUntil(kOver + 3749);
    EXPECT_TRUE(s.In_Gioco);
    EXPECT_TRUE(lit("Im_Pelzo1"));
    const std::set<std::string> down = pose(2, {"_BrG", "_GsxG", "_GdxG"});
    const std::set<std::string> up = pose(2, {"_BrG", "_GsxS", "_GdxS"});
    // The first blink comes at 5800 + 3750 = 9550, the next at 10350. Even blinks raise both legs
    // and make Pelzo jump, odd ones put them back. The check 1 ms earlier proves that the previous
    // picture held for the full 800 ms.
    for (int blink = 0; blink < 12; ++blink) {
        const Millis at = kOver + 3750 + 800 * blink;
        console.runUntil(at - 1);
        EXPECT_EQ(litJuggler(), blink % 2 == 0 ? down : up) << at;
        console.runUntil(at);
        const bool jumps = blink % 2 == 0;
        EXPECT_EQ(lit("Im_Pelzo2"), jumps) << at;
        EXPECT_EQ(lit("Im_Pelzo1"), !jumps) << at;
        EXPECT_EQ(litJuggler(), jumps ? up : down) << at;
        EXPECT_FALSE(s.In_Gioco);
        // The long first wait is used once; the first blink itself shortens the interval to 800
        // ms.
        EXPECT_EQ(console.timer(TimerId::Lampeggio).interval(), 800);
        EXPECT_TRUE(console.timer(TimerId::Lampeggio).enabled());
    }
    // Score, marks and the game mark stay; nothing else plays.
    EXPECT_EQ(digits(), "-000");
    for (const char* kept : {"Im_Miss3", "Im_GameA"})
        EXPECT_TRUE(lit(kept)) << kept;
    EXPECT_EQ(soundsSince(mark).size(), 2u);
}

struct BestCase {
    const char* name;
    int mode;
    int score;
    int storedA;
    int storedB;
    std::map<std::string, std::int32_t> written; // beyond what was stored
};

TEST_F(GameOver, onlyAScoreAboveTheBestOfTheGamePlayedIsSavedUnderItsName)
{
    // Equal scores count as no improvement, and the best of the other game plays no part: 3 points
    // in game A beat the 1 stored for B but not the 5 stored for A, so nothing is written.
    const BestCase table[] = {
        {"aAbove", 1, 10, 5, 0, {{"HiScoreA", 10}}},
        {"aEqual", 1, 5, 5, 0, {}},
        {"aBelow", 1, 4, 5, 0, {}},
        {"aAboveOtherBest", 1, 3, 5, 1, {}},
        {"bAbove", 2, 10, 0, 5, {{"HiScoreB", 10}}},
        {"bEqual", 2, 5, 0, 5, {}},
        {"bBelowButAboveA", 2, 3, 0, 5, {}},
    };
    for (const BestCase& b : table) {
        GameFixture f;
        f.storeBestScores(b.storedA, b.storedB);
        f.startGame(b.mode == 1 ? "Puls_GameA" : "Puls_GameB");
        f.arrange([&b](ConsoleState& state) {
            state.game.Score = b.score;
            state.game.Vite = 1;
        });
        const GameState& s = f.console.state();
        f.placeJuggler(2);
        f.putFlames({{1, 5}});
        f.console.runUntil(kOver - 1);
        EXPECT_EQ(s.HiscoreA, b.storedA) << b.name << ": no change before the game is over";
        f.console.runUntil(kOver);
        // A name written in another letter case replaces the stored value.
        std::map<std::string, std::int32_t> expected = {{"HiscoreA", b.storedA}, {"HiscoreB", b.storedB}};
        // The expected map keeps the spelling already in the store and takes only the new number,
        // so 10 written to HiScoreA shows up under HiscoreA, with no second entry.
        for (auto& [name, stored] : expected) {
            for (const auto& [written, score] : b.written) {
                if (sameValueName(name, written))
                    stored = score;
            }
        }
        EXPECT_EQ(f.store.integers(), expected) << b.name;
        const bool raisesA = b.written.count("HiScoreA") != 0;
        const bool raisesB = b.written.count("HiScoreB") != 0;
        EXPECT_EQ(s.HiscoreA, raisesA ? b.score : b.storedA) << b.name;
        EXPECT_EQ(s.HiscoreB, raisesB ? b.score : b.storedB) << b.name;
        EXPECT_TRUE(f.observer.errors.empty()) << b.name;
        EXPECT_TRUE(f.console.timer(TimerId::Lampeggio).enabled()) << b.name;
    }
}

TEST_F(GameOver, aRefusedWriteIsReportedOnceAndTheBlinkingStillBegins)
{
    // The store turns down this one name, so the save at game over fails while the rest of the
    // ending goes on.
    store.refuseWrites("HiScoreA");
    lastMiss(1, 12);
    console.runUntil(kOver);
    EXPECT_EQ(observer.errors, (std::vector<std::string>{"Failed to set data for 'HiScoreA'"}));
    EXPECT_EQ(store.text("HiScoreA"), std::nullopt);
    // The new best score holds in memory even though the store has none.
    EXPECT_EQ(console.state().HiscoreA, 12);
    EXPECT_EQ(console.timer(TimerId::Lampeggio).interval(), 3750);
    EXPECT_TRUE(console.timer(TimerId::Lampeggio).enabled());
    console.runUntil(kOver + 3750);
    EXPECT_FALSE(console.state().In_Gioco);
    EXPECT_TRUE(lit("Im_Pelzo2"));
    // Five more blinks must not try the write again, so the one error stays the only one.
    console.runUntil(kOver + 3750 + 800 * 5);
    EXPECT_EQ(observer.errors.size(), 1u);
}

TEST_F(GameOver, aHigherBestScoreTheStoreAlreadyHoldsStaysAndIsShown)
{
    // Another copy of the program saved 358 after this one read the best
    // scores at start-up.
    store.plantText("HiScoreA", "358");
    // 334 beats the best score read at start-up but not the 358 now in the store, so the console
    // does try to save and the store decides.
    lastMiss(1, 334);
    console.runUntil(kOver);
    EXPECT_EQ(store.text("HiScoreA"), "358") << "the store keeps the higher score";
    EXPECT_EQ(console.state().HiscoreA, 358) << "the console takes the score the store kept";
    EXPECT_TRUE(observer.errors.empty());
    EXPECT_TRUE(console.timer(TimerId::Lampeggio).enabled());

    // Holding Game A once the blinking has begun shows it.
    console.runUntil(kOver + 3750);
    ASSERT_FALSE(console.state().In_Gioco);
    const Rect& r = element(elementId("Puls_GameA")).place;
    // The button is pressed at its centre and not released, because the best score is looked at
    // while it is held.
    console.mouseDown(r.left + r.width / 2, r.top + r.height / 2, MouseButton::Left);
    EXPECT_EQ(digits(), "-358");
}

// A game in which no key is touched: the juggler stays at position 2, the tick
// catches the centre pineapple once per life, and the first flame burns him
// each time it reaches row 5.
TEST_F(GameOver, aWholeGameWithoutKeysIsThreeBurnsAndEndsWithThreePoints)
{
    for (const char* button : {"Puls_GameA", "Puls_GameB"}) {
        GameFixture f;
        // Both best scores are 2, so the final 3 points beat either one, and a save under the
        // wrong game would show.
        f.storeBestScores(2, 2);
        f.startAndOpen();
        f.clickAt(button);
        const GameState& s = f.console.state();
        struct Burn {
            Millis at;
            int viteAfter;
        };
        // Each life lasts the same time after a resumption: 8400 + 2400 = 10800, and 5850 ms later
        // comes the burn at 16650; again 19050 leads to 24900. A change to the tick interval or to
        // the resumed board moves these times.
        for (const Burn b : {Burn{8400, 2}, Burn{16650, 1}, Burn{24900, 0}}) {
            f.console.runUntil(b.at - 1);
            EXPECT_TRUE(s.Comandi_Attivi) << button << ' ' << b.at;
            f.console.runUntil(b.at);
            EXPECT_TRUE(s.Bruciato) << button << ' ' << b.at;
            EXPECT_EQ(s.Lato_Bruciato, 1);
            EXPECT_FALSE(s.Comandi_Attivi) << button << ' ' << b.at;
            f.console.runUntil(b.at + 2200);
            EXPECT_EQ(s.Vite, b.viteAfter) << button << ' ' << b.at;
            // One point for each life used up: 2 lives left means 1 point, none left means 3.
            EXPECT_EQ(s.Score, 3 - b.viteAfter) << button << ' ' << b.at;
            f.console.runUntil(b.at + 2399);
            EXPECT_FALSE(s.Comandi_Attivi);
            f.console.runUntil(b.at + 2400);
            // After the third burn no life is left, so the controls stay off at the moment when
            // play would have resumed.
            EXPECT_EQ(s.Comandi_Attivi, b.viteAfter > 0) << button << ' ' << b.at;
        }
        EXPECT_EQ(s.HiscoreA, 2) << "the best score changes only at game over";
        EXPECT_EQ(s.HiscoreB, 2);
        f.console.runUntil(27499);
        EXPECT_FALSE(f.lit("Im_Miss3"));
        // The last burn plus the dance and the wait before the end: 24900 + 2200 + 400 = 27500.
        // The blinking then starts 3750 ms later, at 31250.
        f.console.runUntil(27500);
        EXPECT_TRUE(f.lit("Im_Miss1"));
        EXPECT_TRUE(f.lit("Im_Miss2"));
        EXPECT_TRUE(f.lit("Im_Miss3"));
        EXPECT_EQ(f.digits(), "-003");
        const bool gameA = std::string_view(button) == "Puls_GameA";
        EXPECT_EQ(f.store.integers(),
                  (std::map<std::string, std::int32_t>{{"HiscoreA", gameA ? 3 : 2}, {"HiscoreB", gameA ? 2 : 3}}))
            << button;
        EXPECT_EQ(gameA ? s.HiscoreA : s.HiscoreB, 3);
        EXPECT_EQ(gameA ? s.HiscoreB : s.HiscoreA, 2);
        f.console.runUntil(31249);
        EXPECT_TRUE(s.In_Gioco);
        f.console.runUntil(31250);
        EXPECT_FALSE(s.In_Gioco);
        EXPECT_TRUE(f.lit("Im_Pelzo2"));
        EXPECT_EQ(s.Modo, gameA ? 1 : 2) << "the mode stays after the game";
        EXPECT_TRUE(f.observer.errors.empty());
    }
}

} // namespace
} // namespace mombaro
