#pragma once
// A sound decoded once and kept: signed 16-bit samples in the output's own
// rate and channel layout, ready to be added into the device's buffer.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace mombaro::sdl {

// What the audio device plays: samples per second and interleaved channels.
// Samples are always signed 16-bit in the machine's byte order.
struct OutputFormat {
    int frequency = 22050;
    int channels = 1;
};

// Why a sound was not loaded when memory ran out on the way: the program goes
// on without that sound, as without any other file it cannot read.
inline constexpr std::string_view kOutOfMemory = "there is not enough memory to load it";

struct Sound {
    // Interleaved frames in the output format the sound was decoded for.
    std::vector<std::int16_t> samples;
};

} // namespace mombaro::sdl
