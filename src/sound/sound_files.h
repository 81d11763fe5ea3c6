#pragma once
// Which sound files the console opens (named as in platform/program_names.h),
// and the error every sound backend raises when one cannot be opened.

#include "platform/error.h"

#include <array>
#include <string>
#include <string_view>

namespace mombaro {

// Every file the console opens, as its handlers name them: the sound layers
// decode (desktop) or fetch (web page) them ahead of the first open.
inline constexpr std::array<std::string_view, 11> kConsoleSoundFiles = {
    ".\\SOUND\\START.WAV", ".\\SOUND\\MISS.WAV", ".\\SOUND\\MISS2.WAV", ".\\SOUND\\MISS3.WAV",
    ".\\SOUND\\OVER.WAV",  ".\\SOUND\\CHANCE.WAV", ".\\SOUND\\BEEP.WAV", ".\\SOUND\\BOOP.WAV",
    ".\\SOUND\\BIIP.WAV",  ".\\SOUND\\BLEEP.WAV", ".\\SOUND\\STEP.WAV",
};

// "Cannot open sound file '<name>': <cause>", naming the file as the program
// gave it.
ConsoleError soundFileError(std::string_view programName, std::string_view cause);

} // namespace mombaro
