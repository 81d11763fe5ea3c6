#include "file_store.h"

#include "store/settings_score_store.h"

namespace mombaro {
namespace {

class FileStore final : public PlantableStore {
public:
    explicit FileStore(const std::string& path) : store_(QString::fromStdString(path)) {}
    std::int32_t readInteger(std::string_view section, std::string_view name,
                             std::int32_t defaultValue) override
    {
        return store_.readInteger(section, name, defaultValue);
    }
    void writeInteger(std::string_view section, std::string_view name, std::int32_t value) override
    {
        store_.writeInteger(section, name, value);
    }
    void plantText(const std::string& name, const std::string& text) override { store_.storeText(name, text); }
    void plantNonText(const std::string& name) override { store_.storeNonText(name); }

private:
    SettingsScoreStore store_;
};

} // namespace

std::unique_ptr<PlantableStore> openFileStore(const std::string& path)
{
    return std::make_unique<FileStore>(path);
}

} // namespace mombaro
