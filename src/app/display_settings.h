#pragma once
// The zoom the player chose with --zoom, kept for later starts in the same
// per-user settings file as the best scores, as the value "Zoom" of the group
// "Display". It is written by the settings file's checked writer, which keeps
// every other line of the file as it was.

#include "store/settings_file.h"

#include <QString>

#include <optional>

namespace mombaro {

class DisplaySettings {
public:
    // The per-user settings file (~/.config/Farolli/Mombaro.conf on Linux).
    DisplaySettings();
    // Any settings file (the tests).
    explicit DisplaySettings(const QString& path);

    // The remembered zoom, if one from 1 to 4 is stored.
    std::optional<int> zoom() const;
    // Remembers the zoom; on failure, one line for the user that names the
    // file, and nothing changes.
    std::optional<QString> setZoom(int zoom);

    QString location() const { return QString::fromStdString(file_.path()); }

private:
    SettingsFile file_;
};

} // namespace mombaro
