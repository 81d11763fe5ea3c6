#pragma once
// The best scores in the user's own settings, kept by QSettings.
//
// On Windows that is the registry key HKEY_CURRENT_USER\Software\Farolli\Mombaro;
// elsewhere the per-user settings file QSettings keeps for organisation
// "Farolli" and application "Mombaro" (~/.config/Farolli/Mombaro.conf on
// Linux), with the values at its top level. A store can also live in any INI
// file of the same format (the trace runner's --store FILE, the tests).
//
// Value names are matched without regard to letter case, as the registry
// does: a value stored as "hiscorea" is read as "HiscoreA", and a write
// replaces it instead of adding a second value.
//
// Reads go through QSettings. A write to a file changes the value's line in
// the file's text and replaces the whole file at once (see writeToFile), so a
// failed write leaves the file as it was, byte for byte.

#include "game/score_store.h"

#include <QSettings>
#include <QString>

#include <cstdint>
#include <memory>
#include <string_view>

namespace mombaro {

class SettingsScoreStore final : public ScoreStore {
public:
    // The per-user store.
    SettingsScoreStore();
    // A store in the INI file at iniFilePath.
    explicit SettingsScoreStore(const QString& iniFilePath);

    std::int32_t readInteger(std::string_view section, std::string_view name,
                             std::int32_t defaultValue) override;
    void writeInteger(std::string_view section, std::string_view name, std::int32_t value) override;

    // Setup for traces and tests: a text value stored exactly under name, in
    // whatever letter case name has and whatever text it holds. Throws like
    // writeInteger when it cannot be stored.
    void storeText(std::string_view name, std::string_view text);
    // Setup for traces and tests: a value of a type other than text (bytes)
    // stored exactly under name.
    void storeNonText(std::string_view name);

    // The file's path, or the registry key on Windows.
    const QString& location() const { return location_; }

private:
    std::unique_ptr<QSettings> openSettings() const;
    // Makes the folder of the store's file if it is missing; false when that
    // fails. Always true for the registry.
    bool makeFolder() const;
    void writeToFile(std::string_view section, std::string_view name, const QByteArray& valueText);
    void writeThroughSettings(std::string_view section, std::string_view name, const QString& text);
    void storeExactly(std::string_view name, const QVariant& value);

    QString location_;
    QSettings::Format format_;
    bool inFile_;
};

} // namespace mombaro
