#pragma once
// TForm1: the console window. A frameless 383 × 580 picture of the handheld
// that paints the console's visible elements, hands mouse and keys to the
// console core, moves where the core says, and shows the core's errors. It
// holds no game logic.

#include "app/console_view.h"
#include "app/key_release_filter.h"
#include "app/picture_book.h"
#include "app/player_input.h"
#include "app/player_options.h"
#include "app/qt_time_host.h"
#include "app/screen_painter.h"
#include "game/console.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMenu;

namespace mombaro {

class DestroyedWindowWatch;
class PlayerSettings;
class SoundOutput;

class TForm1 final : public QWidget, private ConsoleObserver, private ConsoleInput {
public:
    // The clock drives the console's time (the monotonic clock when none is
    // given; tests give their own, to let hours go by without waiting).
    TForm1(Console::Services services, PictureBook pictures, QWidget* parent = nullptr, QtTimeHost::Clock clock = {});
    ~TForm1() override;

    Console& console() { return console_; }

    // Runs the creation handler: tables, console state, best scores, sounds.
    void create();

    // The context menu (it belongs to the splash window) and the window the
    // first activation brings to the front.
    void setContextMenu(QMenu* menu) { menu_ = menu; }
    void setSplash(QWidget* splash) { splash_ = splash; }

    // Shows a message box after the running handler has returned, so the
    // timers keep running while it is open; texts that arrive before it opens
    // share one box. A box destroyed from outside counts as closed with OK,
    // once a watch is given.
    void showError(const QString& text);
    void setWindowWatch(DestroyedWindowWatch* watch) { watch_ = watch; }

    // How the window shows the console. F11 toggles the whole screen, F10
    // the LCD alone on the whole screen; back in the window view, the window
    // is at the console's place and size again.
    ConsoleView view() const { return view_; }
    void setView(ConsoleView view);

    // The whole window as it would be painted now, on a screen of the given
    // scale (device pixel ratio).
    QImage renderImage(qreal scale = 1) const;
    // A view as it would fill a screen of `deviceSize` device pixels.
    QImage renderView(ConsoleView view, QSize deviceSize) const;
    QtTimeHost& timeHost() { return *time_; }

    // --- The player's layer (unit1_player.cpp) ------------------------------
    // The options in force; each change takes effect at once. With settings
    // given, a change the window makes itself (M) is kept there too.
    const PlayerOptions& options() const { return options_; }
    void applyOptions(const PlayerOptions& options);
    void setPlayerSettings(PlayerSettings* settings) { settings_ = settings; }
    // The sound's pause, mute and volume; none: the options only remember them.
    void setSoundOutput(SoundOutput* output);
    // The player's pause (P, Pause, the options window). Paused when hidden
    // is the option's own, and ends when the window shows again.
    bool paused() const { return input_.paused(); }
    void setPaused(bool paused);
    // What F9 opens.
    void setOptionsOpener(std::function<void()> open) { openOptions_ = std::move(open); }
    // Called when the window itself changed the pause or the sound (a key),
    // so an open options window can show it.
    void setPlayerStateListener(std::function<void()> changed) { playerStateChanged_ = std::move(changed); }
    // A gamepad's input: its left and right as the arrow keys, its buttons
    // as the console buttons the options give them.
    void padDirection(int virtualKey, bool down);
    void padButton(PadButton button, bool down);
    void padGone();

    // --- Saved games (unit1_player.cpp) -------------------------------------
    // The console's whole state as of now.
    ConsoleState snapshotNow();
    // Replaces the console's state with a saved one and goes on from it; the
    // best scores it holds are never lower than the console's own. When the
    // console refuses the state, the reason, and the console as it was.
    std::optional<QString> restoreState(ConsoleState state);
    // What F5 and F6 do.
    void setStateKeys(std::function<void()> save, std::function<void()> restore);
    // A short note over the screen for a moment ("SAVED IN SLOT 1").
    void showNote(const QString& text);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // ConsoleObserver
    void error(const std::string& text) override;
    void windowMoved(int left, int top) override;
    void contextMenuRequested() override;
    void splashRequested() override;

    // ConsoleInput: what the player's input passes on, at the current time.
    void mouseDown(ClientPoint at, MouseButton button) override;
    void mouseMove(ClientPoint at) override;
    void mouseUp(ClientPoint at, MouseButton button) override;
    void keyDown(int virtualKey) override;
    void keyUp(int virtualKey) override;
    void openMenu() override;

    // The keys the player's layer gives a meaning to; the console has had
    // the key already.
    void playerKeyDown(int qtKey);
    void changeOptions(const PlayerOptions& options);
    // Pauses or resumes as the player's pause and the window's state ask.
    void updatePause();
    bool hiddenNow() const;
    void shownForPause();
    // Repaints what the window shows of a rectangle of console pixels.
    void repaintConsoleRect(const QRect& console);
    PlayerLook look() const { return {options_.faintSegments, paused(), note_}; }

    // Runs one input event through the console at the current time.
    template <typename Input> void feed(Input input);
    void forwardButton(QMouseEvent* event, bool down);
    // How the window maps the console onto its device pixels now.
    ViewMapping mapping() const;
    // The console point under a point of the window (its own coordinates).
    QPoint consolePointAt(QPointF windowPoint) const;
    // The point in console client coordinates, as the console's window
    // would receive it.
    QPoint clientPoint(const QMouseEvent* event) const;
    // Whether the point lies on what the window shows of the console; a
    // view's black border is not the console's window.
    bool onConsole(const QMouseEvent* event) const;
    // A rectangle of console pixels in the window's own coordinates.
    QRect windowRect(const QRect& console) const;
    QPoint consolePlace() const { return {console_.windowLeft(), console_.windowTop()}; }
    void updateCursor(const QPoint& client);
    void repaintChanges();
    // Sets the key-up timer for the release the filter holds, then passes the
    // key-up the filter gave, if any, to the console.
    void passKeyUp(std::optional<int> qtKey);

    Console console_;
    PictureBook pictures_;
    std::unique_ptr<QtTimeHost> time_;
    QMenu* menu_ = nullptr;
    DestroyedWindowWatch* watch_ = nullptr;
    ConsoleView view_ = ConsoleView::Window;
    // In a view the window stays where it is while a drag moves the console's
    // place: the console's place when the mouse was captured, so the drag
    // reads the pointer as a window that moved with it would.
    QPoint anchor_;
    QWidget* splash_ = nullptr;
    std::vector<Rect> dirty_;   // kept between repaints, so its memory is reused
    QStringList pendingErrors_; // shown together in the next message box
    KeyReleaseFilter keyReleases_;
    QElapsedTimer keyClock_; // the filter's time
    QTimer keyUpDelay_;      // wakes the filter when a held release is due

    PlayerInput input_{*this};
    PlayerOptions options_;
    PlayerSettings* settings_ = nullptr;
    SoundOutput* output_ = nullptr;
    bool pausedByPlayer_ = false;
    bool pausedWhileHidden_ = false;
    bool shownOnce_ = false;
    std::function<void()> openOptions_;
    std::function<void()> playerStateChanged_;
    std::function<void()> saveState_;
    std::function<void()> restoreState_;
    QString note_;
    QTimer noteTimer_;
};

} // namespace mombaro
