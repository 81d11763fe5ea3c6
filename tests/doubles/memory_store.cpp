#include "memory_store.h"

#include "game/score_text.h"

#include <algorithm>

namespace mombaro::testing {

void PlantableStore::plantText(const std::string& name, const std::string& text)
{
    checkWritable(name);
    putText(name, text);
}

void PlantableStore::plantNonText(const std::string& name)
{
    checkWritable(name);
    putNonText(name);
}

std::int32_t PlantableStore::writeInteger(std::string_view name, std::int32_t value)
{
    checkWritable(name);
    return putInteger(name, value);
}

void PlantableStore::checkWritable(std::string_view name) const
{
    if (refuseAll_ || std::any_of(refused_.begin(), refused_.end(),
                                  [&](const std::string& r) { return sameValueName(r, name); }))
        throw failedToSetData(name);
}

const MemoryStore::Value* MemoryStore::find(std::string_view name) const
{
    auto it = std::find_if(values_.begin(), values_.end(),
                           [&](const Value& v) { return sameValueName(v.name, name); });
    return it == values_.end() ? nullptr : &*it;
}

MemoryStore::Value& MemoryStore::slot(std::string_view name)
{
    if (const Value* found = find(name))
        return values_[static_cast<std::size_t>(found - values_.data())];
    return values_.emplace_back(Value{std::string(name), {}, true});
}

std::int32_t MemoryStore::readInteger(std::string_view name, std::int32_t defaultValue)
{
    const Value* value = find(name);
    if (!value)
        return defaultValue;
    if (!value->isText)
        throw invalidDataType(name);
    return parseStoredInteger(value->text).value_or(defaultValue);
}

std::int32_t MemoryStore::putInteger(std::string_view name, std::int32_t value)
{
    Value& stored = slot(name);
    if (stored.isText) {
        if (const auto old = parseStoredInteger(stored.text); old && *old > value)
            return *old;
    }
    stored.text = storedIntegerText(value);
    stored.isText = true;
    return value;
}

void MemoryStore::putText(const std::string& name, const std::string& text)
{
    Value& stored = slot(name);
    stored.text = text;
    stored.isText = true;
}

void MemoryStore::putNonText(const std::string& name)
{
    Value& stored = slot(name);
    stored.text.clear();
    stored.isText = false;
}

std::optional<std::string> MemoryStore::text(std::string_view name) const
{
    const Value* value = find(name);
    if (!value || !value->isText)
        return std::nullopt;
    return value->text;
}

std::map<std::string, std::int32_t> MemoryStore::integers() const
{
    std::map<std::string, std::int32_t> all;
    for (const Value& v : values_) {
        if (const auto integer = v.isText ? parseStoredInteger(v.text) : std::nullopt)
            all.emplace(v.name, *integer);
    }
    return all;
}

} // namespace mombaro::testing
