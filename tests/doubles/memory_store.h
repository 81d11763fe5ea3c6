#pragma once
// The best-score store double, and the kind of store a test or a trace script
// sets up: values are planted before a run, in any letter case, as text or as
// a value of another type, and writes of chosen names (or of every name) can
// be made to fail, as on a disk that refuses them. The trace runner's stores
// in the real file format are plantable stores too.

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
    // A text value under the name, replacing one whose name differs only in
    // letter case. Throws failedToSetData(name) when writes of it fail.
    void plantText(const std::string& name, const std::string& text);
    // A value of a type other than text; fails as plantText does.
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

// The store in memory, with the rules of every real store: names matched
// without regard to letter case, and a higher integer already stored under
// the name never lowered.
class MemoryStore final : public PlantableStore {
public:
    std::int32_t readInteger(std::string_view name, std::int32_t defaultValue) override;

    // The text the name holds (any letter case): none when the name holds
    // nothing or a value of another type.
    std::optional<std::string> text(std::string_view name) const;
    // Every text value that reads as an integer, under its name as first
    // stored.
    std::map<std::string, std::int32_t> integers() const;

protected:
    void putText(const std::string& name, const std::string& text) override;
    void putNonText(const std::string& name) override;
    std::int32_t putInteger(std::string_view name, std::int32_t value) override;

private:
    struct Value {
        std::string name; // as first stored
        std::string text;
        bool isText = true;
    };
    Value& slot(std::string_view name);
    const Value* find(std::string_view name) const;
    std::vector<Value> values_;
};

} // namespace mombaro::testing
