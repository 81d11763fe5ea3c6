#pragma once
// The store of the two best scores: one key with text values, value names
// matched without regard to letter case. The product keeps it in the per-user
// settings (SettingsScoreStore); the trace runner keeps it in memory.

#include "platform/error.h"

#include <cstdint>
#include <string_view>

namespace mombaro {

class ScoreStore {
public:
    virtual ~ScoreStore() = default;

    // The named value of the store's key as a 32-bit integer: the default
    // when the value is missing or its text is not an integer. A value that
    // is not text throws invalidDataType(name).
    virtual std::int32_t readInteger(std::string_view name, std::int32_t defaultValue) = 0;

    // Stores the value as decimal text under the name, replacing a value whose
    // name differs only in letter case, and gives what the name holds now. A
    // best score is never lowered: when the name already holds a higher
    // integer (written meanwhile by another copy of the program, say), that one
    // stays and is given back. Throws failedToCreateKey() or
    // failedToSetData(name); a failed write leaves what was stored untouched.
    virtual std::int32_t writeInteger(std::string_view name, std::int32_t value) = 0;
};

// Whether two value names are the same without regard to letter case. Only
// the letters A to Z and a to z have a case here; every other character
// matches itself alone.
bool sameValueName(std::string_view a, std::string_view b);

// The errors of every store, with the texts the user sees.
ConsoleError invalidDataType(std::string_view name); // "Invalid data type for '<name>'"
ConsoleError failedToCreateKey();                    // "Failed to create key <section>", always the key itself
ConsoleError failedToSetData(std::string_view name); // "Failed to set data for '<name>'"

} // namespace mombaro
