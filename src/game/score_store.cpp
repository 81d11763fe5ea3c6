/*
 * Reads and writes best scores over a list of stored names and texts. Reads and writes both locate
 * a value through findValue, so a write replaces the very spelling a read would have picked.
 * writeScore takes one listing of the store, works out the highest integer and the target name
 * from it, and only then changes the store.
 */
#include "game/score_store.h"

#include "game/score_text.h"

#include <algorithm>
#include <string>

namespace mombaro {

namespace {

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

bool sameValueName(std::string_view a, std::string_view b)
{
    // The form of equal that takes both ends also compares lengths, so a name that merely begins
    // with the other does not match.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

std::optional<std::size_t> findValue(const std::vector<StoredValue>& values, std::string_view name)
{
    std::optional<std::size_t> first;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i].name == name)
            return i;
        // Only remembered, not returned, because an exact spelling may still follow: with
        // "HISCOREA" before "HiscoreA", asking for "HiscoreA" gives index 1.
        if (!first && sameValueName(values[i].name, name))
            first = i;
    }
    return first;
}

Placement placeValue(const std::vector<StoredValue>& values, std::string_view name)
{
    const std::optional<std::size_t> found = findValue(values, name);
    Placement place{found ? values[*found].name : std::string(name), {}};
    for (std::size_t i = 0; i < values.size(); ++i) {
        // When nothing was found, every index differs from the empty optional, but then no name
        // matches either and the list stays empty.
        if (i != found && sameValueName(values[i].name, name))
            place.others.push_back(values[i].name);
    }
    return place;
}

std::int32_t readScore(const std::vector<StoredValue>& values, std::string_view name, std::int32_t defaultValue)
{
    const std::optional<std::size_t> found = findValue(values, name);
    if (!found)
        return defaultValue;
    const std::optional<std::string>& text = values[*found].text;
    if (!text)
        throw invalidDataType(name);
    return parseStoredInteger(*text).value_or(defaultValue);
}

std::int32_t writeScore(TextStore& store, std::string_view name, std::int32_t value)
{
    const std::vector<StoredValue> values = store.values();
    // Another copy of the program (another tab, another window) may have
    // stored a better score since this one read its own, under any spelling.
    std::int32_t best = value;
    for (const StoredValue& stored : values) {
        // A value that is not text is passed over here, where readScore would throw; the write
        // below still replaces or removes it.
        if (!stored.text || !sameValueName(stored.name, name))
            continue;
        if (const std::optional<std::int32_t> integer = parseStoredInteger(*stored.text))
            best = std::max(best, *integer);
    }

    const std::string text = storedIntegerText(best);
    const Placement place = placeValue(values, name);
    const std::optional<std::size_t> found = findValue(values, name);
    // Texts are compared, not numbers: a stored "007" counts as 7 above but is still rewritten as
    // "7".
    if (place.others.empty() && found && values[*found].text == text)
        return best;
    // The new value first: a store that refuses to drop another spelling
    // afterwards still holds it.
    if (!store.set(place.name, text))
        throw failedToSetData(name);
    for (const std::string& other : place.others) {
        if (!store.remove(other))
            throw failedToSetData(name);
    }
    return best;
}

ConsoleError invalidDataType(std::string_view name)
{
    return ConsoleError("Invalid data type for '" + std::string(name) + "'");
}

ConsoleError failedToCreateKey()
{
    // The store's values sit in the key itself: the section named is empty.
    const std::string section;
    return ConsoleError("Failed to create key " + section);
}

ConsoleError failedToSetData(std::string_view name)
{
    return ConsoleError("Failed to set data for '" + std::string(name) + "'");
}

} // namespace mombaro
