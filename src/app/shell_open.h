#pragma once
// Hands a target to the desktop, which opens it with the handler it has for
// that kind of target. Nothing is reported: a missing file or a target
// without a handler is silent.

#include <QString>

#include <filesystem>

namespace mombaro {

// A file named as the program names it (".\readme.txt"), resolved against the
// current directory at the moment of the call.
void shellOpenFile(const QString& programPath);

// The absolute path shellOpenFile hands to the desktop, in the file system's
// own bytes, or an empty path when nothing is there. The manual program
// ".\Manual.EXE" is this desktop's manual: the page manual/index.html beside
// it, which the browser shows.
std::filesystem::path shellOpenTarget(const QString& programPath);

// Whether a path survives Qt's text (the locale's encoding) byte for byte.
// Qt's addresses hold text only; a path that does not is handed to the
// desktop's opener (xdg-open) as its own bytes instead.
bool isTextPath(const std::filesystem::path& path);

// A mail or web address from the build's settings. Only mailto:, http: and
// https: addresses are handed on; anything else is ignored.
void shellOpenAddress(const QString& address);
bool isOpenableAddress(const QString& address);

} // namespace mombaro
