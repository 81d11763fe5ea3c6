// Game A, Game B and ACL: the best score while a game button is held, the
// start walk after its release, and the reset that stops everything.
#include "fakes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mombaro {
namespace {

using testing::GameFixture;

// Together with the marks below, the juggler, the pineapples and the flames, these names make up
// the screen that expectDarkBut looks at. A segment missing from the lists would not be noticed
// when it is lit wrongly.
const std::vector<std::string> kScenery = {
    "Im_Scaletta1", "Im_Scaletta2", "Im_Tanica1", "Im_Tanica2", "Im_Sbarra1",  "Im_Sbarra2",
    "Im_Sbarra3",   "Im_Sbarra4",   "Im_Sbarra5", "Im_Sbarra6", "Im_Sbarra7",  "Im_Sbarra8",
    "Im_Sbarra9",   "Im_Sbarra10",  "Im_Pelzo1",  "Im_Pelzo2",  "Im_Bell1",    "Im_Bell2",
};
const std::vector<std::string> kMarks = {"Im_Miss1", "Im_Miss2", "Im_Miss3", "Im_GameA",
                                         "Im_GameB", "Im_TimeAM", "Im_TimePM", "Im_TimePP"};

// `picture` names both the button's element, which a press with the left button hides, and the
// place where the tests click. `mark` is the segment lit from the press on, `otherMark` the one
// that must stay dark, and `mode` the value Modo takes on the release.
struct GameButton {
    const char* picture;
    const char* mark;
    const char* otherMark;
    int mode;
};

void PrintTo(const GameButton& b, std::ostream* os) { *os << b.picture; }
const GameButton kGameA{"Puls_GameA", "Im_GameA", "Im_GameB", 1};
const GameButton kGameB{"Puls_GameB", "Im_GameB", "Im_GameA", 2};

class Buttons : public ::testing::Test, protected GameFixture {
protected:
    std::pair<int, int> centre(std::string_view name) const
    {
        const Rect& r = element(elementId(name)).place;
        return {r.left + r.width / 2, r.top + r.height / 2};
    }
    // Press and release are kept apart, unlike in clickAt, because the two do different work here:
    // the press stops and clears, the release starts the game.
    void press(std::string_view name, MouseButton b = MouseButton::Left)
    {
        const auto [x, y] = centre(name);
        console.mouseDown(x, y, b);
    }
    void release(std::string_view name, MouseButton b = MouseButton::Left)
    {
        const auto [x, y] = centre(name);
        console.mouseUp(x, y, b);
    }
    bool anyTimerEnabled() const
    {
        for (int i = 0; i < kTimerCount; ++i) {
            if (console.timer(static_cast<TimerId>(i)).enabled())
                return true;
        }
        return false;
    }
    // Every segment of the game screen but the named ones is dark.
    void expectDarkBut(const std::set<std::string>& lit_) const
    {
        // Gathers the names of everything lit and compares the whole set, so the check fails for a
        // named segment that is dark as well as for an unnamed one that is lit. The digits are not
        // part of it and need their own check.
        std::set<std::string> on = litJuggler();
        for (const auto& group : {litPineapples(), litFlames(), litOf(kScenery), litOf(kMarks)})
            on.insert(group.begin(), group.end());
        EXPECT_EQ(on, lit_);
    }
    void expectEverySegmentLit() const
    {
        // Three columns of seven pineapples make 21 and two sides of seven flames make 14. The
        // juggler's 32 include the barrels, which belong to the position tables that litJuggler
        // goes through. Im_TimePM is the one mark that stays dark.
        EXPECT_EQ(litJuggler().size(), 32u);
        EXPECT_EQ(litPineapples().size(), 21u);
        EXPECT_EQ(litFlames().size(), 14u);
        EXPECT_EQ(litOf(kScenery).size(), kScenery.size());
        for (const char* mark : {"Im_Miss1", "Im_Miss2", "Im_Miss3", "Im_GameA", "Im_GameB", "Im_TimeAM", "Im_TimePP"})
            EXPECT_TRUE(lit(mark)) << mark;
        EXPECT_FALSE(lit("Im_TimePM"));
        EXPECT_EQ(digits(), "1200");
    }
};

class GameButtonPress : public Buttons, public ::testing::WithParamInterface<GameButton> {};

TEST_P(GameButtonPress, stopsEveryTimerAndSoundClearsTheScreenAndShowsTheBestScore)
{
    const GameButton& b = GetParam();
    // The scores must be in the store before the start-up, which reads them.
    storeBestScores(57, 8);
    startAndOpen();
    // Every timer is set running, so one that the press left alone would be missing from the list
    // of events below.
    arrange([](ConsoleState& s) {
        for (int i = 0; i < kTimerCount; ++i)
            testing::startTimer(s, static_cast<TimerId>(i));
    });
    observer.events.clear();
    sound.calls.clear();
    const GameState before = console.state();

    press(b.picture);

    // This list and the next are compared in order, so they fix the sequence of the stops and not
    // only their number: fourteen timers, seven channels.
    EXPECT_EQ(observer.events,
              (std::vector<std::string>{"Timer_Clock off", "Timer_MusicaIniziale off", "Timer_MusicaMiss off",
                                        "Timer_MusicaMiss2 off", "Timer_AnanCade off", "Timer_RiprendiGioco off",
                                        "Timer_Over off", "Timer_Lampeggio off", "Timer_Gambe off", "Timer_Gioco off",
                                        "TimerBraccio1 off", "TimerBraccio2 off", "TimerBraccio3 off",
                                        "TimerBraccio4 off"}));
    EXPECT_EQ(sound.calls, (std::vector<std::string>{"MPlayer_Music1 stop", "MPlayer_Music2 stop", "MPlayer_Step stop",
                                                     "MPlayer_Beep stop", "MPlayer_Biip stop", "MPlayer_Bleep stop",
                                                     "MPlayer_Boop stop"}));
    EXPECT_FALSE(lit(b.picture));
    expectDarkBut({b.mark});
    // A score takes the last three places, filled up with zeros, and the first place stays blank:
    // 57 reads -057 and 8 reads -008, where '-' stands for a place without a digit.
    EXPECT_EQ(digits(), b.mode == 1 ? "-057" : "-008");
    EXPECT_EQ(console.state(), before) << "holding the button changes no variable";

    // While the button is held nothing runs.
    sound.calls.clear();
    console.runUntil(20000);
    EXPECT_TRUE(sound.calls.empty());
    EXPECT_EQ(digits(), b.mode == 1 ? "-057" : "-008");
    EXPECT_FALSE(anyTimerEnabled());
}

// The old values are planted while the button is held, between the press and the release, so what
// changes afterwards is the work of the release alone. Each planted variable differs from what a
// new game starts with, and one that is not reset shows at once.
TEST_P(GameButtonPress, releaseSetsUpANewGameAndStartsTheMusicWithoutTouchingTheLastGamesPlaces)
{
    const GameButton& b = GetParam();
    startAndOpen();
    press(b.picture);
    // What a finished fast game at the fifth level leaves behind.
    arrange([](ConsoleState& state) {
        GameState& s = state.game;
        s.Score = 42;
        s.Punti_Presa = 2;
        s.Chance = true;
        s.Livello = 5;
        s.Punti_Livello = 7;
        s.Rarita_Fiamme = 7;
        s.Passo = 11;
        s.Posizione = 4;
        s.Vite = 0;
        s.Tasto_Bloccato = true;
        s.Altezza_Anan = {0, 7, 2, 4};
        s.Meta_Anan = {0, 6, 1, 2};
        testing::retime(state, TimerId::Gioco, 530);
    });
    // A reference to the console's own state, not a copy: bound before the release, it reads the
    // values after it.
    const GameState& s = console.state();
    observer.events.clear();
    sound.calls.clear();

    release(b.picture);

    EXPECT_TRUE(lit(b.picture));
    EXPECT_TRUE(s.In_Gioco);
    EXPECT_EQ(s.Modo, b.mode);
    EXPECT_EQ(s.Score, 0);
    EXPECT_EQ(s.Punti_Presa, 1);
    EXPECT_FALSE(s.Chance);
    EXPECT_EQ(s.Livello, 0);
    EXPECT_EQ(s.Punti_Livello, 0);
    EXPECT_EQ(s.Rarita_Fiamme, 12);
    EXPECT_EQ(s.Passo, 0);
    EXPECT_FALSE(s.Comandi_Attivi);
    // Kept until the last start step sets them.
    EXPECT_EQ(s.Posizione, 4);
    EXPECT_EQ(s.Vite, 0);
    EXPECT_TRUE(s.Tasto_Bloccato);
    EXPECT_EQ(s.Altezza_Anan, (std::array<std::int32_t, 4>{0, 7, 2, 4}));
    EXPECT_EQ(s.Meta_Anan, (std::array<std::int32_t, 4>{0, 6, 1, 2}));

    EXPECT_EQ(sound.calls, (std::vector<std::string>{"MPlayer_Music2 open .\\SOUND\\MISS.WAV", "MPlayer_Music1 rewind",
                                                     "MPlayer_Music1 play"}));
    // The interval is set before the timer is switched on, so the first step comes 300 ms after
    // the release. Timer_Gioco goes back from the planted 530 to 650 but stays off; the walk
    // switches it on later.
    EXPECT_EQ(observer.events, (std::vector<std::string>{"Timer_Gioco interval 650", "Timer_MusicaIniziale interval 300",
                                                         "Timer_MusicaIniziale on"}));
    EXPECT_FALSE(console.timer(TimerId::Gioco).enabled());

    // The scenery of a game (the bell's bar stays dark), the mark and a score of 0.
    std::set<std::string> scenery(kScenery.begin(), kScenery.end());
    // Four of the eighteen scenery segments stay dark, so fourteen are expected, and the mark of
    // the chosen game makes fifteen.
    for (const char* dark : {"Im_Sbarra5", "Im_Pelzo2", "Im_Bell1", "Im_Bell2"})
        scenery.erase(dark);
    scenery.insert(b.mark);
    expectDarkBut(scenery);
    EXPECT_EQ(digits(), "-000");
}

// substr(5) cuts off "Puls_", which leaves GameA and GameB as the case names in the test report.
INSTANTIATE_TEST_SUITE_P(GameAAndB, GameButtonPress, ::testing::Values(kGameA, kGameB),
                         [](const auto& info) { return std::string(info.param.picture).substr(5); });

// `juggler` is the complete set of lit juggler segments, the barrel included, so a segment left
// over from the step before makes the comparison fail.
struct WalkStep {
    Millis at; // after the release
    std::set<std::string> juggler;
};

TEST_F(Buttons, theStartSequenceWalksFromOneToFourAndBackToTwoAtItsExactTimes)
{
    startAndOpen();
    press("Puls_GameA");
    // The places of a previous game, which the walk does not use.
    arrange([](ConsoleState& s) {
        s.game.Posizione = 4;
        s.game.Vite = 1;
        s.game.Tasto_Bloccato = true;
    });
    release("Puls_GameA");
    // Set to true so that the change to false by step 7 can be seen.
    arrange([](ConsoleState& s) { s.game.Fase_Anan = true; });
    sound.calls.clear();

    // The first step comes 300 ms after the release and the others 375 ms apart: 300 + 6 * 375 =
    // 2550 for step 7. Step 8 follows at 2925, the value of kStep8; it moves no juggler segment
    // and is checked after the loop.
    const std::vector<WalkStep> steps = {
        {300, {"Im_Gogo1", "Im_Gogo1_BrG", "Im_Gogo1_GsxG", "Im_Gogo1_GdxS", "Im_Botte1"}},
        {675, {"Im_Gogo2", "Im_Gogo2_BrG", "Im_Gogo2_GsxG", "Im_Gogo2_GdxS", "Im_Botte2"}},
        {1050, {"Im_Gogo3", "Im_Gogo3_BrG", "Im_Gogo3_GdxG", "Im_Gogo3_GsxS", "Im_Botte3"}},
        {1425, {"Im_Gogo4", "Im_Gogo4_BrS", "Im_Gogo4_GsxG", "Im_Gogo4_GdxG", "Im_Botte4"}},
        {1800, {"Im_Gogo3", "Im_Gogo3_BrG", "Im_Gogo3_GdxG", "Im_Gogo3_GsxS", "Im_Botte3"}},
        {2175, {"Im_Gogo2", "Im_Gogo2_BrS", "Im_Gogo2_GdxG", "Im_Gogo2_GsxG", "Im_Botte2"}},
        {2550, {"Im_Gogo2", "Im_Gogo2_BrG", "Im_Gogo2_GsxG", "Im_Gogo2_GdxS", "Im_Botte2"}},
    };
    std::set<std::string> previous;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const WalkStep& step = steps[i];
        // Looking one millisecond before the step and then at the step itself pins the time
        // exactly: a step that came early would already show here.
        console.runUntil(step.at - 1);
        EXPECT_EQ(litJuggler(), previous) << "before step " << i + 1;
        EXPECT_EQ(console.state().Passo, static_cast<int>(i));
        console.runUntil(step.at);
        EXPECT_EQ(litJuggler(), step.juggler) << "step " << i + 1;
        EXPECT_EQ(console.state().Passo, static_cast<int>(i + 1));
        EXPECT_EQ(console.timer(TimerId::MusicaIniziale).interval(), 375);
        EXPECT_EQ(console.state().Posizione, 4) << "the walk does not use Posizione";
        EXPECT_FALSE(console.state().Comandi_Attivi);
        EXPECT_TRUE(litPineapples().empty());
        EXPECT_TRUE(litFlames().empty());
        // i counts from 0, so 6 is step 7: the game's and the legs' timers start there, one step
        // before step 8 makes the controls active.
        EXPECT_EQ(console.timer(TimerId::Gioco).enabled(), i == 6) << "step " << i + 1;
        EXPECT_EQ(console.timer(TimerId::Gambe).enabled(), i == 6) << "step " << i + 1;
        previous = step.juggler;
    }
    EXPECT_FALSE(console.state().Fase_Anan) << "step 7 sets the flames to move first";

    console.runUntil(2924);
    EXPECT_EQ(console.state().Vite, 1);
    EXPECT_TRUE(console.state().Tasto_Bloccato);
    console.runUntil(2925);
    const GameState& s = console.state();
    EXPECT_EQ(litJuggler(), previous);
    EXPECT_EQ(litPineapples(), (std::set<std::string>{"Im_AnanS3", "Im_AnanC3", "Im_AnanD1"}));
    EXPECT_EQ(litFlames(), (std::set<std::string>{"Im_FiammaS1"}));
    // Columns count from 1, so 3, 3, 1 are the rows of columns S, C and D, matching the three
    // segments lit above.
    EXPECT_EQ(s.Altezza_Anan, (std::array<std::int32_t, 4>{0, 3, 3, 1}));
    EXPECT_EQ(s.Meta_Anan, (std::array<std::int32_t, 4>{0, 1, 6, 6}));
    EXPECT_EQ(s.Posizione, 2);
    EXPECT_EQ(s.Vite, 3);
    EXPECT_TRUE(s.Comandi_Attivi);
    EXPECT_FALSE(s.Tasto_Bloccato);
    EXPECT_FALSE(console.timer(TimerId::MusicaIniziale).enabled());
    EXPECT_TRUE(sound.calls.empty()) << "the walk itself plays nothing";

    // The first game tick and leg change come 650 ms after step 7.
    console.runUntil(3199);
    EXPECT_TRUE(lit("Im_FiammaS1"));
    EXPECT_TRUE(lit("Im_Gogo2_GsxG"));
    // Step 7 at 2550 plus the period of 650 makes 3200. The flame goes from row 1 to row 2 while
    // Passo stays at 8, since the walk's timer is off.
    console.runUntil(3200);
    EXPECT_TRUE(lit("Im_FiammaS2"));
    EXPECT_TRUE(lit("Im_Gogo2_GsxS"));
    EXPECT_EQ(console.state().Passo, 8);
}

TEST_F(Buttons, beforeTheCoverIsOpenedTheButtonsOnlyMoveTheirPicture)
{
    for (const char* button : {"Puls_GameA", "Puls_GameB", "Puls_ACL"}) {
        for (MouseButton mb : {MouseButton::Left, MouseButton::Right}) {
            // A fresh console for every pair of button and mouse button, created but with its
            // cover left closed, so no case inherits anything from another.
            GameFixture f;
            f.console.create();
            f.changedAreas();
            f.sound.calls.clear();
            const GameState before = f.console.state();
            const Rect& r = element(elementId(button)).place;
            // Puls_ACL has no picture that disappears, and the right button moves no picture, so
            // only a left press on the two game buttons darkens the element.
            const bool picture = std::string_view(button) != "Puls_ACL";
            f.console.mouseDown(r.left + r.width / 2, r.top + r.height / 2, mb);
            EXPECT_EQ(f.lit(button), !(picture && mb == MouseButton::Left)) << button;
            f.console.mouseUp(r.left + r.width / 2, r.top + r.height / 2, mb);
            EXPECT_TRUE(f.lit(button)) << button;
            EXPECT_EQ(f.console.state(), before) << button;
            EXPECT_TRUE(f.sound.calls.empty()) << button;
            EXPECT_FALSE(f.console.nextDue().has_value()) << button;
            EXPECT_EQ(f.digits(), "----") << button;
            // The loop accepts an empty list too, which suits a press that moves no picture; what
            // it forbids is an area other than the button's own.
            for (const Rect& dirty : f.changedAreas())
                EXPECT_EQ(dirty, r) << button << ": only the button's picture may change";
        }
    }
}

struct Moment {
    const char* name;
    Millis at; // after the release of Game A in a game where no key is touched
};

// In a game without keys the juggler stays at position 2: the tick catches the
// centre pineapple at 5150 ms, the first flame burns him at 8400 ms, 16650 ms
// and 24900 ms, play resumes at 10800 ms and 19050 ms, the game-over tune
// starts at 27500 ms and the blinking at 31250 ms.
const Moment kInGame[] = {
    {"startSequence", 1000}, {"play", 3300},       {"armRaised", 5200},
    {"burnDance", 9000},     {"beforeResume", 10700}, {"gameOverTune", 28000},
};

TEST_F(Buttons, duringAGameGameAGameBAndTimeOnlyMoveTheirPicture)
{
    for (const Moment& m : kInGame) {
        for (const char* button : {"Puls_GameA", "Puls_GameB", "Puls_Time"}) {
            GameFixture f;
            f.startGame();
            f.console.runUntil(m.at);
            f.changedAreas();
            f.sound.calls.clear();
            f.observer.events.clear();
            const GameState before = f.console.state();
            // The due times are kept beside the state because the timers are not part of
            // GameState; a timer restarted by the click could keep its interval and still be due
            // at another time.
            std::vector<std::optional<Millis>> due;
            for (int i = 0; i < kTimerCount; ++i)
                due.push_back(f.console.timer(static_cast<TimerId>(i)).due());
            const Rect& r = element(elementId(button)).place;
            f.console.mouseDown(r.left + r.width / 2, r.top + r.height / 2, MouseButton::Left);
            EXPECT_FALSE(f.lit(button)) << m.name << ' ' << button;
            f.console.mouseUp(r.left + r.width / 2, r.top + r.height / 2, MouseButton::Left);
            EXPECT_TRUE(f.lit(button)) << m.name << ' ' << button;
            EXPECT_EQ(f.console.state(), before) << m.name << ' ' << button;
            EXPECT_TRUE(f.sound.calls.empty()) << m.name << ' ' << button;
            EXPECT_TRUE(f.observer.events.empty()) << m.name << ' ' << button;
            for (int i = 0; i < kTimerCount; ++i)
                EXPECT_EQ(f.console.timer(static_cast<TimerId>(i)).due(), due[static_cast<std::size_t>(i)])
                    << m.name << ' ' << button << ' ' << f.console.timer(static_cast<TimerId>(i)).name();
            for (const Rect& dirty : f.changedAreas())
                EXPECT_EQ(dirty, r) << m.name << ' ' << button << ": only the button's picture may change";
        }
    }
}

TEST_F(Buttons, theRightAndMiddleButtonsShowTheBestScoreAndStartTheGameButLeaveThePicture)
{
    for (const GameButton& b : {kGameA, kGameB}) {
        for (MouseButton mb : {MouseButton::Right, MouseButton::Middle}) {
            GameFixture f;
            f.storeBestScores(12, 345);
            f.startAndOpen();
            const Rect& r = element(elementId(b.picture)).place;
            f.console.mouseDown(r.left + r.width / 2, r.top + r.height / 2, mb);
            // The picture moves for the left button alone, while the best score and the start of
            // the game answer to the other two as well.
            EXPECT_TRUE(f.lit(b.picture));
            EXPECT_TRUE(f.lit(b.mark));
            EXPECT_FALSE(f.lit(b.otherMark));
            EXPECT_EQ(f.digits(), b.mode == 1 ? "-012" : "-345");
            f.console.mouseUp(r.left + r.width / 2, r.top + r.height / 2, mb);
            EXPECT_TRUE(f.lit(b.picture));
            EXPECT_TRUE(f.console.state().In_Gioco);
            EXPECT_EQ(f.console.state().Modo, b.mode);
            EXPECT_EQ(f.digits(), "-000");
            EXPECT_TRUE(f.console.timer(TimerId::MusicaIniziale).enabled());
            f.console.runUntil(f.console.now() + 2925);
            EXPECT_TRUE(f.console.state().Comandi_Attivi) << "the game started";
        }
    }
}

TEST_F(Buttons, aStoredBestScoreAboveNineHundredNinetyNineIsShownAndKeptAs999)
{
    storeBestScores(1500, 1000);
    startAndOpen();
    press("Puls_GameA");
    EXPECT_EQ(digits(), "-999");
    // The cut is applied to the console's variable as well as to the digits, and only when the
    // score is shown: 1500 becomes 999 at the press of Game A, while HiscoreB keeps 1000 until
    // Game B is pressed.
    EXPECT_EQ(console.state().HiscoreA, 999);
    EXPECT_EQ(console.state().HiscoreB, 1000) << "only the best score shown is cut";
    release("Puls_GameA");
    // The release above started game A, and during a game a press of Game B does nothing but move
    // its picture. ACL ends that game first.
    press("Puls_ACL");
    release("Puls_ACL");
    press("Puls_GameB");
    EXPECT_EQ(digits(), "-999");
    EXPECT_EQ(console.state().HiscoreB, 999);
}

// The press and the release are judged separately, each by the state at its own moment. The press
// falls in the tune, while In_Gioco is still true, and is ignored; the release at 31300 comes 50
// ms after the first blink, when In_Gioco is false, and so starts a new game. Clearing is the work
// of the press, which is why the old screen remains.
TEST_F(Buttons, aPressDuringTheGameOverTuneIsIgnoredAndItsReleaseAfterTheBlinkingBeganStartsAGameWithoutClearing)
{
    startGame();
    console.runUntil(28000); // the game-over tune of a game that scored 3
    ASSERT_TRUE(console.state().In_Gioco);
    ASSERT_TRUE(console.timer(TimerId::Lampeggio).enabled());
    const GameState before = console.state();
    press("Puls_GameA");
    EXPECT_FALSE(lit("Puls_GameA"));
    EXPECT_EQ(console.state(), before);
    EXPECT_EQ(digits(), "-003");
    EXPECT_TRUE(lit("Im_Miss3"));

    console.runUntil(31250); // first blink: Pelzo jumps
    ASSERT_FALSE(console.state().In_Gioco);
    ASSERT_TRUE(lit("Im_Pelzo2"));
    console.runUntil(31300);
    release("Puls_GameA");
    EXPECT_TRUE(lit("Puls_GameA"));
    EXPECT_TRUE(console.state().In_Gioco);
    EXPECT_EQ(console.state().Score, 0);
    EXPECT_EQ(digits(), "-000");
    EXPECT_FALSE(console.timer(TimerId::Lampeggio).enabled());
    EXPECT_TRUE(console.timer(TimerId::MusicaIniziale).enabled());
    // Nothing cleared the last game's screen.
    for (const char* kept : {"Im_Miss1", "Im_Miss2", "Im_Miss3", "Im_Pelzo1", "Im_Pelzo2", "Im_Gogo2", "Im_Gogo2_GsxS",
                             "Im_Gogo2_GdxS", "Im_GameA"})
        EXPECT_TRUE(lit(kept)) << kept;
    console.runUntil(31600);
    EXPECT_TRUE(lit("Im_Gogo1")) << "step 1 of the walk, 300 ms after the release";
    // The blinking has stopped: Pelzo keeps both pictures.
    console.runUntil(33000);
    EXPECT_TRUE(lit("Im_Pelzo1"));
    EXPECT_TRUE(lit("Im_Pelzo2"));
    EXPECT_TRUE(lit("Im_Miss3"));
    // Counted from the release at 31300, the steps fall at 31600, 31975, 32350 and 32725; the
    // fifth would come at 33100.
    EXPECT_EQ(console.state().Passo, 4);
}

struct AclMoment {
    const char* name;
    Millis at;
    int setup; // 0: no keys; 1: left at 3000 (a drop at 6450); 2: a catch to 300 at 3000
};

TEST_F(Buttons, aclAtAnyMomentStopsEverythingForGoodAndItsReleaseLightsEverySegment)
{
    const AclMoment moments[] = {
        {"startSequence", 1000, 0}, {"play", 3300, 0},      {"armRaised", 5200, 0},
        {"burnDance", 9000, 0},     {"beforeResume", 10700, 0}, {"gameOverTune", 28000, 0},
        {"blinking", 32000, 0},     {"dropFall", 6500, 1},  {"dropWalk", 8500, 1},
        {"chancePause", 4000, 2},
    };
    for (const AclMoment& m : moments) {
        GameFixture f;
        f.startGame();
        // Past step 8 at 2925, so the controls are active when the two set-ups with keys press
        // them.
        f.console.runUntil(3000);
        if (m.setup == 1) {
            f.console.keyDown(kVkLeft);
            f.console.keyUp(kVkLeft);
        } else if (m.setup == 2) {
            // One point short of 300, with a pineapple put in the centre column at row 5: the key
            // press leads to a catch, which makes 300 and sets Chance. The ASSERT makes sure this
            // is really reached before ACL cuts in.
            f.arrange([](ConsoleState& s) { s.game.Score = 299; });
            f.putPineapple(2, 5, 6);
            f.console.keyDown(kVkRight);
            f.console.keyUp(kVkRight);
            ASSERT_TRUE(f.console.state().Chance);
        }
        f.console.runUntil(m.at);
        // Kept to show that ACL leaves Score, Vite, Livello and Chance as the stopped game had
        // them; Modo, In_Gioco and Comandi_Attivi are what it sets.
        const GameState before = f.console.state();
        f.sound.calls.clear();
        const Rect& r = element(elementId("Puls_ACL")).place;
        f.console.mouseDown(r.left + 3, r.top + 3, MouseButton::Left);

        const GameState& s = f.console.state();
        EXPECT_EQ(s.Modo, 3) << m.name;
        EXPECT_FALSE(s.In_Gioco) << m.name;
        EXPECT_FALSE(s.Comandi_Attivi) << m.name;
        EXPECT_EQ(s.Score, before.Score) << m.name;
        EXPECT_EQ(s.Vite, before.Vite) << m.name;
        EXPECT_EQ(s.Livello, before.Livello) << m.name;
        EXPECT_EQ(s.Chance, before.Chance) << m.name << ": ACL leaves Chance as it was";
        // No timer is pending, so virtual time can run on without anything happening. The two
        // later runs confirm it, to m.at + 30000 with ACL held and to m.at + 60000 after its
        // release.
        EXPECT_FALSE(f.console.nextDue().has_value()) << m.name;
        EXPECT_EQ(f.sound.calls, (std::vector<std::string>{"MPlayer_Music1 stop", "MPlayer_Music2 stop",
                                                           "MPlayer_Step stop", "MPlayer_Beep stop", "MPlayer_Biip stop",
                                                           "MPlayer_Bleep stop", "MPlayer_Boop stop"}))
            << m.name;
        EXPECT_TRUE(f.litJuggler().empty()) << m.name;
        EXPECT_TRUE(f.litPineapples().empty()) << m.name;
        EXPECT_TRUE(f.litFlames().empty()) << m.name;
        EXPECT_TRUE(f.litOf(kScenery).empty()) << m.name;
        EXPECT_TRUE(f.litOf(kMarks).empty()) << m.name;
        EXPECT_EQ(f.digits(), "----") << m.name;

        // Held: the screen stays blank and nothing runs.
        f.sound.calls.clear();
        f.console.runUntil(m.at + 30000);
        EXPECT_TRUE(f.litJuggler().empty()) << m.name;
        EXPECT_TRUE(f.sound.calls.empty()) << m.name;

        f.console.mouseUp(r.left + 3, r.top + 3, MouseButton::Left);
        EXPECT_EQ(f.litJuggler().size(), 32u) << m.name;
        EXPECT_EQ(f.litPineapples().size(), 21u) << m.name;
        EXPECT_EQ(f.litFlames().size(), 14u) << m.name;
        EXPECT_EQ(f.digits(), "1200") << m.name;
        EXPECT_FALSE(f.console.nextDue().has_value()) << m.name << ": the game is not resumed";
        f.console.runUntil(m.at + 60000);
        EXPECT_TRUE(f.sound.calls.empty()) << m.name;
        EXPECT_EQ(f.litJuggler().size(), 32u) << m.name;
        EXPECT_FALSE(f.console.state().In_Gioco) << m.name;
    }
}

TEST_F(Buttons, aclReleaseLightsEverySegmentAsTheOpenedCoverDoes)
{
    startGame();
    press("Puls_ACL");
    release("Puls_ACL");
    expectEverySegmentLit();
    // The console is idle: Game A starts a game again.
    press("Puls_GameA");
    release("Puls_GameA");
    EXPECT_TRUE(console.state().In_Gioco);
    EXPECT_EQ(console.state().Modo, 1);
}

TEST_F(Buttons, theStopOperationsChangeNoVariableSegmentOrIntervalBeyondTheirOwn)
{
    startGame();
    console.runUntil(3300);
    // Both intervals are given values of their own, so that a stop which also reset a period would
    // be caught; a new game, for instance, puts Timer_Gioco back to 650.
    arrange([](ConsoleState& s) {
        testing::retime(s, TimerId::Lampeggio, 3800);
        testing::retime(s, TimerId::Gioco, 578);
    });
    changedAreas();
    const GameState before = console.state();

    // Called through the probe, without a button, so that clearing the screen and the other work
    // of a press do not blur what the operation itself does.
    testing::ConsoleProbe::Blocca_Timers_Musiche(console);
    EXPECT_EQ(console.state(), before);
    EXPECT_FALSE(anyTimerEnabled());
    EXPECT_EQ(console.timer(TimerId::Lampeggio).interval(), 3800);
    EXPECT_EQ(console.timer(TimerId::Gioco).interval(), 578);
    EXPECT_EQ(console.timer(TimerId::MusicaIniziale).interval(), 375);
    EXPECT_TRUE(changedAreas().empty());

    // Again, on a console where nothing runs: no timer changes.
    observer.events.clear();
    testing::ConsoleProbe::Blocca_Timers_Musiche(console);
    EXPECT_TRUE(observer.events.empty());
    EXPECT_EQ(console.state(), before);

    testing::ConsoleProbe::Blocca_Tutto(console);
    // Built from the state before with three variables changed, so the comparison covers every
    // other variable too: none may differ after Blocca_Tutto.
    GameState expected = before;
    expected.Modo = 3;
    expected.Comandi_Attivi = false;
    expected.In_Gioco = false;
    EXPECT_EQ(console.state(), expected);
    EXPECT_TRUE(changedAreas().empty()) << "the caller clears the screen";
}

} // namespace
} // namespace mombaro
