#include "recording_sound.h"

#include "platform/error.h"

namespace mombaro::testing {
namespace {

std::string callOf(Channel channel, std::string_view what)
{
    return std::string(kChannelNames[static_cast<std::size_t>(channel)]) + ' ' + std::string(what);
}

} // namespace

void RecordingSound::open(Channel channel, std::string_view fileName)
{
    calls.push_back(callOf(channel, "open " + std::string(fileName)));
    if (missing.count(std::string(fileName)))
        throw ConsoleError("Cannot open sound file '" + std::string(fileName) + "': the file does not exist");
}

void RecordingSound::play(Channel channel) { calls.push_back(callOf(channel, "play")); }

void RecordingSound::stop(Channel channel) { calls.push_back(callOf(channel, "stop")); }

void RecordingSound::rewind(Channel channel) { calls.push_back(callOf(channel, "rewind")); }

} // namespace mombaro::testing
