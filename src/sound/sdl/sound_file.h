#pragma once
// Reading and decoding a WAV file named as the program names it, with errors
// that tell the user which file failed and why.

#include "sound/sdl/sound.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace mombaro::sdl {

// The largest sound file read. The game's own sounds are a few hundred
// kilobytes; a file of many megabytes would take seconds and hundreds of
// megabytes to decode, and is refused like any other unreadable file.
inline constexpr std::uintmax_t kMaxSoundFileBytes = 16u * 1024 * 1024;

// The longest sound decoded. A small file can declare a very low sample rate
// (100 samples a second, say): resampled to the device's rate it would grow
// hundreds of times over, to gigabytes. The game's longest sound lasts a few
// seconds; anything past this is refused before it is converted.
inline constexpr int kMaxSoundSeconds = 60;

// Reads the file and converts it to the output format. Throws ConsoleError
// "Cannot open sound file '<name>': <cause>", naming the file as given
// (".\SOUND\OVER.WAV"), when the folder or the file is missing, the name is a
// folder, the file is empty, unreadable or larger than kMaxSoundFileBytes, the
// sound lasts longer than kMaxSoundSeconds, memory runs out while decoding it,
// or it is not a whole WAV file (one cut short is refused, not played in part).
std::shared_ptr<const Sound> decodeSoundFile(std::string_view programName, const OutputFormat& format);

} // namespace mombaro::sdl
