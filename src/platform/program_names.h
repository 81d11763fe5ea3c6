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

// The relative path a front end opens for a document the menu names
// (".\readme.txt" gives "readme.txt"). The manual was a program on the
// console's first desktop (".\Manual.EXE", in any letter case); here it is
// the illustrated page manual/index.html beside it, shown in a browser.
std::string documentPath(std::string_view programName);

} // namespace mombaro
