#pragma once
// The player's options in the per-user settings file, in the group
// "Options", written by the settings file's checked writer: a write changes
// only the values given, and every other line of the file (the best scores,
// the zoom) stays as it was.

#include "app/player_options.h"
#include "store/settings_file.h"

namespace mombaro {

class OptionsFile final : public OptionsStore {
public:
    // The per-user settings file.
    OptionsFile();
    // Any settings file (the tests).
    explicit OptionsFile(const QString& path);

    OptionValues read() const override;
    std::optional<QString> write(const OptionValues& values) override;

private:
    SettingsFile file_;
};

} // namespace mombaro
