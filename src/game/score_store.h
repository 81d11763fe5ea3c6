#pragma once
// The store of the two best scores: one key with text values, value names
// matched without regard to letter case. The product keeps it in the per-user
// settings (SettingsScoreStore); the trace runner keeps it in memory.

#include <cstdint>
#include <string_view>

namespace mombaro {

class ScoreStore {
public:
    virtual ~ScoreStore() = default;

    // The named value of the key (the empty section names the key itself) as
    // a 32-bit integer: the default when the value is missing or its text is
    // not an integer. A value that is not text throws
    // ConsoleError("Invalid data type for '<name>'").
    virtual std::int32_t readInteger(std::string_view section, std::string_view name,
                                     std::int32_t defaultValue) = 0;

    // Stores the value as decimal text under the name, replacing a value whose
    // name differs only in letter case. Throws ConsoleError("Failed to create
    // key <section>") or ConsoleError("Failed to set data for '<name>'"); a
    // failed write leaves what was stored untouched.
    virtual void writeInteger(std::string_view section, std::string_view name,
                              std::int32_t value) = 0;
};

} // namespace mombaro
