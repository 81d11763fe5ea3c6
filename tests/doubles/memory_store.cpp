/*
 * Holds named values in a list and lets chosen writes fail. Planting and writeInteger pass
 * checkWritable before they reach the put hook of the concrete store, so a refused write changes
 * nothing. In MemoryStore, put settles which spelling of a name remains, while set, setNonText and
 * remove act on the exact spelling and skip the refusals.
 */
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

// The reference holds only until values_ next grows or shrinks, so use it at once. A new name goes
// to the end, which keeps the order of first storing.
StoredValue& MemoryStore::slot(std::string_view name)
{
    const auto it = std::find_if(values_.begin(), values_.end(), [&](const StoredValue& v) { return v.name == name; });
    if (it != values_.end())
        return *it;
    return values_.emplace_back(StoredValue{std::string(name), std::string()});
}

bool MemoryStore::set(std::string_view name, std::string_view text)
{
    slot(name).text = std::string(text);
    return true;
}

// The entry stays in the list without text, so the name is still taken, unlike after remove.
void MemoryStore::setNonText(std::string_view name) { slot(name).text.reset(); }

bool MemoryStore::remove(std::string_view name)
{
    // A name that is not there is no failure: the result is true either way.
    std::erase_if(values_, [&](const StoredValue& v) { return v.name == name; });
    return true;
}

std::int32_t MemoryStore::readInteger(std::string_view name, std::int32_t defaultValue)
{
    return readScore(values_, name, defaultValue);
}

std::int32_t MemoryStore::putInteger(std::string_view name, std::int32_t value) { return writeScore(*this, name, value); }

void MemoryStore::put(const std::string& name, std::optional<std::string> text)
{
    // The placement is worked out from the list as it stood before the write; the other spellings
    // go only afterwards.
    const Placement place = placeValue(values_, name);
    slot(place.name).text = std::move(text);
    for (const std::string& other : place.others)
        remove(other);
}

void MemoryStore::putText(const std::string& name, const std::string& text) { put(name, text); }

void MemoryStore::putNonText(const std::string& name) { put(name, std::nullopt); }

std::optional<std::string> MemoryStore::text(std::string_view name) const
{
    const std::optional<std::size_t> found = findValue(values_, name);
    return found ? values_[*found].text : std::nullopt;
}

std::map<std::string, std::int32_t> MemoryStore::integers() const
{
    // The map sorts by name, so the order of storing is lost here.
    std::map<std::string, std::int32_t> all;
    for (const StoredValue& v : values_) {
        if (const auto integer = v.text ? parseStoredInteger(*v.text) : std::nullopt)
            all.emplace(v.name, *integer);
    }
    return all;
}

} // namespace mombaro::testing
