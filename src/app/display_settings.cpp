#include "app/display_settings.h"

#include "app/command_line.h"
#include "app/settings_outcome.h"
#include "game/score_text.h"
#include "store/settings_location.h"

namespace mombaro {
namespace {

constexpr std::string_view kGroup = "Display";
constexpr std::string_view kZoom = "Zoom";

} // namespace

DisplaySettings::DisplaySettings() : file_(settingsFilePath()) {}

DisplaySettings::DisplaySettings(const QString& path) : file_(path.toStdString()) {}

std::optional<int> DisplaySettings::zoom() const
{
    const std::optional<std::string> text = file_.read();
    if (!text)
        return std::nullopt;
    for (const StoredValue& value : ini::groupValues(*text, kGroup)) {
        if (value.name != kZoom || !value.text)
            continue;
        const std::optional<std::int32_t> zoom = parseStoredInteger(*value.text);
        if (zoom && *zoom >= kMinZoom && *zoom <= kMaxZoom)
            return *zoom;
    }
    return std::nullopt;
}

std::optional<QString> DisplaySettings::setZoom(int zoom)
{
    const SettingsFile::Outcome outcome =
        file_.set(kGroup, {{std::string(kZoom), storedIntegerText(zoom)}});
    return settingsWriteProblem(file_, outcome, QStringLiteral("Cannot remember the zoom in %1").arg(location()));
}

} // namespace mombaro
