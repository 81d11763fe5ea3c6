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

// The text of the message box for an error: a full stop is added when the
// last character sorts after "." (letters and digits do).
std::string messageBoxText(const std::string& errorText);

} // namespace mombaro
