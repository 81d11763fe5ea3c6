#pragma once
// File names as the program writes them (".\SOUND\START.WAV": Windows style,
// relative to the current directory) turned into paths this platform opens.

#include <filesystem>
#include <string_view>

namespace mombaro::sdl {

// The file that name refers to (its parts as programNameParts gives them)
// from the current directory as it is at the moment of the call. The result
// is absolute, so it keeps naming the same file if the current directory
// changes later.
std::filesystem::path programPath(std::string_view name);

// The folder part of a program name, as the program writes it
// (".\SOUND\START.WAV" gives ".\SOUND"); empty when the name has none.
std::string_view programFolder(std::string_view name);

} // namespace mombaro::sdl
