#pragma once
// The seven sound channels as the game uses them: a file name per channel and
// the operations Open, Play, Stop and Rewind, forwarded to the backend.
//
// A sound that fails never ends the handler that asked for it: the failure
// is reported (once) and the handler goes on with its picture and timer
// changes. A channel whose file could not be opened stays silent until a
// later open succeeds; the same failure is not reported again.

#include "sound/sound_backend.h"

#include <array>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace mombaro {

enum class SoundCall { Open, Play, Stop, Rewind };

// One channel as a snapshot keeps it.
struct ChannelRecord {
    std::string fileName;
    bool open = false;
    bool failureReported = false; // since the channel last opened
    // Where its sound stood, when open and the backend could tell.
    std::optional<ChannelPlayback> playback;
    friend bool operator==(const ChannelRecord&, const ChannelRecord&) = default;
};

// The seven channels and the failure texts already told, as a snapshot keeps them.
struct SoundState {
    std::array<ChannelRecord, kChannelCount> channels;
    std::vector<std::string> reportedFailures; // sorted, each once
    friend bool operator==(const SoundState&, const SoundState&) = default;
};

class SoundChannels {
public:
    using CallObserver = std::function<void(Channel, SoundCall, std::string_view fileName)>;
    using FailureReport = std::function<void(const std::string& text)>;

    SoundChannels(SoundBackend& backend, FailureReport report);

    void setCallObserver(CallObserver observer) { observer_ = std::move(observer); }

    // Sets the channel's file name, then opens it.
    void load(Channel channel, std::string fileName);

    void Open(Channel channel);
    void Play(Channel channel);
    void Stop(Channel channel);
    void Rewind(Channel channel);

    bool isOpen(Channel channel) const { return state(channel).open; }
    const std::string& fileName(Channel channel) const { return state(channel).fileName; }

    // The text of an operation on a channel that holds no file.
    static constexpr std::string_view kNotOpen = "No MCI device open";

    // The channels now, their sounds' places as the backend tells them.
    SoundState state() const;
    // Throws SnapshotError for a state no channels can have.
    static void check(const SoundState& state);
    // Brings the backend to the state: opens each channel's file again where
    // the backend does not hold it already (a failure is reported as any
    // failed open is, and leaves that channel closed), silences a channel
    // that is closed in the state, and puts each sound where it stood. The
    // observer hears of none of it.
    void restore(const SoundState& state);

private:
    struct ChannelState {
        std::string fileName;
        bool open = false;
        bool failureReported = false; // since the channel last opened
    };

    ChannelState& state(Channel c) { return channels_[static_cast<std::size_t>(c)]; }
    const ChannelState& state(Channel c) const { return channels_[static_cast<std::size_t>(c)]; }
    // Runs op on an open channel; on a closed one reports "No MCI device open" once.
    template <typename Op> void onOpenChannel(Channel channel, SoundCall call, Op op);
    void reportOnce(ChannelState& channel, const std::string& text);

    SoundBackend& backend_;
    FailureReport report_;
    CallObserver observer_;
    std::array<ChannelState, kChannelCount> channels_;
    std::set<std::string> reportedTexts_;
};

} // namespace mombaro
