#pragma once
// The zoom the player chose with --zoom, kept for later starts in the same
// per-user settings file as the best scores, as the value "Zoom" of the group
// "Display": a number from 1 to 4, or "fit". It is written by the settings file's checked writer, which keeps
// every other line of the file as it was.

#include "app/command_line.h"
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

    // The remembered zoom, if one from 1 to 4 or "fit" (in any letter case)
    // is stored.
    std::optional<ZoomRequest> zoom() const;
    // Remembers the zoom as it was asked; on failure, one line for the user
    // that names the file, and nothing changes.
    std::optional<QString> setZoom(const ZoomRequest& zoom);

    QString location() const { return QString::fromStdString(file_.path()); }

private:
    SettingsFile file_;
};

} // namespace mombaro
