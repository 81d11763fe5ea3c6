#pragma once
// Small WAV files made on the spot: 16-bit mono PCM square waves, as the
// game's own sounds are.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace mombaro::testing {

inline void putLe(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A whole RIFF/WAVE file of the given number of sample frames.
inline std::string wavBytes(std::uint32_t frames, std::uint32_t rate = 8000)
{
    const std::uint32_t dataSize = frames * 2;
    std::string out;
    out += "RIFF";
    putLe(out, 36 + dataSize, 4);
    out += "WAVE";
    out += "fmt ";
    putLe(out, 16, 4);       // size of the format chunk
    putLe(out, 1, 2);        // PCM
    putLe(out, 1, 2);        // mono
    putLe(out, rate, 4);
    putLe(out, rate * 2, 4); // bytes per second
    putLe(out, 2, 2);        // bytes per frame
    putLe(out, 16, 2);       // bits per sample
    out += "data";
    putLe(out, dataSize, 4);
    for (std::uint32_t i = 0; i < frames; ++i)
        putLe(out, static_cast<std::uint16_t>((i / 8) % 2 ? 6000 : -6000), 2);
    return out;
}

// A whole PCM WAV file of another layout: 8-bit (unsigned) or 16-bit samples,
// one or more channels, every channel carrying the same square wave.
inline std::string wavBytesOf(std::uint32_t frames, std::uint32_t rate, std::uint16_t channels, std::uint16_t bits)
{
    const std::uint32_t frameBytes = channels * (bits / 8u);
    const std::uint32_t dataSize = frames * frameBytes;
    std::string out;
    out += "RIFF";
    putLe(out, 36 + dataSize, 4);
    out += "WAVEfmt ";
    putLe(out, 16, 4);
    putLe(out, 1, 2);
    putLe(out, channels, 2);
    putLe(out, rate, 4);
    putLe(out, rate * frameBytes, 4);
    putLe(out, frameBytes, 2);
    putLe(out, bits, 2);
    out += "data";
    putLe(out, dataSize, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const bool high = (i / 8) % 2 != 0;
        for (std::uint16_t c = 0; c < channels; ++c) {
            if (bits == 8)
                out.push_back(static_cast<char>(high ? 128 + 48 : 128 - 48));
            else
                putLe(out, static_cast<std::uint16_t>(high ? 6000 : -6000), 2);
        }
    }
    return out;
}

// Frames for a sound that lasts a given number of milliseconds at 8 kHz.
inline std::uint32_t framesFor(std::uint32_t milliseconds) { return milliseconds * 8; }

inline void writeFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace mombaro::testing
