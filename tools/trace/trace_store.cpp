#include "trace_store.h"

#include "game/score_text.h"
#include "platform/error.h"

#include <algorithm>
#include <cctype>

namespace mombaro {
namespace {

bool sameNameIgnoringCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

MemoryScoreStore::Value* MemoryScoreStore::find(std::string_view name)
{
    auto it = std::find_if(values_.begin(), values_.end(),
                           [&](const Value& v) { return sameNameIgnoringCase(v.name, name); });
    return it == values_.end() ? nullptr : &*it;
}

std::int32_t MemoryScoreStore::readInteger(std::string_view, std::string_view name,
                                           std::int32_t defaultValue)
{
    const Value* value = find(name);
    if (!value)
        return defaultValue;
    if (!value->isText)
        throw ConsoleError("Invalid data type for '" + std::string(name) + "'");
    return parseStoredInteger(value->text).value_or(defaultValue);
}

void MemoryScoreStore::writeInteger(std::string_view, std::string_view name, std::int32_t value)
{
    Value* stored = find(name);
    if (!stored)
        stored = &values_.emplace_back(Value{std::string(name), {}, true});
    stored->text = storedIntegerText(value);
    stored->isText = true;
}

void MemoryScoreStore::plantText(const std::string& name, const std::string& text)
{
    Value* stored = find(name);
    if (!stored)
        stored = &values_.emplace_back(Value{name, {}, true});
    stored->text = text;
    stored->isText = true;
}

void MemoryScoreStore::plantNonText(const std::string& name)
{
    Value* stored = find(name);
    if (!stored)
        stored = &values_.emplace_back(Value{name, {}, false});
    stored->text.clear();
    stored->isText = false;
}

void UnwritableStore::writeInteger(std::string_view, std::string_view name, std::int32_t)
{
    throw ConsoleError("Failed to set data for '" + std::string(name) + "'");
}

} // namespace mombaro
