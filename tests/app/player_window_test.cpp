// The player's layer in the console window: button keys press the console's
// buttons as the mouse would, pause holds the console for any length of time
// and resumes as if none had passed, the sound's mute and pause reach the
// mixer, and the window pauses itself while minimised when asked to.
#include "app_fixture.h"
#include "app/player_settings.h"
#include "memory_options_store.h"
#include "sound/sound_output.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace mombaro {
namespace {

// The mixer's player controls, as calls.
class OutputLog final : public SoundOutput {
public:
    // Kept in order, since the tests compare the whole list. The console's own channel calls are
    // logged apart from these, in the fixture's sound.
    std::vector<std::string> calls;
    void setPaused(bool paused) override { calls.push_back(paused ? "paused" : "resumed"); }
    void setMuted(bool muted) override { calls.push_back(muted ? "muted" : "unmuted"); }
    void setVolume(int percent) override { calls.push_back("volume " + std::to_string(percent)); }
};

// A console window whose keys are typed with timestamps of their own, a
// fresh one for every event, as a real keyboard's are.
struct PlayerWindow {
    testing::WindowFixture window;
    OutputLog output;
    quint64 timestamp = 1000;

    explicit PlayerWindow(bool buttonKeys = true)
    {
        PlayerOptions options;
        options.buttonKeys = buttonKeys;
        // Replaces all the options, so a test that wants another one must start from
        // form().options(), or the button keys go off again.
        window.form.applyOptions(options);
        window.form.setSoundOutput(&output);
        // Drops whatever connecting the output sent, so a test's list begins with its own first
        // call.
        output.calls.clear();
    }

    TForm1& form() { return window.form; }
    const Console& console() { return window.form.console(); }
    bool lit(const char* name) { return console().screen().visible(elementId(name)); }

    void send(QEvent::Type type, int key)
    {
        QKeyEvent event(type, key, Qt::NoModifier, QString());
        // Raised before it is used: the first event carries 1050, the next 1100.
        event.setTimestamp(timestamp += 50);
        // sendEvent returns once the form has handled the event, so a test can look at the result
        // on the next line. It needs neither a shown window nor the keyboard focus.
        QApplication::sendEvent(&window.form, &event);
    }
    void press(int key) { send(QEvent::KeyPress, key); }
    // The window holds a release back a moment (it may be half of a repeat);
    // losing the keyboard hands it on at once.
    void release(int key)
    {
        send(QEvent::KeyRelease, key);
        QFocusEvent focusOut(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(&window.form, &focusOut);
    }
    void tap(int key)
    {
        press(key);
        release(key);
    }
    // The cover open and a game of A started, past its start sequence.
    void startGameA()
    {
        // Works only with the button keys on; without them both taps leave the cover closed and no
        // game running.
        tap(Qt::Key_O);
        tap(Qt::Key_A);
        // After these three seconds the controls are active and the juggler stands at position 2,
        // which the tests below count from.
        window.pass(3000);
    }
};

struct ButtonKeyCase {
    const char* name;
    int key;
    bool coverOpen;
    // Checked between press and release, because several buttons do one thing when pressed and
    // another when let go. The window is not const, as its helpers are not.
    std::function<bool(PlayerWindow&)> whileHeld;
    std::function<bool(PlayerWindow&)> afterRelease;
};

// GoogleTest finds this by its name and prints the case's name in a failure, in place of the
// struct's raw bytes.
void PrintTo(const ButtonKeyCase& c, std::ostream* os) { *os << c.name; }

class ButtonKeys : public ::testing::TestWithParam<ButtonKeyCase> {};

TEST_P(ButtonKeys, eachKeyPressesAndReleasesItsButton)
{
    PlayerWindow w;
    if (GetParam().coverOpen)
        w.tap(Qt::Key_O);
    // Stops here if the cover is not as the case needs it, since the checks that follow would mean
    // nothing.
    ASSERT_EQ(w.console().state().Aperto, GetParam().coverOpen);
    w.press(GetParam().key);
    EXPECT_TRUE(GetParam().whileHeld(w)) << "while held";
    w.release(GetParam().key);
    EXPECT_TRUE(GetParam().afterRelease(w)) << "after the release";
}

// The last argument names each test after its case. GoogleTest wants such names to be unique and
// made of letters, digits and underscores, so a case's name can hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonKeys,
    ::testing::Values(
        // A click opens the cover: it takes the press and the release.
        ButtonKeyCase{"openOpensTheCoverOnItsRelease", Qt::Key_O, false,
                      [](PlayerWindow& w) { return w.lit("Im_BaseTop"); },
                      [](PlayerWindow& w) { return !w.lit("Im_BaseTop") && w.lit("Im_Gogo1"); }},
        ButtonKeyCase{"gameAShowsItsMarkWhileHeldAndStartsOnRelease", Qt::Key_A, true,
                      [](PlayerWindow& w) {
                          // The button's picture goes out while it is down and the game's mark
                          // lights. That no game runs yet is what tells the press from the
                          // release.
                          return !w.lit("Puls_GameA") && w.lit("Im_GameA") && !w.console().state().In_Gioco;
                      },
                      [](PlayerWindow& w) {
                          // Modo is 1 for game A, and 2 in the case of game B below.
                          return w.lit("Puls_GameA") && w.console().state().In_Gioco && w.console().state().Modo == 1;
                      }},
        ButtonKeyCase{"gameBStartsGameB", Qt::Key_B, true,
                      [](PlayerWindow& w) { return !w.lit("Puls_GameB") && w.lit("Im_GameB"); },
                      [](PlayerWindow& w) { return w.lit("Puls_GameB") && w.console().state().Modo == 2; }},
        ButtonKeyCase{"timeShowsTheAlarmWhileHeldAndTheClockOnRelease", Qt::Key_T, true,
                      [](PlayerWindow& w) { return !w.lit("Puls_Time") && w.console().screen().digit(2) == 2; },
                      [](PlayerWindow& w) { return w.lit("Puls_Time") && w.lit("Im_TimePM"); }},
        ButtonKeyCase{"aclBlanksTheScreenWhileHeldAndLightsItOnRelease", Qt::Key_C, true,
                      [](PlayerWindow& w) { return !w.lit("Im_Gogo1") && !w.lit("Im_Pelzo1"); },
                      [](PlayerWindow& w) { return w.lit("Im_Gogo1") && w.lit("Im_Pelzo1"); }},
        // ALARM is a disabled button: the mouse's press there only grips
        // the case, and a press without a move drags nothing.
        ButtonKeyCase{"alarmDoesNothing", Qt::Key_L, true,
                      [](PlayerWindow& w) { return w.lit("Im_Gogo1") && w.form().pos() == QPoint(-400, 0); },
                      [](PlayerWindow& w) {
                          // The position is the same as while held, so the press on the case has
                          // not moved the window.
                          return w.lit("Im_Gogo1") && !w.console().state().In_Gioco
                              && w.form().pos() == QPoint(-400, 0);
                      }}),
    [](const ::testing::TestParamInfo<ButtonKeyCase>& info) { return std::string(info.param.name); });

TEST(ButtonKeysInTheWindow, holdingGameAKeepsTheBestScoreShownUntilTheKeyIsLetGo)
{
    PlayerWindow w;
    w.tap(Qt::Key_O);
    w.press(Qt::Key_A);
    // Far longer than the three seconds a start takes: time alone must not begin the game while
    // the key is down.
    w.window.pass(10'000);
    for (int repeat = 0; repeat < 5; ++repeat) {
        // The last argument marks the event as a repeat of a held key. press() cannot be used for
        // this, as its events are first presses.
        QKeyEvent event(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(&w.form(), &event);
    }
    EXPECT_TRUE(w.lit("Im_GameA"));
    EXPECT_EQ(w.console().screen().digit(4), 0) << "the best score, 0";
    EXPECT_FALSE(w.console().state().In_Gioco) << "held, and its repeats press nothing again";
    w.release(Qt::Key_A);
    EXPECT_TRUE(w.console().state().In_Gioco);
}

TEST(ButtonKeysInTheWindow, areOffUntilTurnedOnAndTheArrowsMoveTheJugglerEitherWay)
{
    PlayerWindow off(false);
    off.tap(Qt::Key_O);
    off.tap(Qt::Key_A);
    EXPECT_TRUE(off.lit("Im_BaseTop")) << "without button keys O opens nothing";
    EXPECT_FALSE(off.console().state().In_Gioco);

    PlayerWindow on;
    on.startGameA();
    ASSERT_TRUE(on.console().state().Comandi_Attivi);
    ASSERT_EQ(on.console().state().Posizione, 2);
    // One step for each tap: from 2 to 1, then two taps right to 3.
    on.tap(Qt::Key_Left);
    EXPECT_EQ(on.console().state().Posizione, 1);
    on.tap(Qt::Key_Right);
    on.tap(Qt::Key_Right);
    EXPECT_EQ(on.console().state().Posizione, 3);
}

// Two windows given the same input, one of them paused for an hour in the
// middle: once both have run the same time, they have done the same things.
TEST(PauseInTheWindow, anHourPausedHoldsTheConsoleAndItGoesOnAsIfNoTimeHadPassed)
{
    PlayerWindow paused;
    PlayerWindow straight;
    // Both windows get the same input and the same time up to here, so any difference found at the
    // end comes from the pause.
    for (PlayerWindow* w : {&paused, &straight}) {
        w->startGameA();
        w->window.pass(1234);
    }
    const Millis now = paused.console().now();
    // A copy, not a reference, or the comparison after the hour would set the state against
    // itself.
    const GameState state = paused.console().state();
    const std::size_t calls = paused.window.sound.calls.size();

    // The pause begins on the press; the key is let go only after the hour.
    paused.press(Qt::Key_P);
    EXPECT_TRUE(paused.form().paused());
    EXPECT_EQ(paused.output.calls, (std::vector<std::string>{"paused"}));
    // One hour in milliseconds.
    paused.window.pass(3'600'000);
    EXPECT_FALSE(paused.form().timeHost().armedWait()) << "paused, nothing wakes the program";
    EXPECT_EQ(paused.console().now(), now);
    EXPECT_EQ(paused.console().state(), state);
    EXPECT_EQ(paused.window.sound.calls.size(), calls) << "no channel was called: pausing is the mixer's";
    // The key has to come up first, so that the next press is a new one and not the same key still
    // held.
    paused.release(Qt::Key_P);
    paused.press(Qt::Key_P);
    EXPECT_FALSE(paused.form().paused());
    EXPECT_EQ(paused.output.calls, (std::vector<std::string>{"paused", "resumed"}));
    // The hour is dropped, not made up for in one go on resuming.
    EXPECT_EQ(paused.console().now(), now) << "nothing caught up";

    // The P key reached the straight window's console as any key does.
    straight.tap(Qt::Key_P);
    // The second tap ends the pause the first began, with no time passed in between. The straight
    // window thus gets as many P presses as the paused one.
    straight.tap(Qt::Key_P);
    EXPECT_FALSE(straight.form().paused());
    paused.release(Qt::Key_P);
    // From the start of the game each console has now run 3000 + 1234 + 20000 = 24234 ms, the
    // paused hour not counted, so clocks, states, sounds and pictures must agree.
    paused.window.pass(20'000);
    straight.window.pass(20'000);
    EXPECT_EQ(paused.console().now(), straight.console().now());
    EXPECT_EQ(paused.console().state(), straight.console().state());
    EXPECT_EQ(paused.window.sound.calls, straight.window.sound.calls);
    // Compared one element at a time, so that a failure names the picture that differs.
    for (ElementId id = 0; id < kElementCount; ++id)
        EXPECT_EQ(paused.console().screen().visible(id), straight.console().screen().visible(id)) << element(id).name;
}

TEST(PauseInTheWindow, pausedTheConsoleTakesNoInputWhileTheMenuViewsAndSoundStillWork)
{
    PlayerWindow w;
    QMenu menu;
    menu.addAction(QStringLiteral("About..."));
    w.form().setContextMenu(&menu);
    w.startGameA();
    // The Pause key does the same as P. It stays down through the checks below, which must not
    // matter to the other keys.
    w.press(Qt::Key_Pause);
    ASSERT_TRUE(w.form().paused());
    const GameState state = w.console().state();

    w.tap(Qt::Key_Left);
    w.tap(Qt::Key_C); // ACL
    QTest::mouseClick(&w.form(), Qt::LeftButton, {}, QPoint(242, 546));
    EXPECT_EQ(w.console().state(), state) << "no arrow, button key or click reached the console";
    // The screen is looked at apart from the state, as ACL also changes what is lit.
    EXPECT_TRUE(w.lit("Im_Gogo2"));

    QTest::mouseClick(&w.form(), Qt::RightButton, {}, QPoint(100, 400));
    EXPECT_TRUE(menu.isVisible()) << "the right button's release still opens the menu";
    menu.hide();
    w.tap(Qt::Key_M);
    // No settings object is connected here, and M mutes all the same. The mute and the volume are
    // handed on together, hence two calls for one key.
    EXPECT_EQ(w.output.calls, (std::vector<std::string>{"paused", "muted", "volume 100"}));
    w.tap(Qt::Key_F10);
    EXPECT_EQ(w.form().view(), ConsoleView::ScreenOnly);
    w.tap(Qt::Key_F10);
    // Held since the pause began; let go now, so that the tap that follows counts as a fresh
    // press.
    w.release(Qt::Key_Pause);
    w.tap(Qt::Key_Pause);
    EXPECT_FALSE(w.form().paused());
    w.tap(Qt::Key_Left);
    // One step from position 2.
    EXPECT_EQ(w.console().state().Posizione, 1) << "resumed, the arrows move him again";
}

TEST(PauseInTheWindow, aButtonHeldWhenThePauseBeganAndLetGoInItIsLetGoOnResuming)
{
    PlayerWindow w;
    w.tap(Qt::Key_O);
    w.press(Qt::Key_B);
    ASSERT_FALSE(w.lit("Puls_GameB"));
    // Paused by call and not by P, so B is the only key in play.
    w.form().setPaused(true);
    w.release(Qt::Key_B);
    // Presses made in a pause are dropped, but this release belongs to a press the console has
    // already seen. The window keeps it for later, as losing it would leave the button down after
    // resuming.
    EXPECT_FALSE(w.lit("Puls_GameB")) << "the paused console has not seen the release";
    EXPECT_FALSE(w.console().state().In_Gioco);
    w.form().setPaused(false);
    // No time is passed first: the kept release is handed on within setPaused(false) itself.
    EXPECT_TRUE(w.lit("Puls_GameB"));
    EXPECT_TRUE(w.console().state().In_Gioco) << "the release started game B as it would have";
}

TEST(PauseInTheWindow, thePausedMarkShowsOverTheLcdsEmptyStripInEveryView)
{
    PlayerWindow w;
    w.tap(Qt::Key_O);
    const QRect mark = pausedMarkPlace();
    // Both pictures are taken with no time passed between them, so the mark is the only thing that
    // can differ.
    const QImage running = w.form().renderImage();
    w.form().setPaused(true);
    const QImage paused = w.form().renderImage();
    EXPECT_NE(paused.pixel(mark.center()), running.pixel(mark.center()));
    // Two pixels out from the corner, just beyond the mark's edge.
    EXPECT_EQ(paused.pixel(mark.topLeft() - QPoint(2, 2)), running.pixel(mark.topLeft() - QPoint(2, 2)))
        << "nothing outside the mark changes";
    // Below every segment of the LCD, inside its window.
    const Rect lcd = element(elementId("Im_BaseSchermo")).place;
    EXPECT_TRUE(QRect(lcd.left, lcd.top, lcd.width, lcd.height).contains(mark));
    for (ElementId id = 0; id < kElementCount; ++id) {
        // Only the segments must keep clear of the mark. Other pictures may lie under it, as the
        // LCD's base does.
        if (!isLcdSegment(id))
            continue;
        const Rect& p = element(id).place;
        EXPECT_FALSE(QRect(p.left, p.top, p.width, p.height).intersects(mark)) << element(id).name;
    }
    // This view is drawn at a size of its own, where the mark's place in the full window does not
    // apply, so whole images are compared. Both need the same size, since images of different
    // sizes are never equal.
    const QImage lcdAlone = w.form().renderView(ConsoleView::ScreenOnly, QSize(578, 386));
    w.form().setPaused(false);
    EXPECT_NE(lcdAlone, w.form().renderView(ConsoleView::ScreenOnly, QSize(578, 386)));
}

TEST(SoundInTheWindow, mKeepsTheMuteAndTheChannelsCallsAreTheConsolesAlone)
{
    testing::MemoryOptionsStore store;
    PlayerWindow muted;
    PlayerWindow heard;
    // Started from the form's own options, which have the button keys on. From plain defaults the
    // first change would switch them off through the listener, and startGameA would then start
    // nothing.
    PlayerSettings settings(store, muted.form().options());
    // Closes the circle: M asks the settings for a change, the settings tell this listener, and
    // the form applies the options and calls the mixer.
    settings.listen([&](const PlayerOptions& o) { muted.form().applyOptions(o); });
    muted.form().setPlayerSettings(&settings);

    muted.tap(Qt::Key_M);
    EXPECT_TRUE(muted.form().options().muted);
    EXPECT_EQ(muted.output.calls, (std::vector<std::string>{"muted", "volume 100"}));
    EXPECT_EQ(store.values.at("Muted"), "true");
    // Two taps leave this window unmuted, and it has no settings to keep anything in. The two
    // windows now differ in their mute alone.
    heard.tap(Qt::Key_M);
    heard.tap(Qt::Key_M);
    for (PlayerWindow* w : {&muted, &heard}) {
        w->startGameA();
        w->window.pass(5000);
    }
    // Two empty lists would be equal too, so there must have been sound to compare.
    EXPECT_FALSE(muted.window.sound.calls.empty());
    EXPECT_EQ(muted.window.sound.calls, heard.window.sound.calls);
    muted.tap(Qt::Key_M);
    // Unmuting is written as a value of its own; the entry is not taken out of the store.
    EXPECT_EQ(store.values.at("Muted"), "false");
}

TEST(PauseWhenHidden, pausesWhileMinimisedOnlyWhenAskedTo)
{
    // The round with false shows that the pauses in the other come from the option and not from
    // minimising as such.
    for (bool asked : {false, true}) {
        PlayerWindow w;
        PlayerOptions options = w.form().options();
        options.pauseWhenHidden = asked;
        w.form().applyOptions(options);
        EXPECT_FALSE(w.form().paused()) << "not yet shown is not hidden";
        w.form().show();
        // Minimising means something only once the window is really on the screen; if it never
        // gets there, the test ends here.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.form()));
        w.form().showMinimized();
        EXPECT_EQ(w.form().paused(), asked) << "minimised, asked " << asked;
        w.form().showNormal();
        EXPECT_FALSE(w.form().paused()) << "shown again, asked " << asked;
        w.form().hide();
        // Hiding counts the same as minimising, and showing the window ends either pause.
        EXPECT_EQ(w.form().paused(), asked) << "hidden, asked " << asked;
        w.form().show();
        EXPECT_FALSE(w.form().paused());
    }
}

TEST(PauseWhenHidden, showingAgainDoesNotEndThePlayersOwnPause)
{
    PlayerWindow w;
    PlayerOptions options = w.form().options();
    options.pauseWhenHidden = true;
    w.form().applyOptions(options);
    w.form().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.form()));
    // The player's pause comes first, and minimising then adds a second reason to be paused.
    // Showing the window takes away only that second one, so the two have to be remembered apart;
    // with a single flag the player's pause would be lost.
    w.form().setPaused(true);
    w.form().showMinimized();
    w.form().showNormal();
    EXPECT_TRUE(w.form().paused());
}

} // namespace
} // namespace mombaro
