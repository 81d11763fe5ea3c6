#include "display/mouse_router.h"

#include "platform/error.h"
#include "platform/wrapping.h"

#include <string>

namespace mombaro {
namespace {

void setHeld(MouseButtons& held, MouseButton button, bool down)
{
    switch (button) {
    case MouseButton::Left: held.left = down; break;
    case MouseButton::Right: held.right = down; break;
    case MouseButton::Middle: held.middle = down; break;
    }
}

} // namespace

std::optional<ElementId> MouseRouter::elementAt(int x, int y) const
{
    for (ElementId id = kElementCount - 1; id >= 0; --id) {
        if (screen_.visible(id) && element(id).place.contains(x, y))
            return id;
    }
    return std::nullopt;
}

std::optional<ElementId> MouseRouter::receiver(int x, int y) const
{
    return captured_ ? captured_ : elementAt(x, y);
}

void MouseRouter::check(const MouseState& state)
{
    if (state.captured && (*state.captured < 0 || *state.captured >= kElementCount))
        throw SnapshotError("the mouse is captured by element " + std::to_string(*state.captured)
                            + ", which does not exist");
}

void MouseRouter::restore(const MouseState& state)
{
    captured_ = state.captured;
    held_ = state.held;
}

void MouseRouter::press(int x, int y, MouseButton button, MouseTarget& target)
{
    const auto id = receiver(x, y);
    setHeld(held_, button, true);
    if (!id)
        return;
    if (button == MouseButton::Left)
        captured_ = id;
    const Rect& place = element(*id).place;
    target.mouseDown(*id, button, held_, wrappingSub(x, place.left), wrappingSub(y, place.top));
}

void MouseRouter::move(int x, int y, MouseTarget& target)
{
    if (const auto id = receiver(x, y)) {
        const Rect& place = element(*id).place;
        target.mouseMove(*id, held_, wrappingSub(x, place.left), wrappingSub(y, place.top));
    }
}

bool MouseRouter::onWindow(int x, int y)
{
    return x >= 0 && y >= 0 && x < kWindowWidth && y < kWindowHeight;
}

void MouseRouter::release(int x, int y, MouseButton button, MouseTarget& target)
{
    const auto id = receiver(x, y);
    const bool pressedHere = button == MouseButton::Left && captured_.has_value();
    setHeld(held_, button, false);
    if (button == MouseButton::Left)
        captured_.reset();
    // Only the left button captures the mouse. A window system may still hand
    // the window the release of another button pressed on it wherever the
    // pointer has gone (X11 does); off the window that release is not the
    // window's: no handler, no menu. The button is no longer held all the same.
    if (button != MouseButton::Left && !onWindow(x, y))
        return;
    if (id) {
        const Rect& place = element(*id).place;
        // The click belongs to a left press and release on the same element.
        if (pressedHere && place.contains(x, y))
            target.click(*id);
        target.mouseUp(*id, button, held_, wrappingSub(x, place.left), wrappingSub(y, place.top));
    }
    if (button == MouseButton::Right)
        target.contextMenu();
}

} // namespace mombaro
