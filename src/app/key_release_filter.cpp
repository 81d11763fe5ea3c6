/*
 * Holds at most one release in held_ until a press, another release, the clock or a flush settles
 * it. Each call may hand back a key-up, which the caller must deliver before the event it is
 * handling.
 */
#include "app/key_release_filter.h"

namespace mombaro {

std::optional<int> KeyReleaseFilter::press(int key, std::uint64_t timestamp)
{
    // Both must match; the same key pressed again at a later timestamp is a real second press, and
    // its key-up is given first.
    if (held_ && held_->key == key && held_->timestamp == timestamp) {
        held_.reset(); // one half of a repeat pair: the key never went up
        return std::nullopt;
    }
    return flush();
}

std::optional<int> KeyReleaseFilter::release(int key, std::uint64_t timestamp, bool autoRepeat, std::int64_t now)
{
    if (autoRepeat)
        return std::nullopt;
    // Taken out first, as held_ has room for one and the next line overwrites it.
    const std::optional<int> earlier = flush();
    held_ = Held{key, timestamp, now + kPairWindowMs};
    return earlier;
}

std::optional<int> KeyReleaseFilter::expire(std::int64_t now)
{
    // The due time itself counts: a release at 1000 is due at 1030, so 1029 gives nothing and 1030
    // gives the key.
    if (!held_ || now < held_->due)
        return std::nullopt;
    return flush();
}

std::optional<int> KeyReleaseFilter::flush()
{
    if (!held_)
        return std::nullopt;
    const int key = held_->key;
    held_.reset();
    return key;
}

std::optional<std::int64_t> KeyReleaseFilter::deadline() const
{
    return held_ ? std::optional<std::int64_t>(held_->due) : std::nullopt;
}

} // namespace mombaro
