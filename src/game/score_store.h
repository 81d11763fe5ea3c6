#pragma once
// The store of the two best scores: one key with text values, value names
// matched without regard to letter case. The product keeps it in the per-user
// settings file (store/settings_score_store.h), the page in the browser's
// storage, the tests and the trace runner in memory.
//
// Underneath, every store is a plain store of named texts (TextStore). The
// rules of a best score (which of several spellings of a name is read, that a
// best score is never lowered, that the spellings collapse into one value) are
// written once here, over that plain store.

#include "platform/error.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mombaro {

class ScoreStore {
public:
    virtual ~ScoreStore() = default;

    // The named value of the store's key as a 32-bit integer: the default
    // when the value is missing or its text is not an integer. A value that
    // is not text throws invalidDataType(name).
    virtual std::int32_t readInteger(std::string_view name, std::int32_t defaultValue) = 0;

    // Stores the value as decimal text under the name (writeScore below) and
    // gives what the name holds now, which is never lower than the value nor
    // than any integer already stored under the name in any letter case.
    // Throws failedToCreateKey() or failedToSetData(name); a failed write
    // leaves what was stored untouched.
    virtual std::int32_t writeInteger(std::string_view name, std::int32_t value) = 0;
};

// Whether two value names are the same without regard to letter case. Only
// the letters A to Z and a to z have a case here; every other character
// matches itself alone.
bool sameValueName(std::string_view a, std::string_view b);

// One value of a plain store: its name as stored, and its text, or none when
// it holds a value of another type (bytes, a list).
struct StoredValue {
    std::string name;
    std::optional<std::string> text;

    bool operator==(const StoredValue&) const = default;
};

// A plain store of named texts: names are exact here, letter case included.
class TextStore {
public:
    virtual ~TextStore() = default;
    // Every value, in the store's own order.
    virtual std::vector<StoredValue> values() const = 0;
    // Stores the text under exactly this name, in place of the value of
    // exactly this name if there is one. False when the store refuses.
    virtual bool set(std::string_view name, std::string_view text) = 0;
    // Takes away the value of exactly this name. False when the store refuses.
    virtual bool remove(std::string_view name) = 0;
};

// The value a read of name finds: the one spelled exactly alike, else the
// first in the store's order whose name matches (sameValueName); none when no
// name matches.
std::optional<std::size_t> findValue(const std::vector<StoredValue>& values, std::string_view name);

// Where a value put under name goes: the name of the value findValue finds,
// else name itself; the other matching names go, so that one value is left.
struct Placement {
    std::string name;
    std::vector<std::string> others;
};
Placement placeValue(const std::vector<StoredValue>& values, std::string_view name);

// Reading a score: the value findValue finds, as an integer; the default when
// there is none or its text is not a 32-bit integer (parseStoredInteger: a
// number out of range is no integer). Throws invalidDataType(name) when that
// value is not text.
std::int32_t readScore(const std::vector<StoredValue>& values, std::string_view name, std::int32_t defaultValue);

// Writing a best score: the name then holds the higher of value and every
// integer stored under it in any letter case (a value that does not read as
// an integer counts for nothing), as one value placed by placeValue. A store
// that already holds just that is not written. Gives what the name holds.
// Throws failedToSetData(name) when the store refuses.
std::int32_t writeScore(TextStore& store, std::string_view name, std::int32_t value);

// The errors of every store, with the texts the user sees.
ConsoleError invalidDataType(std::string_view name); // "Invalid data type for '<name>'"
ConsoleError failedToCreateKey();                    // "Failed to create key <section>", always the key itself
ConsoleError failedToSetData(std::string_view name); // "Failed to set data for '<name>'"

} // namespace mombaro
