#pragma once
// The zoom the player chose with --zoom, kept for later starts in the same
// per-user settings file as the best scores, as the value "Zoom" of the group
// "Display". It never goes through the best-score store, and writing it
// keeps every other value of the file as it was.

#include <QSettings>
#include <QString>

#include <optional>

namespace mombaro {

class DisplaySettings {
public:
    // The per-user settings file (~/.config/Farolli/Mombaro.conf on Linux).
    DisplaySettings();
    // Any INI file of the same format (the tests).
    explicit DisplaySettings(const QString& iniFilePath);

    // The remembered zoom, if one from 1 to 4 is stored.
    std::optional<int> zoom() const;
    // Remembers the zoom; on failure, one line for the user that names the
    // file, and nothing changes.
    std::optional<QString> setZoom(int zoom);

    const QString& location() const { return location_; }

private:
    QString location_;
    QSettings::Format format_;
};

} // namespace mombaro
