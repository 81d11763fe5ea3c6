#include "game/console.h"

#include "platform/error.h"

#include <exception>
#include <iterator>
#include <stdexcept>
#include <string>

namespace mombaro {

// One row per timer: its name, the interval the window gives it, whether it
// runs from the start, and its handler.
//
// The rows are in the order of TimerId, which is also each timer's rank: timers
// due at the same moment run in the order of this table. The tie rule exists
// because the order shows. The window's event loop served its timers in the
// order in which they were created, and the game's outcome depends on it:
// Timer_Gambe and Timer_Gioco run in step (both 650 ms from the same moment of
// the start sequence), and a game tick that finds a miss stops every timer, so
// the leg tick due at that moment happens only because it runs first. A fixed
// rank also makes every run of a script print the same trace.
struct Console::TimerRow {
    TimerId id;
    const char* name;
    int interval;
    bool enabledAtStart;
    void (Console::*handler)();
};

constexpr Console::TimerRow Console::kTimerTable[kTimerCount] = {
    {TimerId::MusicaIniziale, "Timer_MusicaIniziale", 1, false, &Console::Timer_MusicaInizialeTimer},
    {TimerId::Clock, "Timer_Clock", 1, false, &Console::Timer_ClockTimer},
    {TimerId::Gambe, "Timer_Gambe", 650, false, &Console::Timer_GambeTimer},
    {TimerId::Gioco, "Timer_Gioco", 650, false, &Console::Timer_GiocoTimer},
    {TimerId::Braccio1, "TimerBraccio1", 80, false, &Console::TimerBraccio1Timer},
    {TimerId::Braccio2, "TimerBraccio2", 80, false, &Console::TimerBraccio2Timer},
    {TimerId::Braccio3, "TimerBraccio3", 80, false, &Console::TimerBraccio3Timer},
    {TimerId::Braccio4, "TimerBraccio4", 80, false, &Console::TimerBraccio4Timer},
    {TimerId::MusicaMiss, "Timer_MusicaMiss", 1, false, &Console::Timer_MusicaMissTimer},
    {TimerId::MusicaMiss2, "Timer_MusicaMiss2", 200, false, &Console::Timer_MusicaMiss2Timer},
    {TimerId::RiprendiGioco, "Timer_RiprendiGioco", 200, false, &Console::Timer_RiprendiGiocoTimer},
    {TimerId::Over, "Timer_Over", 400, false, &Console::Timer_OverTimer},
    {TimerId::AnanCade, "Timer_AnanCade", 280, false, &Console::Timer_AnanCadeTimer},
    {TimerId::Lampeggio, "Timer_Lampeggio", 400, false, &Console::Timer_LampeggioTimer},
};

// The table has a row for every TimerId, in the enum's order; the compiler
// checks that it stays so.
constexpr bool Console::timerRowsInOrder()
{
    for (std::size_t i = 0; i < std::size(kTimerTable); ++i) {
        if (static_cast<std::size_t>(kTimerTable[i].id) != i)
            return false;
    }
    return true;
}

Console::Console(Services services, ConsoleObserver* observer)
    : services_(services), observer_(observer), tables_(SegmentTables::fill()), mouse_(screen_),
      sound_(services.sound, [this](const std::string& text) { report(text); })
{
    screen_.setObserver(this);
    sound_.setCallObserver([this](Channel channel, SoundCall call, std::string_view file) {
        if (observer_)
            observer_->soundCalled(channel, call, file);
    });
    scheduler_.setChangeObserver([this](const IntervalTimer& timer, TimerChange change) {
        if (observer_)
            observer_->timerChanged(timer, change);
    });
    createTimers();
}

void Console::createTimers()
{
    static_assert(timerRowsInOrder(), "timer rows must follow the order of TimerId");
    for (const TimerRow& row : kTimerTable) {
        const auto rank = static_cast<std::size_t>(row.id);
        timers_[rank] = &scheduler_.addTimer(row.name, static_cast<int>(rank), row.interval,
                                             [this, rank, handler = row.handler] {
                                                 if (observer_)
                                                     observer_->timerTick(*timers_[rank]);
                                                 dispatch([this, handler] { (this->*handler)(); });
                                             });
        if (row.enabledAtStart)
            timers_[rank]->setEnabled(true);
    }
}

IntervalTimer& Console::Tab_TimerBraccio(int position)
{
    if (position < 1 || position > kPositions)
        throw std::out_of_range("juggler position outside 1..4");
    constexpr TimerId kArmTimers[kPositions] = {TimerId::Braccio1, TimerId::Braccio2, TimerId::Braccio3,
                                                 TimerId::Braccio4};
    return timerRef(kArmTimers[position - 1]);
}

const JugglerSegments& Console::juggler(int position) const
{
    if (position < 1 || position > kPositions)
        throw std::out_of_range("juggler position outside 1..4");
    return tables_.Tab_Posizioni[position];
}

void Console::create() { dispatch([this] { FormCreate(); }); }

void Console::activate() { dispatch([this] { FormActivate(); }); }

void Console::dispatch(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const ConsoleError& e) {
        report(e.what());
    } catch (const std::exception& e) {
        // A fault of our own still ends only this handler; the console goes on.
        report(e.what());
    }
}

void Console::report(const std::string& errorText)
{
    if (observer_)
        observer_->error(messageBoxText(errorText));
}

// --- Input -------------------------------------------------------------------

void Console::mouseDown(int x, int y, MouseButton button) { mouse_.press(x, y, button, *this); }

void Console::mouseMove(int x, int y) { mouse_.move(x, y, *this); }

void Console::mouseUp(int x, int y, MouseButton button) { mouse_.release(x, y, button, *this); }

void Console::keyDown(int virtualKey)
{
    // The menu belongs to the window and takes its shortcut keys first.
    if (const MenuItem* item = menuItemForKey(virtualKey)) {
        if (observer_)
            observer_->menuChosen(item->action);
        return;
    }
    dispatch([&] { FormKeyDown(virtualKey); });
}

void Console::keyUp(int virtualKey) { dispatch([&] { FormKeyUp(virtualKey); }); }

void Console::mouseDown(ElementId id, MouseButton button, MouseButtons held, int x, int y)
{
    switch (element(id).role) {
    case MouseRole::Drag: dispatch([&] { Im_BaseMouseDown(button, held, x, y); }); break;
    case MouseRole::GameA: dispatch([&] { Puls_GameAMouseDown(button); }); break;
    case MouseRole::GameB: dispatch([&] { Puls_GameBMouseDown(button); }); break;
    case MouseRole::Time: dispatch([&] { Puls_TimeMouseDown(button); }); break;
    case MouseRole::ACL: dispatch([&] { Puls_ACLMouseDown(button); }); break;
    case MouseRole::None:
    case MouseRole::Open: break;
    }
}

void Console::mouseMove(ElementId id, MouseButtons held, int x, int y)
{
    if (element(id).role == MouseRole::Drag)
        dispatch([&] { Im_BaseMouseMove(held, x, y); });
}

void Console::mouseUp(ElementId id, MouseButton button, MouseButtons, int, int)
{
    switch (element(id).role) {
    case MouseRole::GameA: dispatch([&] { Puls_GameAMouseUp(button); }); break;
    case MouseRole::GameB: dispatch([&] { Puls_GameBMouseUp(button); }); break;
    case MouseRole::Time: dispatch([&] { Puls_TimeMouseUp(button); }); break;
    case MouseRole::ACL: dispatch([&] { Puls_ACLMouseUp(button); }); break;
    case MouseRole::None:
    case MouseRole::Drag:
    case MouseRole::Open: break;
    }
}

void Console::click(ElementId id)
{
    if (element(id).role == MouseRole::Open)
        dispatch([&] { Puls_OpenClick(); });
}

void Console::contextMenu()
{
    if (observer_)
        observer_->contextMenuRequested();
}

// --- Window place ----------------------------------------------------------------

void Console::setWindowLeft(int left)
{
    if (left == windowLeft_)
        return;
    windowLeft_ = left;
    if (observer_)
        observer_->windowMoved(windowLeft_, windowTop_);
}

void Console::setWindowTop(int top)
{
    if (top == windowTop_)
        return;
    windowTop_ = top;
    if (observer_)
        observer_->windowMoved(windowLeft_, windowTop_);
}

// --- The whole state ---------------------------------------------------------------

ConsoleState Console::snapshot() const
{
    ConsoleState s;
    s.game = state_;
    s.screen = screen_.state();
    s.now = scheduler_.now();
    for (std::size_t i = 0; i < timers_.size(); ++i)
        s.timers[i] = timers_[i]->state();
    s.sound = sound_.state();
    s.windowLeft = windowLeft_;
    s.windowTop = windowTop_;
    s.mouse = mouse_.state();
    return s;
}

void Console::restore(const ConsoleState& s)
{
    // Every part is checked before any is changed: a state that is refused
    // leaves the console as it was.
    if (s.now < 0)
        throw SnapshotError("its time " + std::to_string(s.now) + " ms lies before the start");
    for (std::size_t i = 0; i < timers_.size(); ++i)
        timers_[i]->check(s.timers[i]);
    Screen::check(s.screen);
    SoundChannels::check(s.sound);
    MouseRouter::check(s.mouse);

    state_ = s.game;
    screen_.restore(s.screen);
    scheduler_.restoreNow(s.now);
    for (std::size_t i = 0; i < timers_.size(); ++i)
        timers_[i]->restore(s.timers[i]);
    windowLeft_ = s.windowLeft;
    windowTop_ = s.windowTop;
    mouse_.restore(s.mouse);
    // Last: it reaches the sound backend, where a file may fail to open again.
    sound_.restore(s.sound);
}

// --- Screen changes ------------------------------------------------------------

void Console::visibilityChanged(ElementId id, bool visible)
{
    if (observer_)
        observer_->visibilityChanged(id, visible);
}

void Console::digitChanged(int place, int digit)
{
    if (observer_)
        observer_->digitChanged(place, digit);
}

} // namespace mombaro
