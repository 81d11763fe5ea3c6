#pragma once
// How the program names its sound files (".\SOUND\START.WAV": Windows style,
// relative to the directory it was started in), and the error every sound
// backend raises when one cannot be opened.

#include "platform/error.h"

#include <string>
#include <string_view>
#include <vector>

namespace mombaro {

// The folders and the file a program name goes through, in order.
// Backslashes and slashes both separate them; "." and empty parts are
// dropped, ".." is kept (".\SOUND\START.WAV" gives "SOUND", "START.WAV").
std::vector<std::string_view> programNameParts(std::string_view name);

// The same parts joined by slashes, relative ("SOUND/START.WAV").
std::string programRelativePath(std::string_view name);

// "Cannot open sound file '<name>': <cause>", naming the file as the program
// gave it.
ConsoleError soundFileError(std::string_view programName, std::string_view cause);

} // namespace mombaro
