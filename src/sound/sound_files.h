#pragma once
// Which sound files the console opens (named as in platform/program_names.h),
// and the error every sound backend raises when one cannot be opened.

#include "platform/error.h"
#include "sound/sound_backend.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace mombaro {

// The file each channel opens when the console starts, in channel order.
inline constexpr std::array<std::string_view, kChannelCount> kStartupSoundFiles = {
    ".\\SOUND\\START.WAV", ".\\SOUND\\MISS.WAV",  ".\\SOUND\\BEEP.WAV", ".\\SOUND\\BOOP.WAV",
    ".\\SOUND\\BIIP.WAV",  ".\\SOUND\\BLEEP.WAV", ".\\SOUND\\STEP.WAV",
};

// What the music channel opens later: a miss, game over, chance time.
inline constexpr std::array<std::string_view, 4> kLaterSoundFiles = {
    ".\\SOUND\\MISS2.WAV", ".\\SOUND\\MISS3.WAV", ".\\SOUND\\OVER.WAV", ".\\SOUND\\CHANCE.WAV"};

// Every file the console opens: the sound layers decode (desktop) or fetch
// (web page) them ahead of the first open.
inline constexpr auto kConsoleSoundFiles = [] {
    std::array<std::string_view, kStartupSoundFiles.size() + kLaterSoundFiles.size()> all{};
    std::copy(kLaterSoundFiles.begin(), kLaterSoundFiles.end(),
              std::copy(kStartupSoundFiles.begin(), kStartupSoundFiles.end(), all.begin()));
    return all;
}();

// "Cannot open sound file '<name>': <cause>", naming the file as the program
// gave it.
ConsoleError soundFileError(std::string_view programName, std::string_view cause);

} // namespace mombaro
