#include "store/settings_score_store.h"

#include "store/settings_location.h"

#include <utility>
#include <vector>

namespace mombaro {
namespace {

// The top level of the file as a plain store for the best-score rules: what
// they set and remove becomes the changes the writer makes.
class PlannedChanges final : public TextStore {
public:
    explicit PlannedChanges(std::vector<StoredValue> values) : values_(std::move(values)) {}

    std::vector<StoredValue> values() const override { return values_; }
    bool set(std::string_view name, std::string_view text) override
    {
        changes.push_back({std::string(name), std::string(text)});
        return true;
    }
    bool remove(std::string_view name) override
    {
        changes.push_back({std::string(name), std::nullopt});
        return true;
    }

    std::vector<ini::Change> changes;

private:
    std::vector<StoredValue> values_;
};

} // namespace

SettingsScoreStore::SettingsScoreStore() : SettingsScoreStore(settingsFilePath()) {}

SettingsScoreStore::SettingsScoreStore(std::string path, SettingsFile::Options options)
    : file_(std::move(path), options)
{
    // A folder that cannot be made is not reported here: reads then give
    // their defaults, and a write says what failed.
    file_.makeFolder();
}

std::int32_t SettingsScoreStore::readInteger(std::string_view name, std::int32_t defaultValue)
{
    // A file that cannot be read is an empty store: the defaults.
    const std::optional<std::string> text = file_.read();
    if (!text)
        return defaultValue;
    return readScore(ini::groupValues(*text, ""), name, defaultValue);
}

std::int32_t SettingsScoreStore::writeInteger(std::string_view name, std::int32_t value)
{
    std::int32_t holds = value;
    const SettingsFile::Outcome outcome = file_.update("", [&](const std::vector<StoredValue>& values) {
        PlannedChanges store(values);
        holds = writeScore(store, name, value);
        return store.changes;
    });
    switch (outcome) {
    case SettingsFile::Outcome::Written:
    case SettingsFile::Outcome::Unchanged: return holds;
    // A file that is no store of ours is left alone, as a key that cannot
    // be opened is: nothing is written and nothing more is said.
    case SettingsFile::Outcome::Unusable: return value;
    case SettingsFile::Outcome::NoFolder: throw failedToCreateKey();
    case SettingsFile::Outcome::Failed: break;
    }
    throw failedToSetData(name);
}

} // namespace mombaro
