#pragma once
// The options group of a settings file, in memory; a test can make its
// writes fail.

#include "app/player_options.h"

#include <optional>
#include <vector>

namespace mombaro::testing {

class MemoryOptionsStore final : public OptionsStore {
public:
    OptionValues values;
    std::vector<OptionValues> writes;
    std::optional<QString> failure;

    OptionValues read() const override { return values; }
    std::optional<QString> write(const OptionValues& changed) override
    {
        writes.push_back(changed);
        if (failure)
            return failure;
        for (const auto& [name, text] : changed)
            values[name] = text;
        return std::nullopt;
    }
};

} // namespace mombaro::testing
