#include "game/console.h"

#include "platform/error.h"

#include <exception>

namespace mombaro {
namespace {

struct TimerDesign {
    TimerId id;
    const char* name;
    int interval; // as the window creates it
};

// Every timer is created disabled with these intervals, in tie-breaking order.
constexpr std::array<TimerDesign, kTimerCount> kTimers = {{
    {TimerId::MusicaIniziale, "Timer_MusicaIniziale", 1},
    {TimerId::Clock, "Timer_Clock", 1},
    {TimerId::Gambe, "Timer_Gambe", 650},
    {TimerId::Gioco, "Timer_Gioco", 650},
    {TimerId::Braccio1, "TimerBraccio1", 80},
    {TimerId::Braccio2, "TimerBraccio2", 80},
    {TimerId::Braccio3, "TimerBraccio3", 80},
    {TimerId::Braccio4, "TimerBraccio4", 80},
    {TimerId::MusicaMiss, "Timer_MusicaMiss", 1},
    {TimerId::MusicaMiss2, "Timer_MusicaMiss2", 200},
    {TimerId::RiprendiGioco, "Timer_RiprendiGioco", 200},
    {TimerId::Over, "Timer_Over", 400},
    {TimerId::AnanCade, "Timer_AnanCade", 280},
    {TimerId::Lampeggio, "Timer_Lampeggio", 400},
}};

} // namespace

Console::Console(Services services, ConsoleObserver* observer)
    : services_(services), observer_(observer), mouse_(screen_),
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
    for (const TimerDesign& design : kTimers) {
        std::function<void()> handler;
        // The game's sequences bring their own handlers with them; until then
        // their timers are never enabled.
        if (design.id == TimerId::Clock)
            handler = [this] { Timer_ClockTimer(); };
        const int rank = static_cast<int>(design.id);
        IntervalTimer* timer = nullptr;
        timer = &scheduler_.addTimer(design.name, rank, design.interval,
                                     [this, rank, handler] {
                                         if (observer_)
                                             observer_->timerTick(*timers_[static_cast<std::size_t>(rank)]);
                                         if (handler)
                                             dispatch(handler);
                                     });
        timers_[static_cast<std::size_t>(rank)] = timer;
    }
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

void Console::keyDown(int virtualKey) { dispatch([&] { FormKeyDown(virtualKey); }); }

void Console::keyUp(int virtualKey) { dispatch([&] { FormKeyUp(virtualKey); }); }

void Console::mouseDown(ElementId id, MouseButton button, MouseButtons held, int x, int y)
{
    switch (element(id).role) {
    case MouseRole::Drag: dispatch([&] { Im_BaseMouseDown(button, held, x, y); }); break;
    case MouseRole::Time: dispatch([&] { Puls_TimeMouseDown(button); }); break;
    default: break;
    }
}

void Console::mouseMove(ElementId id, MouseButtons held, int x, int y)
{
    if (element(id).role == MouseRole::Drag)
        dispatch([&] { Im_BaseMouseMove(held, x, y); });
}

void Console::mouseUp(ElementId id, MouseButton button, MouseButtons, int, int)
{
    if (element(id).role == MouseRole::Time)
        dispatch([&] { Puls_TimeMouseUp(button); });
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
