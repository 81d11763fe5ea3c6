#pragma once
// What the player may do with the program's sound as a whole, beside the
// console's seven channels and never through them: hold every sound where it
// is while the game is paused, silence it, and set its volume. None of it
// changes what a channel holds, where it stands or whether it plays as the
// console sees it.

namespace mombaro {

class SoundOutput {
public:
    virtual ~SoundOutput() = default;

    // Paused, every sound stops where it is and nothing moves on; resumed,
    // each playing sound goes on from there.
    virtual void setPaused(bool paused) = 0;
    // Muted, sounds still start, play and end as before, but nothing is heard.
    virtual void setMuted(bool muted) = 0;
    // 0 to 100; a value outside is taken as the nearest end.
    virtual void setVolume(int percent) = 0;
};

} // namespace mombaro
