/*
 * Writes each transport command to calls as a line of text and updates the channel's place to
 * match. The entry comes first, so an open that throws is still recorded, and the place has
 * already been reset by then. Reading or restoring a place adds nothing to calls, so taking a
 * snapshot does not disturb the expected list.
 */
#include "recording_sound.h"

#include "sound/sound_files.h"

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
    place(channel) = {};
    if (missing.count(std::string(fileName)))
        throw soundFileError(fileName, "the file does not exist");
}

void RecordingSound::play(Channel channel)
{
    calls.push_back(callOf(channel, "play"));
    place(channel).playing = true;
}

void RecordingSound::stop(Channel channel)
{
    calls.push_back(callOf(channel, "stop"));
    place(channel).playing = false;
}

void RecordingSound::rewind(Channel channel)
{
    calls.push_back(callOf(channel, "rewind"));
    place(channel) = {};
}

std::optional<ChannelPlayback> RecordingSound::playback(Channel channel) const
{
    return places[static_cast<std::size_t>(channel)];
}

void RecordingSound::restorePlayback(Channel channel, const ChannelPlayback& playback)
{
    place(channel) = playback;
}

} // namespace mombaro::testing
