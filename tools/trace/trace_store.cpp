/*
 * Keeps named score values in a vector, each either text or marked as not text, and offers a store
 * whose integer writes always throw. Lookups go through find(), so planted values and the
 * console's own reads and writes meet under the same name rule, sameValueName(). Integers are held
 * as text and parsed on each read.
 */
#include "trace_store.h"

#include "game/score_text.h"

#include <algorithm>

namespace mombaro {

// The pointer is good until the next emplace_back, which may move the values.
MemoryScoreStore::Value* MemoryScoreStore::find(std::string_view name)
{
    auto it = std::find_if(values_.begin(), values_.end(),
                           [&](const Value& v) { return sameValueName(v.name, name); });
    return it == values_.end() ? nullptr : &*it;
}

std::int32_t MemoryScoreStore::readInteger(std::string_view name, std::int32_t defaultValue)
{
    const Value* value = find(name);
    if (!value)
        return defaultValue;
    if (!value->isText)
        throw invalidDataType(name);
    // Text that does not parse as an integer gives the default, while a value that is not text
    // throws.
    return parseStoredInteger(value->text).value_or(defaultValue);
}

std::int32_t MemoryScoreStore::writeInteger(std::string_view name, std::int32_t value)
{
    Value* stored = find(name);
    if (!stored)
        stored = &values_.emplace_back(Value{std::string(name), {}, true});
    if (stored->isText) {
        // A higher stored number wins: with 50 stored, writing 30 changes nothing and returns 50.
        // Unparsable text and non-text values are overwritten.
        if (const auto old = parseStoredInteger(stored->text); old && *old > value)
            return *old;
    }
    stored->text = storedIntegerText(value);
    stored->isText = true;
    return value;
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

std::int32_t UnwritableStore::writeInteger(std::string_view name, std::int32_t)
{
    throw failedToSetData(name);
}

} // namespace mombaro
