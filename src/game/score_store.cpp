#include "game/score_store.h"

#include <algorithm>
#include <string>

namespace mombaro {

namespace {

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

bool sameValueName(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return asciiLower(x) == asciiLower(y); });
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
