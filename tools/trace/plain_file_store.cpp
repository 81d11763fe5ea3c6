// --store FILE: the desktop program's own store on FILE, plantable. The same
// code runs in the native runner and in the node one, so both read and write
// every file alike.
#include "file_store.h"

#include "store/settings_score_store.h"

#include <iostream>

namespace mombaro {
namespace {

class PlainFileStore final : public testing::PlantableStore {
public:
    explicit PlainFileStore(const std::string& path) : store_(path), file_(path) {}

    std::int32_t readInteger(std::string_view name, std::int32_t defaultValue) override
    {
        return store_.readInteger(name, defaultValue);
    }

private:
    std::int32_t putInteger(std::string_view name, std::int32_t value) override
    {
        return store_.writeInteger(name, value);
    }
    void putText(const std::string& name, const std::string& text) override { plant(name, text, false); }
    // Three bytes, as QSettings writes a byte array.
    void putNonText(const std::string& name) override { plant(name, "@ByteArray(\\x1\\x2\\x3)", true); }

    // In place of every value of that name in any letter case.
    void plant(const std::string& name, const std::string& text, bool raw)
    {
        const SettingsFile::Outcome outcome = file_.update("", [&](const std::vector<StoredValue>& values) {
            const Placement place = placeValue(values, name);
            std::vector<ini::Change> changes{{place.name, text, raw}};
            for (const std::string& other : place.others)
                changes.push_back({other, std::nullopt});
            return changes;
        });
        if (outcome == SettingsFile::Outcome::NoFolder)
            throw failedToCreateKey();
        if (outcome != SettingsFile::Outcome::Written && outcome != SettingsFile::Outcome::Unchanged)
            throw failedToSetData(name);
    }

    SettingsScoreStore store_;
    SettingsFile file_;
};

} // namespace

std::unique_ptr<testing::PlantableStore> openFileStore(const std::string& path)
{
    auto store = std::make_unique<PlainFileStore>(path);
    if (const std::optional<std::string> problem = SettingsFile(path).problem())
        std::cerr << "mombaro-trace: " << *problem << '\n';
    return store;
}

} // namespace mombaro
