#pragma once
// How the program names its files (".\SOUND\START.WAV", ".\readme.txt"):
// Windows style, relative to the directory it was started in. Every layer
// that turns such a name into a path of its own platform goes through here.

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

} // namespace mombaro
