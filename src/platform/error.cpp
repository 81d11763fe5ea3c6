#include "platform/error.h"

namespace mombaro {

std::string messageBoxText(const std::string& errorText)
{
    // Texts that end in a letter or digit read as sentences and get their full
    // stop; texts that already end in punctuation (or nothing) are kept.
    if (!errorText.empty() && static_cast<unsigned char>(errorText.back()) > '.')
        return errorText + '.';
    return errorText;
}

} // namespace mombaro
