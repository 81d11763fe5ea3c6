#include "sound/sound_channels.h"

#include "platform/error.h"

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
    if (observer_)
        observer_(channel, call, c.fileName);
    if (!c.open) {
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

} // namespace mombaro
