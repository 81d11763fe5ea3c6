#pragma once
// Failures are errors that carry the text a message box shows. Every handler
// that fails throws one; the console's dispatch point catches it (see
// Console::dispatch) and hands the text to the error sink.

#include <stdexcept>
#include <string>

namespace mombaro {

class ConsoleError : public std::runtime_error {
public:
    explicit ConsoleError(const std::string& text) : std::runtime_error(text) {}
};

// A saved state of the console that cannot be restored (of another format
// version, damaged, or holding a value no console can have); the text says
// why. Nothing of it has been applied.
class SnapshotError : public std::runtime_error {
public:
    explicit SnapshotError(const std::string& text) : std::runtime_error(text) {}
};

// The text of the message box for an error: a full stop is added when the
// last character sorts after "." (letters and digits do).
std::string messageBoxText(const std::string& errorText);

} // namespace mombaro
