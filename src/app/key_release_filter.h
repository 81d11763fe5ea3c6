#pragma once
// Which key releases the window passes on as key-ups. X11 sends a held key's
// repeats as release and press pairs with one timestamp. Qt marks most of them
// as repeats, but not when the press has not reached it yet; so a release is
// held a moment, waiting for a press of the same key at the same timestamp,
// before it counts as the key going up. Times are milliseconds on any clock
// that only moves forward; the window's timer asks when to come back.

#include <cstdint>
#include <optional>

namespace mombaro {

class KeyReleaseFilter {
public:
    // How long a release waits for the press that would make it half of a
    // repeat pair; a key-up that late changes nothing a player sees.
    static constexpr std::int64_t kPairWindowMs = 30;

    // A key press. Gives the key-up to deliver before it: the held release,
    // unless that was one half of a repeat pair with this press.
    std::optional<int> press(int key, std::uint64_t timestamp);

    // A key release at now. A release marked as a repeat is dropped; any
    // other is held until now + kPairWindowMs, and the release held before
    // it, if any, is given to deliver at once.
    std::optional<int> release(int key, std::uint64_t timestamp, bool autoRepeat, std::int64_t now);

    // The held key-up once its window has ended by now.
    std::optional<int> expire(std::int64_t now);

    // The held key-up at once (the window lost the focus).
    std::optional<int> flush();

    // When the held release is due; none when nothing is held.
    std::optional<std::int64_t> deadline() const;

private:
    struct Held {
        int key;
        std::uint64_t timestamp;
        std::int64_t due;
    };
    std::optional<Held> held_;
};

} // namespace mombaro
