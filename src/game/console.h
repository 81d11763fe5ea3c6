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
#include "game/game_state.h"
#include "game/score_store.h"
#include "platform/scheduler.h"
#include "platform/virtual_keys.h"
#include "platform/wall_clock.h"
#include "sound/sound_channels.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace mombaro {

// The fourteen timers. The order is their rank: timers due at the same moment
// run in this order (console.cpp has the table of their rows and says why).
enum class TimerId : int {
    MusicaIniziale, Clock, Gambe, Gioco, Braccio1, Braccio2, Braccio3, Braccio4,
    MusicaMiss, MusicaMiss2, RiprendiGioco, Over, AnanCade, Lampeggio,
};
inline constexpr int kTimerCount = 14;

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
    // The first activation asks for the splash window in front.
    virtual void splashRequested() {}
};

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

    // Start-up: creation, then every activation of the main window.
    void create();
    void activate();

    // Input from the window: client coordinates and virtual-key codes.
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

    // The main window's place on the screen (Form1.Left, Form1.Top).
    int windowLeft() const { return windowLeft_; }
    int windowTop() const { return windowTop_; }
    void setWindowLeft(int left);
    void setWindowTop(int top);

    const Screen& screen() const { return screen_; }
    Screen& screen() { return screen_; }
    const GameState& state() const { return state_; }
    GameState& state() { return state_; }
    const SegmentTables& tables() const { return tables_; }
    IntervalTimer& timer(TimerId id) { return *timers_[static_cast<std::size_t>(id)]; }
    const IntervalTimer& timer(TimerId id) const { return *timers_[static_cast<std::size_t>(id)]; }
    SoundChannels& sound() { return sound_; }
    const MouseRouter& mouse() const { return mouse_; }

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

private:
    // MouseTarget: routes each event to the handler of the element's role.
    void mouseDown(ElementId id, MouseButton button, MouseButtons held, int x, int y) override;
    void mouseMove(ElementId id, MouseButtons held, int x, int y) override;
    void mouseUp(ElementId id, MouseButton button, MouseButtons held, int x, int y) override;
    void click(ElementId id) override;
    void contextMenu() override;
    // ScreenObserver
    void visibilityChanged(ElementId id, bool visible) override;
    void digitChanged(int place, int digit) override;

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
    SegmentTables tables_{};
    MouseRouter mouse_;
    SoundChannels sound_;
    GameState state_;
    int windowLeft_ = -400;
    int windowTop_ = 0;
};

} // namespace mombaro
