#pragma once
// A mixer whose time moves only when the test says so. It keeps, per mixer
// channel, the chunk it plays, a position in bytes of the chunk and the
// playing and paused marks, and writes every call to a shared event list.
//
// halt keeps the paused mark (only playChunk clears it): SDL_mixer releases
// differ there, and the channel logic must not depend on halt clearing it.

#include "sound/sdl/mixer_port.h"

#include <SDL_mixer.h>

#include <array>
#include <string>
#include <vector>

namespace mombaro::testing {

class FakeMixerPort final : public sdl::MixerPort {
public:
    struct Voice {
        Mix_Chunk* chunk = nullptr;
        Uint32 position = 0;
        bool playing = false;
        bool paused = false;
        int starts = 0; // how often playChunk started it from the top
    };

    explicit FakeMixerPort(std::vector<std::string>& events) : events_(events) {}

    void playChunk(int channel, Mix_Chunk* chunk) override
    {
        note("playChunk", channel);
        Voice& v = voices_.at(channel);
        v.chunk = chunk;
        v.position = 0;
        v.playing = chunk->alen > 0;
        v.paused = false;
        ++v.starts;
    }
    void pause(int channel) override
    {
        note("pause", channel);
        Voice& v = voices_.at(channel);
        if (v.playing)
            v.paused = true;
    }
    void resume(int channel) override
    {
        note("resume", channel);
        voices_.at(channel).paused = false;
    }
    void halt(int channel) override
    {
        note("halt", channel);
        voices_.at(channel).playing = false;
    }
    bool isPlaying(int channel) const override { return voices_.at(channel).playing; }
    bool isPaused(int channel) const override { return voices_.at(channel).paused; }

    // Time passes: a sounding channel moves on, and stops when it runs out.
    void advance(int channel, Uint32 bytes)
    {
        Voice& v = voices_.at(channel);
        if (!v.playing || v.paused)
            return;
        v.position += bytes;
        if (v.position >= v.chunk->alen) {
            v.position = v.chunk->alen;
            v.playing = false;
        }
    }
    void runOut(int channel) { advance(channel, voices_.at(channel).chunk->alen); }

    const Voice& voice(int channel) const { return voices_.at(channel); }

private:
    void note(const char* what, int channel) { events_.push_back(std::string(what) + " " + std::to_string(channel)); }

    std::vector<std::string>& events_;
    std::array<Voice, 8> voices_{};
};

} // namespace mombaro::testing
