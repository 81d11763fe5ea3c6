#pragma once
// The best scores in the user's own settings, kept by QSettings.
//
// On Windows that is the registry key HKEY_CURRENT_USER\Software\Farolli\Mombaro;
// elsewhere the per-user settings file QSettings keeps for organisation
// "Farolli" and application "Mombaro" (~/.config/Farolli/Mombaro.conf on
// Linux), with the values at its top level. A store can also live in any INI
// file of the same format (the trace runner's --store FILE, the tests).
//
// Value names are matched without regard to letter case (sameValueName), as
// the registry does: a value stored as "hiscorea" is read as "HiscoreA", and
// a write replaces it instead of adding a second value.
//
// Reads go through QSettings. A write to a file is proven before it counts:
// the new file is made from the old one, read back as QSettings reads it, and
// must hold the new value and every other value the old file held (see
// writeToFile). It then replaces the whole file at once, so a failed write
// leaves the file as it was, byte for byte.

#include "game/score_store.h"

#include <QSettings>
#include <QString>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string_view>

class QLockFile;

namespace mombaro {

class SettingsScoreStore final : public ScoreStore {
public:
    // How long a write waits for another program writing the same file.
    static constexpr std::chrono::milliseconds kLockWait{5000};

    // The per-user store.
    SettingsScoreStore();
    // A store in the INI file at iniFilePath.
    explicit SettingsScoreStore(const QString& iniFilePath, std::chrono::milliseconds lockWait = kLockWait);

    std::int32_t readInteger(std::string_view name, std::int32_t defaultValue) override;
    std::int32_t writeInteger(std::string_view name, std::int32_t value) override;

    // The file's path, or the registry key on Windows.
    const QString& location() const { return location_; }

private:
    std::unique_ptr<QSettings> openSettings() const;
    // Makes the folder of the store's file if it is missing; false when that
    // fails. Always true for the registry.
    bool makeFolder() const;
    bool takeLock(QLockFile& lock) const;
    void removeLeftoverCopies() const;
    std::int32_t writeToFile(std::string_view name, std::int32_t value);
    bool replaceFile(const QByteArray& bytes, const QDateTime& oldTime) const;
    std::int32_t writeThroughSettings(std::string_view name, std::int32_t value);

    QString location_;
    QSettings::Format format_;
    bool inFile_;
    std::chrono::milliseconds lockWait_ = kLockWait;
};

} // namespace mombaro
