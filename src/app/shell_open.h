#pragma once
// Hands a target to the desktop, which opens it with the handler it has for
// that kind of target. Nothing is reported: a missing file or a target
// without a handler is silent.

#include <QString>

namespace mombaro {

// A file named as the program names it (".\readme.txt"), resolved against the
// current directory at the moment of the call.
void shellOpenFile(const QString& programPath);

// A mail or web address from the build's settings. Only mailto:, http: and
// https: addresses are handed on; anything else is ignored.
void shellOpenAddress(const QString& address);
bool isOpenableAddress(const QString& address);

} // namespace mombaro
