#pragma once
// Stores for the trace runner: the setup lines plant values in them before
// start-up. The in-memory one is the default; --store FILE uses the real
// per-user store format in that file.

#include "game/score_store.h"

#include <memory>
#include <string>
#include <vector>

namespace mombaro {

class PlantableStore : public ScoreStore {
public:
    virtual void plantText(const std::string& name, const std::string& text) = 0;
    // A value of a type other than text.
    virtual void plantNonText(const std::string& name) = 0;
};

class MemoryScoreStore final : public PlantableStore {
public:
    std::int32_t readInteger(std::string_view name, std::int32_t defaultValue) override;
    std::int32_t writeInteger(std::string_view name, std::int32_t value) override;
    void plantText(const std::string& name, const std::string& text) override;
    void plantNonText(const std::string& name) override;

private:
    struct Value {
        std::string name; // as first stored
        std::string text;
        bool isText = true;
    };
    Value* find(std::string_view name);
    std::vector<Value> values_;
};

// Every write fails, as a store on a read-only disk would; reads pass through.
class UnwritableStore final : public PlantableStore {
public:
    explicit UnwritableStore(std::unique_ptr<PlantableStore> inner) : inner_(std::move(inner)) {}
    std::int32_t readInteger(std::string_view name, std::int32_t defaultValue) override
    {
        return inner_->readInteger(name, defaultValue);
    }
    std::int32_t writeInteger(std::string_view name, std::int32_t value) override;
    void plantText(const std::string& name, const std::string& text) override
    {
        inner_->plantText(name, text);
    }
    void plantNonText(const std::string& name) override { inner_->plantNonText(name); }

private:
    std::unique_ptr<PlantableStore> inner_;
};

} // namespace mombaro
