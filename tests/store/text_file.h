#pragma once
// A store file laid out by hand, and whole files as text.

#include "file_text.h"
#include "store/ini_text.h"

#include <string>
#include <vector>

namespace mombaro::testing {

// A store file holding exactly these values at its top level, in this
// order; a value of another type than text as bytes.
inline std::string storeFileOf(const std::vector<StoredValue>& values)
{
    std::string text = "[General]\n";
    for (const StoredValue& v : values)
        text += ini::escapedName(v.name) + '=' + (v.text ? ini::escapedText(*v.text) : "@ByteArray(12)") + '\n';
    return text;
}

} // namespace mombaro::testing
