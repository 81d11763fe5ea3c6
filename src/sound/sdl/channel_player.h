#pragma once
// One console sound channel on one mixer channel: the media-player behaviour
// the game relies on, built from the mixer's play, pause, resume and halt.
//
//   open    the held sound ends and is let go; the new one waits at its start
//   play    returns at once; a stopped sound goes on from where it stopped, a
//           sound that ran to its end starts again, a playing one is left alone
//   stop    the sound holds its position (the mixer pauses it)
//   rewind  the sound ends; the next play starts from the top
//
// The mixer alone knows whether a sound has run out, so every decision asks
// the port instead of keeping a copy of the state that would go stale.

#include "sound/sdl/mixer_port.h"

#include <functional>

namespace mombaro::sdl {

class ChannelPlayer {
public:
    ChannelPlayer(MixerPort& port, int mixerChannel);
    ChannelPlayer(ChannelPlayer&&) noexcept = default;
    ChannelPlayer(const ChannelPlayer&) = delete;
    ChannelPlayer& operator=(const ChannelPlayer&) = delete;
    ChannelPlayer& operator=(ChannelPlayer&&) = delete;
    ~ChannelPlayer();

    // Ends and lets go of the held sound, then holds what load gives. When
    // load throws, the channel holds nothing and the error goes on to the
    // caller.
    void open(const std::function<ChunkPtr()>& load);

    // On a channel that holds nothing these do nothing.
    void play();
    void stop();
    void rewind();

    bool holdsSound() const { return static_cast<bool>(sound_); }

private:
    void close();

    MixerPort& port_;
    int channel_;
    ChunkPtr sound_{nullptr, nullptr};
};

} // namespace mombaro::sdl
