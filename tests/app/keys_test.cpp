// Keys reach the console as virtual-key codes; a held key's repeats come as
// key-downs only, its key-up once.
#include "app_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

namespace mombaro {
namespace {

class HeldKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The cover opened, a game in play with the juggler at position 3.
        Console& c = window_.form.console();
        const Rect& tab = element(elementId("Puls_Open")).place;
        c.mouseDown(tab.left + 1, tab.top + 1, MouseButton::Left);
        c.mouseUp(tab.left + 1, tab.top + 1, MouseButton::Left);
        testing::arrange(c, [](ConsoleState& s) {
            s.game.In_Gioco = true;
            s.game.Comandi_Attivi = true;
            s.game.Tasto_Bloccato = false;
            s.game.Posizione = 3;
        });
    }

    void send(QEvent::Type type, Qt::Key key, quint64 timestamp, bool autoRepeat = false)
    {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
        event.setTimestamp(timestamp);
        QApplication::sendEvent(&window_.form, &event);
    }
    const GameState& state() { return window_.form.console().state(); }
    bool leftButtonLit() { return window_.form.console().screen().visible(elementId("Puls_Sx")); }

    testing::WindowFixture window_;
};

TEST_F(HeldKeys, aReleaseAndPressAtTheSameMomentAreARepeatEvenUnmarked)
{
    send(QEvent::KeyPress, Qt::Key_Left, 10);
    EXPECT_EQ(state().Posizione, 2);
    EXPECT_TRUE(state().Tasto_Bloccato);
    // A repeat pair that Qt did not mark: no key-up, so the lock holds.
    send(QEvent::KeyRelease, Qt::Key_Left, 40);
    send(QEvent::KeyPress, Qt::Key_Left, 40);
    EXPECT_EQ(state().Posizione, 2);
    EXPECT_TRUE(leftButtonLit());
    // A repeat pair that Qt marked.
    send(QEvent::KeyRelease, Qt::Key_Left, 70, true);
    send(QEvent::KeyPress, Qt::Key_Left, 70, true);
    EXPECT_EQ(state().Posizione, 2);
}

TEST_F(HeldKeys, aRealReleaseReachesTheConsoleBeforeTheNextKey)
{
    send(QEvent::KeyPress, Qt::Key_Left, 10);
    send(QEvent::KeyRelease, Qt::Key_Left, 90);
    send(QEvent::KeyPress, Qt::Key_Right, 150);
    // The key-up came first: the lock was free, so the right arrow moved him back.
    EXPECT_FALSE(leftButtonLit());
    EXPECT_EQ(state().Posizione, 3);
    EXPECT_TRUE(window_.form.console().screen().visible(elementId("Puls_Dx")));
}

TEST_F(HeldKeys, aReleaseIsDeliveredWhenTheWindowLosesTheFocus)
{
    send(QEvent::KeyPress, Qt::Key_Left, 10);
    send(QEvent::KeyRelease, Qt::Key_Left, 90);
    QFocusEvent focusOut(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(&window_.form, &focusOut);
    EXPECT_FALSE(leftButtonLit());
    EXPECT_FALSE(state().Tasto_Bloccato);
}

} // namespace
} // namespace mombaro
