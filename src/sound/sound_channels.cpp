/*
 * Forwards channel operations to the backend while keeping each channel's file name, open flag and
 * failure flag here. Open sets the flags that Play, Stop and Rewind test through one shared guard,
 * and a ConsoleError from any of them becomes a report instead of reaching the caller. state()
 * copies the flags and the told texts out and restore() puts them back; restore() does not call
 * check(), so a doubtful state has to be checked first.
 */
#include "sound/sound_channels.h"

#include "platform/error.h"

#include <algorithm>

namespace mombaro {

SoundChannels::SoundChannels(SoundBackend& backend, FailureReport report)
    : backend_(backend), report_(std::move(report))
{
}

void SoundChannels::load(Channel channel, std::string fileName)
{
    state(channel).fileName = std::move(fileName);
    Open(channel);
}

void SoundChannels::reportOnce(ChannelState& channel, const std::string& text)
{
    // Set even when the text was told before: otherwise a Play after a failed open would add
    // kNotOpen to the failure already told.
    channel.failureReported = true;
    // A file that keeps failing (reloaded at every game, say) is told once.
    if (reportedTexts_.insert(text).second && report_)
        report_(text);
}

void SoundChannels::Open(Channel channel)
{
    ChannelState& c = state(channel);
    if (observer_)
        observer_(channel, SoundCall::Open, c.fileName);
    // Cleared before the attempt, since a backend whose open throws holds nothing; only a normal
    // return sets it again.
    c.open = false;
    try {
        backend_.open(channel, c.fileName);
        c.open = true;
        c.failureReported = false;
    } catch (const ConsoleError& e) {
        reportOnce(c, e.what());
    }
}

template <typename Op>
void SoundChannels::onOpenChannel(Channel channel, SoundCall call, Op op)
{
    ChannelState& c = state(channel);
    // The observer hears the call before the open test, so calls on a closed channel are seen too.
    if (observer_)
        observer_(channel, call, c.fileName);
    if (!c.open) {
        // Reached with the flag unset when the channel was never opened. Two such channels give
        // one message, as the text is the same for both.
        if (!c.failureReported)
            reportOnce(c, std::string(kNotOpen));
        return;
    }
    try {
        op();
    } catch (const ConsoleError& e) {
        reportOnce(c, e.what());
    }
}

void SoundChannels::Play(Channel channel)
{
    onOpenChannel(channel, SoundCall::Play, [&] { backend_.play(channel); });
}

void SoundChannels::Stop(Channel channel)
{
    onOpenChannel(channel, SoundCall::Stop, [&] { backend_.stop(channel); });
}

void SoundChannels::Rewind(Channel channel)
{
    onOpenChannel(channel, SoundCall::Rewind, [&] { backend_.rewind(channel); });
}

SoundState SoundChannels::state() const
{
    SoundState s;
    for (int c = 0; c < kChannelCount; ++c) {
        const Channel channel = static_cast<Channel>(c);
        const ChannelState& from = state(channel);
        ChannelRecord& record = s.channels[static_cast<std::size_t>(c)];
        record.fileName = from.fileName;
        record.open = from.open;
        record.failureReported = from.failureReported;
        if (from.open)
            record.playback = backend_.playback(channel);
    }
    s.reportedFailures.assign(reportedTexts_.begin(), reportedTexts_.end());
    return s;
}

void SoundChannels::check(const SoundState& s)
{
    for (int c = 0; c < kChannelCount; ++c) {
        const ChannelRecord& record = s.channels[static_cast<std::size_t>(c)];
        const std::string name(kChannelNames[static_cast<std::size_t>(c)]);
        if (record.playback && !record.open)
            throw SnapshotError(name + " has a place in a sound but holds none");
        if (record.playback && record.playback->positionMicros < 0)
            throw SnapshotError(name + " stands before the start of its sound");
    }
    // A set keeps them sorted and once each; anything else was not made by one.
    if (std::adjacent_find(s.reportedFailures.begin(), s.reportedFailures.end(),
                           [](const std::string& a, const std::string& b) { return !(a < b); })
        != s.reportedFailures.end())
        throw SnapshotError("the sound failures already told are not each told once, in order");
}

void SoundChannels::restore(const SoundState& s)
{
    // Replaced before any file is reopened, so a failure the snapshot lists as told is not
    // reported again below.
    reportedTexts_ = {s.reportedFailures.begin(), s.reportedFailures.end()};
    for (int c = 0; c < kChannelCount; ++c) {
        const Channel channel = static_cast<Channel>(c);
        const ChannelRecord& record = s.channels[static_cast<std::size_t>(c)];
        ChannelState& now = state(channel);
        // Worked out before the fields are overwritten: the backend keeps its sound only if the
        // channel was open on the same name.
        const bool held = now.open && now.fileName == record.fileName;
        if (now.open && !record.open) {
            try {
                backend_.stop(channel); // silenced; the backend has no close
            } catch (const ConsoleError&) {
            }
        }
        now.fileName = record.fileName;
        now.open = record.open;
        // Comes before the reopening, so that reportOnce can still set the flag if the file now
        // fails.
        now.failureReported = record.failureReported;
        if (!record.open)
            continue;
        if (!held) {
            try {
                backend_.open(channel, record.fileName);
            } catch (const ConsoleError& e) {
                now.open = false;
                reportOnce(now, e.what());
                continue;
            }
        }
        if (record.playback)
            backend_.restorePlayback(channel, *record.playback);
    }
}

} // namespace mombaro
