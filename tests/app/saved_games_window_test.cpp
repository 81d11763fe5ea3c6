// Saved games in the console window, through the player's layer with its
// files in a temporary folder: F5 and F6 with the slots, a game saved, put
// back and played on goes exactly as one never stopped, a slot that cannot
// be restored changes nothing, the best scores are never taken back, and the
// last game comes back after PLAY at the next start.
#include "app/player_layer.h"
#include "app_fixture.h"
#include "file_text.h"
#include "game/console_state_bytes.h"
#include "platform/product.h"
#include "sound/sound_output.h"
#include "temp_dir.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <gtest/gtest.h>

namespace mombaro {
namespace {

class QuietOutput final : public SoundOutput {
public:
    void setPaused(bool) override {}
    void setMuted(bool) override {}
    void setVolume(int) override {}
};

QString q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// A console window with the player's layer, its places in `home`.
struct PlayedWindow {
    testing::WindowFixture window;
    QuietOutput output;
    std::unique_ptr<PlayerLayer> layer;
    quint64 timestamp = 1000;

    PlayedWindow(const std::filesystem::path& home, const OptionFlags& flags = {})
    {
        OptionFlags withKeys = flags;
        withKeys.buttonKeys = true;
        layer = std::make_unique<PlayerLayer>(
            window.form, output, withKeys, QStringLiteral("mombaro"),
            PlayerLayer::Places{q(home / "Mombaro.conf"), q(home / "saved"), q(home / "input")});
        // Started up as a run is: its first activation is behind it.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&window.form, &activate);
    }

    const Console& console() { return window.form.console(); }
    void send(QEvent::Type type, int key)
    {
        QKeyEvent event(type, key, Qt::NoModifier, QString());
        event.setTimestamp(timestamp += 50);
        QApplication::sendEvent(&window.form, &event);
    }
    void tap(int key)
    {
        send(QEvent::KeyPress, key);
        send(QEvent::KeyRelease, key);
        QFocusEvent focusOut(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(&window.form, &focusOut);
    }
    void startGameA()
    {
        tap(Qt::Key_O);
        tap(Qt::Key_A);
        window.pass(3000);
    }
};

// What the player sees and hears of two consoles, compared.
void expectSameConsole(const Console& a, const Console& b)
{
    EXPECT_EQ(a.now(), b.now());
    EXPECT_EQ(a.state(), b.state());
    for (ElementId id = 0; id < kElementCount; ++id)
        EXPECT_EQ(a.screen().visible(id), b.screen().visible(id)) << element(id).name;
    for (int place = 1; place <= kDigitPlaces; ++place)
        EXPECT_EQ(a.screen().digit(place), b.screen().digit(place)) << "digit place " << place;
}

// The message boxes open now, by their text, closed once read.
std::vector<QString> takeMessages()
{
    QCoreApplication::processEvents();
    std::vector<QString> texts;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
            texts.push_back(box->text());
            box->close();
        }
    }
    return texts;
}

struct SavedGamesInTheWindow : ::testing::Test {
    testing::TempDir home;
};

TEST_F(SavedGamesInTheWindow, aGameSavedPutBackAndPlayedOnGoesExactlyAsOneThatNeverStopped)
{
    PlayedWindow restored(home.path() / "one");
    PlayedWindow straight(home.path() / "two");
    for (PlayedWindow* w : {&restored, &straight}) {
        w->startGameA();
        w->tap(Qt::Key_Left);
        w->window.pass(1717);
    }
    const std::size_t savedAt = straight.window.sound.calls.size();
    restored.tap(Qt::Key_F5);
    ASSERT_TRUE(std::filesystem::exists(home.path() / "one/saved/slot1.state"));
    // Played on a while, moved about: all of it is taken back.
    restored.tap(Qt::Key_Right);
    restored.tap(Qt::Key_Right);
    restored.window.pass(9000);
    ASSERT_NE(restored.console().state(), straight.console().state());
    restored.tap(Qt::Key_F6);
    EXPECT_TRUE(takeMessages().empty());
    expectSameConsole(restored.console(), straight.console());
    const std::size_t restoredAt = restored.window.sound.calls.size();
    EXPECT_EQ(restored.window.sound.places, straight.window.sound.places) << "each sound where it stood";

    for (PlayedWindow* w : {&restored, &straight})
        w->window.pass(30'000);
    expectSameConsole(restored.console(), straight.console());
    EXPECT_EQ(std::vector<std::string>(restored.window.sound.calls.begin() + std::ptrdiff_t(restoredAt),
                                       restored.window.sound.calls.end()),
              std::vector<std::string>(straight.window.sound.calls.begin() + std::ptrdiff_t(savedAt),
                                       straight.window.sound.calls.end()))
        << "the same sounds from there on";
}

TEST_F(SavedGamesInTheWindow, eachSlotKeepsItsOwnGameAndAnEmptySlotChangesNothing)
{
    PlayedWindow w(home.path());
    w.startGameA();
    w.tap(Qt::Key_F5); // slot 1: at position 2
    PlayerOptions options = w.layer->settings().options();
    options.saveSlot = 3;
    w.layer->settings().change(options);
    w.tap(Qt::Key_F6);
    EXPECT_TRUE(takeMessages().empty()) << "an empty slot is no error";
    w.tap(Qt::Key_Left);
    ASSERT_EQ(w.console().state().Posizione, 1);
    const ConsoleState before = w.window.form.snapshotNow();
    w.tap(Qt::Key_F6);
    EXPECT_EQ(w.window.form.snapshotNow(), before) << "slot 3 is empty: nothing changed";
    w.tap(Qt::Key_F5); // slot 3: at position 1
    options.saveSlot = 1;
    w.layer->settings().change(options);
    w.tap(Qt::Key_F6);
    EXPECT_EQ(w.console().state().Posizione, 2);
    options.saveSlot = 3;
    w.layer->settings().change(options);
    w.tap(Qt::Key_F6);
    EXPECT_EQ(w.console().state().Posizione, 1);
}

TEST_F(SavedGamesInTheWindow, aSlotThatCannotBeRestoredIsRefusedInOneMessageAndNothingChanges)
{
    PlayedWindow w(home.path());
    w.startGameA();
    w.tap(Qt::Key_F5);
    const auto slot = home.path() / "saved/slot1.state";
    const std::string good = testing::fileText(slot);
    const std::string head = "Mombaro Simulator saved game\nversion " + std::string(kProductVersion) + "\n";
    ASSERT_EQ(good.rfind(head, 0), 0u);
    w.tap(Qt::Key_Left);
    struct Case {
        const char* name;
        std::string bytes;
        QString says;
    };
    std::string damaged = good;
    damaged[head.size() + 40] = char(damaged[head.size() + 40] ^ 0x5a);
    std::string otherFormat = good;
    otherFormat[head.size() + 8] = char(kStateFormatVersion + 1); // the format version's low byte
    const Case cases[] = {
        {"anotherVersion", "Mombaro Simulator saved game\nversion 0.9\n" + good.substr(head.size()),
         QStringLiteral("The game in slot 1 was saved by version 0.9 of Mombaro Simulator")},
        {"damaged", damaged, QStringLiteral("The game in slot 1 cannot be restored: ")},
        {"anotherFormat", otherFormat, QStringLiteral("The game in slot 1 cannot be restored: ")},
        {"cutShort", good.substr(0, good.size() / 2), QStringLiteral("The game in slot 1 cannot be restored: ")},
    };
    const ConsoleState before = w.window.form.snapshotNow();
    for (const Case& c : cases) {
        testing::writeText(slot, c.bytes);
        w.tap(Qt::Key_F6);
        const std::vector<QString> messages = takeMessages();
        ASSERT_EQ(messages.size(), 1u) << c.name;
        EXPECT_TRUE(messages[0].startsWith(c.says)) << c.name << ": " << messages[0].toStdString();
        EXPECT_TRUE(messages[0].endsWith(QStringLiteral("Nothing was changed."))) << messages[0].toStdString();
        EXPECT_EQ(w.window.form.snapshotNow(), before) << c.name;
    }
}

TEST_F(SavedGamesInTheWindow, aRestoreNeverTakesABestScoreBack)
{
    PlayedWindow w(home.path());
    w.startGameA();
    w.tap(Qt::Key_F5); // best scores 0 and 0
    // A best score made since (as a game over would leave it).
    testing::arrange(w.window.form.console(), [](ConsoleState& s) {
        s.game.HiscoreA = 123;
        s.game.HiscoreB = 45;
    });
    w.tap(Qt::Key_F6);
    EXPECT_EQ(w.console().state().HiscoreA, 123);
    EXPECT_EQ(w.console().state().HiscoreB, 45);
}

TEST_F(SavedGamesInTheWindow, theLastGameComesBackPausedAfterPlayWhereThePlayerPutTheConsole)
{
    OptionFlags resume;
    resume.resume = true;
    ConsoleState left;
    {
        PlayedWindow first(home.path(), resume);
        first.startGameA();
        first.tap(Qt::Key_Left);
        first.window.pass(777);
        // Dragged elsewhere before the end; the next run's PLAY decides anew.
        testing::arrange(first.window.form.console(), [](ConsoleState& s) { s.windowLeft = 55; });
        left = first.window.form.snapshotNow();
        first.layer.reset(); // the program ends
    }
    ASSERT_TRUE(std::filesystem::exists(home.path() / "saved/last-exit.state"));
    {
        // A run that ends before the cover is opened leaves the last game alone.
        PlayedWindow idle(home.path(), resume);
    }
    PlayedWindow next(home.path(), resume);
    ASSERT_FALSE(next.console().state().In_Gioco);
    next.layer->afterPlay();
    EXPECT_TRUE(takeMessages().empty());
    EXPECT_TRUE(next.window.form.paused()) << "it waits for the player";
    ASSERT_NE(next.console().windowLeft(), 55);
    ConsoleState expected = left;
    expected.windowLeft = next.console().windowLeft();
    expected.windowTop = next.console().windowTop();
    EXPECT_EQ(next.window.form.snapshotNow(), expected);

    PlayedWindow without(home.path());
    without.layer->afterPlay();
    EXPECT_FALSE(without.console().state().In_Gioco) << "without the option the console starts afresh";
}

} // namespace
} // namespace mombaro
