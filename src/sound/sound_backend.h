#pragma once
// The console's outward sound interface: seven media-player channels, each
// holding one WAV file. The product plays them through SDL2 audio
// (SdlSoundBackend); the trace runner and the tests record the calls.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace mombaro {

enum class Channel : int { Music1, Music2, Beep, Boop, Biip, Bleep, Step };
inline constexpr int kChannelCount = 7;

// The component names of the channels, indexed by Channel.
inline constexpr std::array<std::string_view, kChannelCount> kChannelNames = {
    "MPlayer_Music1", "MPlayer_Music2", "MPlayer_Beep", "MPlayer_Boop",
    "MPlayer_Biip",   "MPlayer_Bleep",  "MPlayer_Step",
};

// Where an open channel's sound stands, for a snapshot of the console.
struct ChannelPlayback {
    std::int64_t positionMicros = 0; // from the start of the sound
    bool playing = false;
    friend bool operator==(const ChannelPlayback&, const ChannelPlayback&) = default;
};

class SoundBackend {
public:
    virtual ~SoundBackend() = default;

    // Closes what the channel held (its sound ends) and opens fileName, a
    // path as the program names it (".\SOUND\START.WAV"); the play position is
    // the start. Throws ConsoleError with a text naming the file and the cause;
    // the channel then holds nothing.
    virtual void open(Channel channel, std::string_view fileName) = 0;

    // Returns at once; the sound goes on in the background. At the end of the
    // sound it rewinds first; otherwise it plays on from the position, and a
    // channel already playing is not restarted. Only called on an open channel.
    virtual void play(Channel channel) = 0;

    // Stops; the position stays where it stopped. Only called on an open channel.
    virtual void stop(Channel channel) = 0;

    // Stops and sets the position to the start. Only called on an open channel.
    virtual void rewind(Channel channel) = 0;

    // Where the open channel's sound stands, when the backend can tell. A
    // backend that cannot says nothing, and a console restored from its
    // snapshot has that channel stopped at the start.
    virtual std::optional<ChannelPlayback> playback(Channel) const { return std::nullopt; }

    // Puts the open channel's sound where a snapshot found it: at that
    // position, sounding or stopped. A backend that cannot ignores it.
    virtual void restorePlayback(Channel, const ChannelPlayback&) {}
};

} // namespace mombaro
