// The options window: every option reached and changed by the keyboard
// alone, each change in force at once and kept, button keys chosen by
// typing them, and what the console window changes itself shown here too.
#include "app/options_window.h"
#include "app/player_settings.h"
#include "app_fixture.h"
#include "memory_options_store.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace mombaro {
namespace {

// The tests send keys to whichever widget has the focus and then look in three places: the memory
// store for what was kept, the console window for what is in force, and the options window for
// what is shown. A change goes from a control into PlayerSettings, which writes it to the store
// and tells the listener set in SetUp, and that applies it to the console window. Members are
// destroyed from last to first, so the options window goes before the settings and the form it
// refers to.
struct OptionsWindowTest : ::testing::Test {
    testing::WindowFixture window;
    testing::MemoryOptionsStore store;
    PlayerSettings settings{store, PlayerOptions()};
    int saves = 0;
    int restores = 0;
    std::unique_ptr<OptionsWindow> options;

    void SetUp() override
    {
        window.form.setPlayerSettings(&settings);
        // Without this listener a change would be kept but would not reach the console window.
        settings.listen([this](const PlayerOptions& o) { window.form.applyOptions(o); });
        // The two actions only count, so the save and restore buttons can be tested without a
        // state being written.
        options = std::make_unique<OptionsWindow>(settings, window.form,
                                                  OptionsWindow::StateActions{[this] { ++saves; }, [this] { ++restores; }});
        options->show();
        // The window must be on the screen and active before any key is sent, because
        // focusWidget() is null while no window of the program has the focus.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(options.get()));
        options->activateWindow();
        QApplication::setActiveWindow(options.get());
    }

    // Finds a control by its object name and its type, so these names are part of what the tests
    // rely on. A missing one is reported by name.
    template <typename W> W* child(const char* name)
    {
        auto* w = options->findChild<W*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString status() { return child<QLabel>("status")->text(); }
    // Tabs on until the named control has the focus; false when the focus
    // went round the whole window without reaching it.
    bool tabTo(const char* name)
    {
        // Looked up as a plain QWidget, since any kind of control can be tabbed to. A name that
        // does not exist ends the loop before its first step.
        QWidget* target = options->findChild<QWidget*>(QLatin1String(name));
        // The bound stops the walk when the control cannot take the focus. It must stay larger
        // than the number of tab stops in the window.
        for (int step = 0; step < 60 && target; ++step) {
            if (QApplication::focusWidget() == target)
                return true;
            // Tab goes to the focused widget as a typed key would; with no focus anywhere it goes
            // to the window itself.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : options.get(), Qt::Key_Tab);
        }
        return false;
    }
    void type(int key) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(key)); }
};

TEST_F(OptionsWindowTest, everyOptionIsReachedAndSwitchedByTheKeyboardAloneAndKeptAtOnce)
{
    // value and text are the name and the text under which the option is kept, while control is
    // the widget's object name; the two need not agree, as with pad0 and PadSouth.
    struct Case {
        const char* control;
        std::vector<int> keys;
        const char* value;
        const char* text;
    };
    // Each row changes the default, as an unchanged option would not prove that the keys worked.
    // The volume starts at 100, so two steps down make 98.
    const Case cases[] = {
        {"pauseWhenHidden", {Qt::Key_Space}, "PauseWhenHidden", "true"},
        {"muted", {Qt::Key_Space}, "Muted", "true"},
        {"volume", {Qt::Key_Down, Qt::Key_Down}, "Volume", "98"},
        {"faintSegments", {Qt::Key_Space}, "FaintSegments", "true"},
        {"buttonKeys", {Qt::Key_Space}, "ButtonKeys", "true"},
        {"gamepad", {Qt::Key_Space}, "Gamepad", "true"},
        {"pad0", {Qt::Key_Down}, "PadSouth", "GameB"},
        {"pad6", {Qt::Key_Down}, "PadSelect", "Open"},
        {"slot", {Qt::Key_Down, Qt::Key_Down}, "SaveSlot", "3"},
        {"resume", {Qt::Key_Space}, "Resume", "true"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(tabTo(c.control)) << c.control;
        for (int key : c.keys)
            type(key);
        // Checked first because at() throws on a missing name, which would hide the control
        // concerned.
        ASSERT_TRUE(store.values.contains(c.value)) << c.control;
        EXPECT_EQ(store.values.at(c.value), c.text) << c.control;
        // Turns the form's own options into the same texts as the store's, so one expected value
        // checks both what was kept and what is in force.
        EXPECT_EQ(optionValues(window.form.options()).at(c.value), c.text) << "in force at once: " << c.control;
    }
    // The line for problems stays empty when each write succeeds.
    EXPECT_EQ(status(), QString());
}

TEST_F(OptionsWindowTest, pausedIsTheFirstControlAndItsCheckBoxPausesTheConsole)
{
    // Asserted before typing: the Space below goes to whatever has the focus and would otherwise
    // switch some other control.
    ASSERT_EQ(QApplication::focusWidget(), child<QCheckBox>("paused"));
    type(Qt::Key_Space);
    EXPECT_TRUE(window.form.paused());
    EXPECT_TRUE(store.values.empty()) << "a pause is no option to keep";
    type(Qt::Key_Space);
    EXPECT_FALSE(window.form.paused());
}

TEST_F(OptionsWindowTest, aButtonKeyIsChosenByTypingItAndAKeyThatCannotBeIsRefusedSayingWhy)
{
    ASSERT_TRUE(tabTo("key1")); // GAME A
    // The first Space makes the button wait, and the next key typed becomes its key.
    type(Qt::Key_Space);
    type(Qt::Key_G);
    EXPECT_EQ(store.values.at("KeyGameA"), "G");
    EXPECT_EQ(child<QPushButton>("key1")->text(), QStringLiteral("G"));

    struct Refusal {
        int key;
        QString said;
    };
    // Each row is refused for a reason of its own: a menu key, an arrow, a key of the program, and
    // a key that another button has.
    const Refusal refusals[] = {
        {Qt::Key_F2, QStringLiteral("F2 cannot press GAME A: F2 is a key of the console's menu.")},
        {Qt::Key_Right, QStringLiteral("Right cannot press GAME A: the arrow keys move the juggler.")},
        {Qt::Key_P, QStringLiteral("P cannot press GAME A: P is one of the program's own keys.")},
        {Qt::Key_B, QStringLiteral("B presses GAME B already.")},
    };
    for (const Refusal& r : refusals) {
        // Each attempt starts the choosing anew, and the G chosen above must survive all of them.
        type(Qt::Key_Space);
        type(r.key);
        EXPECT_EQ(status(), r.said);
        EXPECT_EQ(store.values.at("KeyGameA"), "G");
    }
    type(Qt::Key_Space);
    type(Qt::Key_Escape); // gives up choosing; the window stays
    EXPECT_TRUE(options->isVisible());
    EXPECT_EQ(child<QPushButton>("key1")->text(), QStringLiteral("G"));
    ASSERT_TRUE(tabTo("defaultKeys"));
    type(Qt::Key_Space);
    // Back from G to A, which shows that the default keys are kept like any other change.
    EXPECT_EQ(store.values.at("KeyGameA"), "A");
}

TEST_F(OptionsWindowTest, theSaveStateButtonsActAndEnterPressesNothingUnasked)
{
    ASSERT_TRUE(tabTo("save"));
    type(Qt::Key_Space);
    ASSERT_TRUE(tabTo("restore"));
    type(Qt::Key_Space);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(restores, 1);
    ASSERT_TRUE(tabTo("muted"));
    // A window with a default button would click it on Return, even with the focus on a check box.
    // The unchanged text of key0 and the unchanged count of saves show that neither kind of button
    // was pressed.
    type(Qt::Key_Return);
    EXPECT_EQ(child<QPushButton>("key0")->text(), QStringLiteral("O")) << "no key chooser began to wait";
    EXPECT_EQ(saves, 1);
}

TEST_F(OptionsWindowTest, showsWhatTheConsoleWindowChangedItself)
{
    // The options window does not look at the form by itself; this call makes it read the state
    // again after each change there.
    window.form.setPlayerStateListener([this] { options->refresh(); });
    QKeyEvent m(QEvent::KeyPress, Qt::Key_M, Qt::NoModifier);
    // Sent to the form and not to the focused widget, so the change starts in the console window.
    QApplication::sendEvent(&window.form, &m);
    EXPECT_TRUE(child<QCheckBox>("muted")->isChecked());
    QKeyEvent p(QEvent::KeyPress, Qt::Key_P, Qt::NoModifier);
    QApplication::sendEvent(&window.form, &p);
    EXPECT_TRUE(child<QCheckBox>("paused")->isChecked());
    options->setPadStatus(QStringLiteral("Using Test Pad."));
    EXPECT_EQ(child<QLabel>("padStatus")->text(), QStringLiteral("Using Test Pad."));
}

TEST_F(OptionsWindowTest, anOptionThatCannotBeKeptIsSaidAndStillInForce)
{
    // Set before the key is typed, so the write caused by the change fails; the store then leaves
    // its values as they were.
    store.failure = QStringLiteral("Cannot keep the options in /x/Mombaro.conf: its folder cannot be made");
    ASSERT_TRUE(tabTo("faintSegments"));
    type(Qt::Key_Space);
    EXPECT_EQ(status(), *store.failure);
    // The option is applied although the write failed, so it holds for this run without being
    // kept.
    EXPECT_TRUE(window.form.options().faintSegments);
}

} // namespace
} // namespace mombaro
