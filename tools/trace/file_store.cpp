#include "file_store.h"

#include "store/settings_score_store.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QString>
#include <QVariant>

namespace mombaro {
namespace {

class FileStore final : public testing::PlantableStore {
public:
    explicit FileStore(const std::string& path) : store_(QString::fromStdString(path)) {}
    std::int32_t readInteger(std::string_view name, std::int32_t defaultValue) override
    {
        return store_.readInteger(name, defaultValue);
    }

private:
    std::int32_t putInteger(std::string_view name, std::int32_t value) override
    {
        return store_.writeInteger(name, value);
    }
    void putText(const std::string& name, const std::string& text) override
    {
        plant(name, QString::fromStdString(text));
    }
    void putNonText(const std::string& name) override { plant(name, QByteArray("\x01\x02\x03", 3)); }

    // Setup values go in through QSettings, which writes any type and any text
    // in its own format, stored exactly under name in whatever letter case it
    // has. They are written before a run, not by the game.
    void plant(const std::string& name, const QVariant& value)
    {
        const QString path = store_.location();
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            throw failedToCreateKey();
        auto settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
        // A damaged file is marked FormatError once its lines are parsed, and
        // the mark would hide whether the write below succeeds. A second
        // object shares the parsed contents and starts with no error.
        settings->allKeys();
        if (settings->status() == QSettings::FormatError)
            settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
        settings->setValue(QString::fromStdString(name), value);
        settings->sync();
        if (settings->status() != QSettings::NoError)
            throw failedToSetData(name);
    }

    SettingsScoreStore store_;
};

} // namespace

std::unique_ptr<testing::PlantableStore> openFileStore(const std::string& path)
{
    return std::make_unique<FileStore>(path);
}

} // namespace mombaro
