/*
 * Turns input records into held directions and button presses, reporting changes only. Each
 * direction has three sources, the hat, the d-pad buttons and the stick; event() sets the source
 * concerned and update() compares their union with what was last reported. After a loss of events
 * all is let go, records are ignored until the next report, and wantsState() then tells the caller
 * to ask for the state.
 */
#include "app/pad_mapper.h"

#include "platform/virtual_keys.h"

namespace mombaro {

std::optional<PadButton> PadMapper::buttonOfCode(int code)
{
    switch (code) {
    case BTN_SOUTH: return PadButton::South;
    case BTN_EAST: return PadButton::East;
    case BTN_WEST: return PadButton::West;
    case BTN_NORTH: return PadButton::North;
    case BTN_TL: return PadButton::LeftShoulder;
    case BTN_TR: return PadButton::RightShoulder;
    case BTN_SELECT: return PadButton::Select;
    case BTN_START: return PadButton::Start;
    default: return std::nullopt;
    }
}

void PadMapper::event(const input_event& record)
{
    if (record.type == EV_SYN) {
        if (record.code == SYN_DROPPED) {
            dropping_ = true;
            releaseAll();
        } else if (record.code == SYN_REPORT && dropping_) {
            dropping_ = false;
            wantsState_ = true;
        }
        return;
    }
    if (dropping_)
        return;
    if (record.type == EV_KEY) {
        // 0 is a release, 1 a press, 2 the key's own repeat (nothing new).
        if (record.value == 2)
            return;
        const bool down = record.value != 0;
        if (record.code == BTN_DPAD_LEFT || record.code == BTN_DPAD_RIGHT) {
            const Side side = record.code == BTN_DPAD_LEFT ? Left : Right;
            sides_[side].dpad = down;
            update(side);
        } else if (const auto button = buttonOfCode(record.code)) {
            bool& held = buttons_[static_cast<std::size_t>(*button)];
            // A record that repeats the known state, as when the state is read anew, reports
            // nothing.
            if (held != down) {
                held = down;
                output_.button(*button, down);
            }
        }
    } else if (record.type == EV_ABS) {
        if (record.code == ABS_HAT0X) {
            // One value settles both sides: 0 clears both, and a negative value sets left and
            // clears right.
            sides_[Left].hat = record.value < 0;
            sides_[Right].hat = record.value > 0;
            update(Left);
            update(Right);
        } else if (record.code == ABS_X) {
            stickMoved(record.value);
        }
    }
}

void PadMapper::stickMoved(int value)
{
    // Measured from the middle of the range, in halves of it: -1 at the
    // left end, +1 at the right.
    const double middle = (double(stick_.minimum) + stick_.maximum) / 2;
    // Converted before subtracting, so a wide range cannot overflow an int.
    const double half = (double(stick_.maximum) - stick_.minimum) / 2;
    // An empty or reversed range gives no usable position, and an empty one would divide by zero.
    if (half <= 0)
        return;
    const double at = (value - middle) / half;
    constexpr double kEnter = 0.5;
    constexpr double kLeave = 1.0 / 3;
    bool& left = sides_[Left].stick;
    bool& right = sides_[Right].stick;
    // With a range of 0 to 255, 60 gives about -0.53 and begins left, 80 gives -0.37 and keeps it,
    // and 90 gives -0.29 and ends it.
    left = left ? at < -kLeave : at < -kEnter;
    right = right ? at > kLeave : at > kEnter;
    update(Left);
    update(Right);
}

void PadMapper::update(Side side)
{
    const bool held = sides_[side].any();
    if (held == held_[side])
        return;
    held_[side] = held;
    output_.direction(side == Left ? kVkLeft : kVkRight, held);
}

void PadMapper::releaseAll()
{
    // Clearing the sources first makes update() report an end for just those directions still
    // held.
    sides_ = {};
    update(Left);
    update(Right);
    for (PadButton button : kPadButtons) {
        bool& held = buttons_[static_cast<std::size_t>(button)];
        if (held) {
            held = false;
            output_.button(button, false);
        }
    }
}

} // namespace mombaro
