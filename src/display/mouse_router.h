#pragma once
// Who receives the mouse: the topmost visible element under the pointer, in
// its own coordinates. A left press captures the mouse for the pressed
// element until the left release, even if the element is hidden meanwhile or
// the pointer leaves it; the other buttons do not capture. A click is a left
// press and release on the same element (its click comes before its release).
// A right release anywhere on the window opens the context menu after the
// release of the element under the pointer; the release of a button that does
// not capture, off the window's client area, reaches nothing.

#include "display/screen.h"

#include <optional>

namespace mombaro {

enum class MouseButton { Left, Right, Middle };

// The mouse buttons held down, as a handler's Shift argument sees them.
struct MouseButtons {
    bool left = false;
    bool right = false;
    bool middle = false;
    friend bool operator==(const MouseButtons&, const MouseButtons&) = default;
};

// Who holds the mouse, as a snapshot keeps it.
struct MouseState {
    std::optional<ElementId> captured;
    MouseButtons held;
    friend bool operator==(const MouseState&, const MouseState&) = default;
};

class MouseTarget {
public:
    virtual ~MouseTarget() = default;
    virtual void mouseDown(ElementId id, MouseButton button, MouseButtons held, int x, int y) = 0;
    virtual void mouseMove(ElementId id, MouseButtons held, int x, int y) = 0;
    virtual void mouseUp(ElementId id, MouseButton button, MouseButtons held, int x, int y) = 0;
    virtual void click(ElementId id) = 0;
    virtual void contextMenu() = 0;
};

class MouseRouter {
public:
    explicit MouseRouter(const Screen& screen) : screen_(screen) {}

    // The topmost visible element at window point (x, y), if any.
    std::optional<ElementId> elementAt(int x, int y) const;

    // Window (client) coordinates.
    void press(int x, int y, MouseButton button, MouseTarget& target);
    void move(int x, int y, MouseTarget& target);
    void release(int x, int y, MouseButton button, MouseTarget& target);

    // The element the mouse at (x, y) goes to: the captured one while the
    // left button is held, else the topmost visible one there.
    std::optional<ElementId> receiver(int x, int y) const;

    std::optional<ElementId> captured() const { return captured_; }
    MouseButtons held() const { return held_; }

    // Whether window point (x, y) lies in the client area.
    static bool onWindow(int x, int y);

    MouseState state() const { return {captured_, held_}; }
    // Throws SnapshotError for a capture by no element.
    static void check(const MouseState& state);
    void restore(const MouseState& state);

private:

    const Screen& screen_;
    std::optional<ElementId> captured_;
    MouseButtons held_;
};

} // namespace mombaro
