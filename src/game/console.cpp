#include "game/console.h"

#include "platform/error.h"

#include <exception>
#include <stdexcept>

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
    const std::array<std::function<void()>, kTimerCount> handlers = {
        [this] { Timer_MusicaInizialeTimer(); }, [this] { Timer_ClockTimer(); },
        [this] { Timer_GambeTimer(); },          [this] { Timer_GiocoTimer(); },
        [this] { TimerBraccioTimer(1); },        [this] { TimerBraccioTimer(2); },
        [this] { TimerBraccioTimer(3); },        [this] { TimerBraccioTimer(4); },
        [this] { Timer_MusicaMissTimer(); },     [this] { Timer_MusicaMiss2Timer(); },
        [this] { Timer_RiprendiGiocoTimer(); },  [this] { Timer_OverTimer(); },
        [this] { Timer_AnanCadeTimer(); },       [this] { Timer_LampeggioTimer(); },
    };
    for (const TimerDesign& design : kTimers) {
        const auto rank = static_cast<std::size_t>(design.id);
        timers_[rank] = &scheduler_.addTimer(design.name, static_cast<int>(rank), design.interval,
                                             [this, rank, handler = handlers[rank]] {
                                                 if (observer_)
                                                     observer_->timerTick(*timers_[rank]);
                                                 dispatch(handler);
                                             });
    }
}

IntervalTimer& Console::Tab_TimerBraccio(int position)
{
    if (position < 1 || position > kPositions)
        throw std::out_of_range("juggler position outside 1..4");
    return timer(static_cast<TimerId>(static_cast<int>(TimerId::Braccio1) + position - 1));
}

const JugglerSegments& Console::juggler(int position) const
{
    if (position < 1 || position > kPositions)
        throw std::out_of_range("juggler position outside 1..4");
    return tables_.Tab_Posizioni[static_cast<std::size_t>(position)];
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
