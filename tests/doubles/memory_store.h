#pragma once
// The best-score store double, and the kind of store a test or a trace script
// sets up: values are planted before a run, in any letter case, as text or as
// a value of another type, and writes of chosen names (or of every name) can
// be made to fail, as on a disk that refuses them. The trace runner's store in
// the real file format is a plantable store too.

#include "game/score_store.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mombaro::testing {

class PlantableStore : public ScoreStore {
public:
    // A text value under the name, in place of every value whose name
    // differs only in letter case (placeValue). Throws failedToSetData(name)
    // when writes of it fail.
    void plantText(const std::string& name, const std::string& text);
    // A value of a type other than text; placed and failing as plantText.
    void plantNonText(const std::string& name);
    // Throws failedToSetData(name) when writes of the name fail, and then
    // leaves what was stored untouched.
    std::int32_t writeInteger(std::string_view name, std::int32_t value) final;

    // From now on every write of the name (any letter case) fails.
    void refuseWrites(std::string name) { refused_.push_back(std::move(name)); }
    // From now on every write fails.
    void refuseEveryWrite() { refuseAll_ = true; }

protected:
    virtual void putText(const std::string& name, const std::string& text) = 0;
    virtual void putNonText(const std::string& name) = 0;
    virtual std::int32_t putInteger(std::string_view name, std::int32_t value) = 0;

private:
    void checkWritable(std::string_view name) const;

    std::vector<std::string> refused_;
    bool refuseAll_ = false;
};

// The store in memory, on the rules of every store (score_store.h). As a
// plain TextStore it also takes values under exact names, so that a test can
// lay out several spellings of one name side by side.
class MemoryStore final : public PlantableStore, public TextStore {
public:
    std::int32_t readInteger(std::string_view name, std::int32_t defaultValue) override;

    // The plain store, in the order the names were first stored.
    std::vector<StoredValue> values() const override { return values_; }
    bool set(std::string_view name, std::string_view text) override;
    bool remove(std::string_view name) override;
    // A value of another type than text under exactly this name.
    void setNonText(std::string_view name);

    // The text a read of the name finds (findValue): none when the name
    // holds nothing or a value of another type.
    std::optional<std::string> text(std::string_view name) const;
    // Every text value that reads as an integer, under its stored name.
    std::map<std::string, std::int32_t> integers() const;

protected:
    void putText(const std::string& name, const std::string& text) override;
    void putNonText(const std::string& name) override;
    std::int32_t putInteger(std::string_view name, std::int32_t value) override;

private:
    void put(const std::string& name, std::optional<std::string> text);
    StoredValue& slot(std::string_view name);

    std::vector<StoredValue> values_;
};

} // namespace mombaro::testing
