#pragma once
// The console: the main window's logic without any window. It owns the
// screen, the fourteen timers on one scheduler, the seven sound channels and
// the game state, and reaches the outside only through SoundBackend,
// ScoreStore and WallClock. Every mouse, key and timer event enters through
// dispatch(), which runs its handler to the end and turns an error into the
// text of a message box.
//
// Handlers and helpers keep the names the console's designers gave them; their
// definitions are split by subsystem, one file each:
//   console.cpp          the timer table, the event door, mouse routing
//   console_shell.cpp    start-up, dragging the window, the cover
//   console_helpers.cpp  stop operations, random draws, the pineapples and
//                        the layout every round starts from
//   console_buttons.cpp  Game A, Game B, ACL and the start sequence
//   console_juggler.cpp  moves, catches, the arm and leg timers, speed
//   console_tick.cpp     the game tick: pineapples and flames
//   console_misses.cpp   misses and game over
//   console_score.cpp    the number display and chance time
//   console_clock.cpp    the Time button and the time of day
// The game state itself is game_state.h.

#include "display/elements.h"
#include "display/mouse_router.h"
#include "display/screen.h"
#include "display/tables.h"
#include "game/console_state.h"
#include "game/game_state.h"
#include "game/score_store.h"
#include "platform/menu.h"
#include "platform/scheduler.h"
#include "platform/wall_clock.h"
#include "sound/sound_channels.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mombaro {

namespace testing {
struct ConsoleProbe;
}

// What the console tells its host: every observable change, in order.
class ConsoleObserver {
public:
    virtual ~ConsoleObserver() = default;
    virtual void visibilityChanged(ElementId, bool) {}
    virtual void digitChanged(int /*place*/, int /*digit*/) {}
    virtual void timerChanged(const IntervalTimer&, TimerChange) {}
    virtual void timerTick(const IntervalTimer&) {}
    virtual void soundCalled(Channel, SoundCall, std::string_view /*fileName*/) {}
    virtual void storeWritten(std::string_view /*name*/, std::string_view /*text*/) {}
    // The text of a message box (full stop already added).
    virtual void error(const std::string& /*text*/) {}
    virtual void windowMoved(int /*left*/, int /*top*/) {}
    virtual void contextMenuRequested() {}
    // A shortcut key of the menu was pressed: the menu does that item's action.
    virtual void menuChosen(MenuAction) {}
    // The first activation asks for the splash window in front.
    virtual void splashRequested() {}
};

// The console's surface is what its hosts need: they hand it input and time,
// ask it questions and read what it shows; the game state, the screen, the
// timers and the channels are changed only by its own handlers, or replaced
// whole by restore().
class Console final : private MouseTarget, private ScreenObserver {
public:
    struct Services {
        SoundBackend& sound;
        ScoreStore& store; // the opened best-score store
        WallClock& clock;
    };

    explicit Console(Services services, ConsoleObserver* observer = nullptr);
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Start-up: creation, then every activation of the main window. Only the
    // first activation does something (it asks for the splash window in
    // front), so a host may call activate() whenever the window may have
    // become active, as often as it likes.
    void create();
    void activate();

    // Input from the window: client coordinates and virtual-key codes. The
    // key-down of a menu shortcut goes to the menu (menuChosen), never to the
    // console's key handler.
    void mouseDown(int x, int y, MouseButton button);
    void mouseMove(int x, int y);
    void mouseUp(int x, int y, MouseButton button);
    void keyDown(int virtualKey);
    void keyUp(int virtualKey);

    // Time. The host advances to its monotonic clock; the trace runner and
    // the tests run every period in virtual time.
    Millis now() const { return scheduler_.now(); }
    std::optional<Millis> nextDue() const { return scheduler_.nextDue(); }
    void advanceTo(Millis t) { scheduler_.advanceTo(t); }
    void runUntil(Millis t) { scheduler_.runUntil(t); }

    // The main window's place on the screen (Form1.Left, Form1.Top). PLAY
    // moves it to the middle of the screen's width.
    int windowLeft() const { return windowLeft_; }
    int windowTop() const { return windowTop_; }
    void setWindowLeft(int left);

    // What the window shows, for the painter.
    const Screen& screen() const { return screen_; }
    // The areas to repaint since the last call, into a list the host keeps.
    void takeChangedAreas(std::vector<Rect>& into) { screen_.takeDirty(into); }

    // The topmost visible element at window point (x, y), whose hint shows
    // there; and the element the mouse there goes to, which is the captured
    // one while the left button is held (its cursor shows).
    std::optional<ElementId> elementAt(int x, int y) const { return mouse_.elementAt(x, y); }
    std::optional<ElementId> mouseReceiver(int x, int y) const { return mouse_.receiver(x, y); }
    // Whether a left press holds the mouse for its element (a drag goes on).
    bool mouseCaptured() const { return mouse_.captured().has_value(); }

    // What the console knows, read-only.
    const GameState& state() const { return state_; }
    const IntervalTimer& timer(TimerId id) const { return *timers_[static_cast<std::size_t>(id)]; }
    const SoundChannels& sound() const { return sound_; }

    // Everything that decides what happens next, as one value; taken between
    // events. restore() checks the whole state first and throws SnapshotError
    // for one no console can have, leaving this console as it was; otherwise
    // it replaces this console's state with it, telling the observer nothing:
    // every element counts as changed (the host repaints the whole window and
    // puts it at windowLeft(), windowTop()), and each open channel's file is
    // opened again where the sound backend does not hold it.
    ConsoleState snapshot() const;
    void restore(const ConsoleState& state);

private:
    // Tests run the console's helpers directly through it (tests/core/console_probe.h).
    friend struct testing::ConsoleProbe;

    // The single door for events: runs the handler to its end; an error ends
    // it where it was raised and becomes a message box text.
    void dispatch(const std::function<void()>& handler);

    // --- Start-up and shell -------------------------------------------------
    void FormCreate();
    void FormActivate();
    void Im_BaseMouseDown(MouseButton button, MouseButtons shift, int x, int y);
    void Im_BaseMouseMove(MouseButtons shift, int x, int y);
    void Puls_OpenClick();

    // --- Shared game helpers --------------------------------------------------
    void Blocca_Timers_Musiche();
    void Blocca_Tutto();
    void Mostra_Anan();
    void Rimescola();
    std::int32_t Estrai(std::int32_t n);

    // --- Number display -------------------------------------------------------
    void Trasforma_Score(std::int32_t& value);
    void Inizia_Chance();

    // --- Clock ----------------------------------------------------------------
    void Puls_TimeMouseDown(MouseButton button);
    void Puls_TimeMouseUp(MouseButton button);
    void Timer_ClockTimer();

    // --- Console buttons and the start of a game ----------------------------------
    void Puls_GameAMouseDown(MouseButton button);
    void Puls_GameAMouseUp(MouseButton button);
    void Puls_GameBMouseDown(MouseButton button);
    void Puls_GameBMouseUp(MouseButton button);
    void Puls_ACLMouseDown(MouseButton button);
    void Puls_ACLMouseUp(MouseButton button);
    void Timer_MusicaInizialeTimer();

    // --- Juggler: moves, catches and speed ----------------------------------------
    void FormKeyDown(int key);
    void FormKeyUp(int key);
    void Timer_GambeTimer();
    void TimerBraccio1Timer();
    void TimerBraccio2Timer();
    void TimerBraccio3Timer();
    void TimerBraccio4Timer();
    void Verifica_CollisioneA();
    void Verifica_CollisioneM();
    void Randomizza(int column);
    void Calcola_TimerGioco();

    // --- Game tick: pineapples and flames -----------------------------------------
    void Timer_GiocoTimer();

    // --- Misses and game over -----------------------------------------------------
    void Timer_MusicaMissTimer();
    void Timer_AnanCadeTimer();
    void Timer_MusicaMiss2Timer();
    void Timer_RiprendiGiocoTimer();
    void Timer_OverTimer();
    void Timer_LampeggioTimer();
    void Mostra_Vite();

    // MouseTarget: routes each event to the handler of the element's role.
    void mouseDown(ElementId id, MouseButton button, MouseButtons held, int x, int y) override;
    void mouseMove(ElementId id, MouseButtons held, int x, int y) override;
    void mouseUp(ElementId id, MouseButton button, MouseButtons held, int x, int y) override;
    void click(ElementId id) override;
    void contextMenu() override;
    // ScreenObserver
    void visibilityChanged(ElementId id, bool visible) override;
    void digitChanged(int place, int digit) override;

    // The timer, for the handlers to switch and re-time.
    IntervalTimer& timerRef(TimerId id) { return *timers_[static_cast<std::size_t>(id)]; }
    void setWindowTop(int top);
    // The timers' table: name, first interval and handler of each (console.cpp).
    struct TimerRow;
    static const TimerRow kTimerTable[kTimerCount];
    static constexpr bool timerRowsInOrder();
    void createTimers();
    // The four arm timers share one handler: the arm of `position`.
    void TimerBraccioTimer(int position);
    void report(const std::string& errorText);
    void show(ElementId id) { screen_.show(id); }
    void hide(ElementId id) { screen_.hide(id); }
    IntervalTimer& Tab_TimerBraccio(int position);
    // The segments of juggler position 1..4.
    const JugglerSegments& juggler(int position) const;
    bool lit(ElementId id) const { return screen_.visible(id); }
    void pressGameButton(MouseButton button, ElementId picture, ElementId mark, std::int32_t& best);
    void releaseGameButton(MouseButton button, ElementId picture, int mode);
    void catchTest(Channel catchSound);
    void pineappleStep();
    void flameStep();
    void startDrop();
    void startBurn();
    void lightNewFlame();
    void hideAllFlames();
    // Rows 1..lowestRow of every pineapple column, column by column.
    void hidePineapples(int lowestRow);
    // The start of a round, at the start sequence's last step and when play
    // resumes after a miss: the pineapples at rows 3, 3, 1 with targets 1, 6,
    // 6, and the first flame at the top of the left side.
    void dealRound();
    void saveBestScore(const char* name, std::int32_t& best);

    Services services_;
    ConsoleObserver* observer_;
    Scheduler scheduler_;
    std::array<IntervalTimer*, kTimerCount> timers_{};
    Screen screen_;
    const SegmentTables tables_;
    MouseRouter mouse_;
    SoundChannels sound_;
    GameState state_;
    int windowLeft_ = -400;
    int windowTop_ = 0;
};

} // namespace mombaro
