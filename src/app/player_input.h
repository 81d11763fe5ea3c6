#pragma once
// The player's input around the console: what of the window's mouse and keys,
// the button keys and a gamepad reaches the console, and when.
//
// The console has one left mouse button. A button key or a pad button presses
// a console button as that button would be pressed with the left mouse button
// at the centre of its element, and lets it go the same way; the console
// routes the press as it routes the mouse's (a hidden or covered element is
// treated as the mouse would treat it). Whoever presses first holds that one
// button until it lets go: another key, pad button or the mouse's own left
// press meanwhile is not passed on (nor its release), and the mouse's moves
// do not move the console's pointer away from the held button.
//
// Paused, the console takes nothing: presses and moves are dropped, and what
// is let go meanwhile is let go when play resumes (a key-up, the left
// button's release), so no key or button stays down in the console. The
// menu still opens on the right button's release.
//
// With no button key or pad in use, every mouse event and key reaches the
// console as the window receives it.

#include "display/mouse_router.h"

#include <optional>
#include <set>
#include <utility>

namespace mombaro {

// The console's buttons that a key or a pad button can press.
enum class ConsoleButton { Open, GameA, GameB, Time, ACL, Alarm };
inline constexpr int kConsoleButtonCount = 6;
inline constexpr ConsoleButton kConsoleButtons[kConsoleButtonCount] = {
    ConsoleButton::Open, ConsoleButton::GameA, ConsoleButton::GameB,
    ConsoleButton::Time, ConsoleButton::ACL,   ConsoleButton::Alarm,
};

// The element a console button is, and the point in the middle of it (client
// coordinates) where a key or pad presses it.
ElementId buttonElement(ConsoleButton button);
struct ClientPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const ClientPoint&, const ClientPoint&) = default;
};
ClientPoint buttonCentre(ConsoleButton button);

// The console's own input, as the window hands it on (at the current time).
class ConsoleInput {
public:
    virtual ~ConsoleInput() = default;
    virtual void mouseDown(ClientPoint at, MouseButton button) = 0;
    virtual void mouseMove(ClientPoint at) = 0;
    virtual void mouseUp(ClientPoint at, MouseButton button) = 0;
    virtual void keyDown(int virtualKey) = 0;
    virtual void keyUp(int virtualKey) = 0;
    // The context menu, opened without the console while it is paused.
    virtual void openMenu() = 0;
};

class PlayerInput {
public:
    // Where a press comes from: the keyboard's keys (by the window's key
    // code) or a pad's buttons and directions (by the pad's code).
    enum class Device { Keyboard, Pad };

    explicit PlayerInput(ConsoleInput& console) : console_(console) {}

    // A key's virtual-key code down or up, from the keyboard or a pad's
    // direction. Every key-up reaches the console while it runs.
    void keyDown(Device device, int virtualKey);
    void keyUp(Device device, int virtualKey);

    // A key or pad button (`code`) that presses a console button. A second
    // press of a source already down (an auto-repeat) presses nothing again.
    void buttonDown(Device device, int code, ConsoleButton button);
    void buttonUp(Device device, int code);
    // Lets go of every button the device holds (the window lost the
    // keyboard, the pad was unplugged), and of every key it holds.
    void releaseButtons(Device device);
    void releaseKeys(Device device);

    // The window's mouse, in client coordinates.
    void mouseDown(ClientPoint at, MouseButton button);
    void mouseMove(ClientPoint at);
    void mouseUp(ClientPoint at, MouseButton button);

    void setPaused(bool paused);
    bool paused() const { return paused_; }

    // The console was replaced by a saved state: what it had seen go down is
    // forgotten; whatever is held now presses nothing until it is let go and
    // pressed again (keys still give their key-ups, as every key does).
    void consoleReplaced();

    // Whether the console's left button is held by a key or a pad button
    // (the window then leaves the pointer's cursor alone).
    bool buttonHeld() const { return left_ && left_->source != kMouse; }

private:
    // A source of a press: the device and its code; the mouse's left button
    // is its own source.
    using Source = std::pair<int, int>;
    static constexpr Source kMouse{-1, 0};
    static Source sourceOf(Device device, int code) { return {static_cast<int>(device), code}; }

    struct Holder {
        Source source;
        ClientPoint at;
    };
    void letGo(Source source);

    ConsoleInput& console_;
    bool paused_ = false;
    std::set<Source> keysHeld_;        // keys down now (device, virtual key)
    std::set<int> keysDownInConsole_;  // virtual keys the console saw go down and not up
    std::set<Source> sourcesHeld_;     // button sources down now, the mouse's left included
    std::optional<Holder> left_;       // who holds the console's left button
    bool mousePressDropped_ = false;   // the mouse's left press was not passed on: nor is its release
    ClientPoint mouseAt_;              // where the mouse was last seen
};

} // namespace mombaro
