#pragma once
// A gamepad's input events (the Linux input layer's records) turned into
// what the player's layer understands: left and right held or let go, and
// the pad's buttons pressed or let go.
//
// Left and right come from the d-pad (as a hat axis or as two buttons,
// whichever the pad reports) and from the left stick; a direction is held
// while any of them holds it, and is reported once when it begins and once
// when it ends. The stick counts past half of its way from the middle and
// lets go again inside a third of it, so a stick resting near the edge of
// the dead zone does not flicker.

#include "app/player_options.h"

#include <linux/input.h>

#include <array>
#include <optional>
#include <utility>

namespace mombaro {

// One record of the Linux input layer, as a device gives it (the reader
// makes up such records for the state a device is found in).
inline input_event inputRecord(int type, int code, int value)
{
    input_event e{};
    e.type = static_cast<decltype(e.type)>(type);
    e.code = static_cast<decltype(e.code)>(code);
    e.value = value;
    return e;
}

// The range the pad gives for an axis.
struct AxisRange {
    int minimum = -32768;
    int maximum = 32767;
};

class PadMapper {
public:
    class Output {
    public:
        virtual ~Output() = default;
        virtual void direction(int virtualKey, bool down) = 0; // kVkLeft or kVkRight
        virtual void button(PadButton button, bool down) = 0;
    };

    PadMapper(Output& output, AxisRange stick) : output_(output), stick_(stick) {}

    // One record as read from the device.
    void event(const input_event& record);
    // Lets go of everything held: the pad is gone, or events were lost (the
    // device says so with SYN_DROPPED; the events up to the next report are
    // then of no use, and what is still held comes again with the state the
    // device is asked for).
    void releaseAll();
    // Whether events were lost and the state should be asked for again; it
    // is asked once, after the report that ends the loss.
    bool wantsState() { return std::exchange(wantsState_, false); }

    // The pad's button of an input code, if it is one of ours.
    static std::optional<PadButton> buttonOfCode(int code);

private:
    enum Side { Left, Right };
    struct Sources {
        bool hat = false;
        bool dpad = false;
        bool stick = false;
        bool any() const { return hat || dpad || stick; }
    };
    void stickMoved(int value);
    void update(Side side);

    Output& output_;
    AxisRange stick_;
    std::array<Sources, 2> sides_{};
    std::array<bool, 2> held_{};           // as last reported
    std::array<bool, kPadButtonCount> buttons_{};
    bool dropping_ = false;
    bool wantsState_ = false;
};

} // namespace mombaro
