#include "sound/sdl/channel_player.h"

namespace mombaro::sdl {

ChannelPlayer::ChannelPlayer(MixerPort& port, int mixerChannel)
    : port_(port), channel_(mixerChannel)
{
}

ChannelPlayer::~ChannelPlayer() { close(); }

void ChannelPlayer::close()
{
    if (!sound_)
        return;
    // Silence the channel before the sound's memory goes away.
    port_.halt(channel_);
    sound_.reset();
}

void ChannelPlayer::open(const std::function<ChunkPtr()>& load)
{
    // The old file is closed first, so a new file that fails to open leaves
    // the channel empty rather than still holding the old sound.
    close();
    sound_ = load();
}

void ChannelPlayer::play()
{
    if (!sound_)
        return;
    // Ask isPlaying first: a halted channel may still carry the paused mark,
    // and resuming it would play nothing.
    if (port_.isPlaying(channel_)) {
        if (port_.isPaused(channel_))
            port_.resume(channel_); // stopped mid-sound: go on from the cut
        return;                     // already playing: no restart
    }
    // Not playing means at the start (just opened or rewound) or run to the
    // end, and both play from the first sample.
    port_.playChunk(channel_, sound_.get());
}

void ChannelPlayer::stop()
{
    if (sound_ && port_.isPlaying(channel_) && !port_.isPaused(channel_))
        port_.pause(channel_);
}

void ChannelPlayer::rewind()
{
    if (sound_)
        port_.halt(channel_);
}

} // namespace mombaro::sdl
