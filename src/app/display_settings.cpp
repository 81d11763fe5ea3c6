/*
 * Reads and writes the remembered zoom through a SettingsFile. zoom() reads the file's text anew
 * at each call and keeps no copy, so it sees what setZoom() or another writer stored since. What
 * it cannot use counts as no zoom, not as an error; only a failed write gives a message.
 */
#include "app/display_settings.h"

#include "app/command_line.h"
#include "app/settings_outcome.h"
#include "game/score_text.h"
#include "store/settings_location.h"

#include <algorithm>

namespace mombaro {
namespace {

constexpr std::string_view kGroup = "Display";
constexpr std::string_view kZoom = "Zoom";
constexpr std::string_view kFit = "fit";

bool isFit(std::string_view text)
{
    return text.size() == kFit.size()
        && std::equal(text.begin(), text.end(), kFit.begin(), [](char a, char b) {
               // Only the stored letter is lowered, as kFit is lower case already; plain ASCII
               // arithmetic keeps the locale out of it.
               return (a >= 'A' && a <= 'Z' ? char(a - 'A' + 'a') : a) == b;
           });
}

} // namespace

DisplaySettings::DisplaySettings() : file_(settingsFilePath()) {}

DisplaySettings::DisplaySettings(const QString& path) : file_(path.toStdString()) {}

std::optional<ZoomRequest> DisplaySettings::zoom() const
{
    const std::optional<std::string> text = file_.read();
    if (!text)
        return std::nullopt;
    for (const StoredValue& value : ini::groupValues(*text, kGroup)) {
        if (value.name != kZoom || !value.text)
            continue;
        if (isFit(*value.text))
            return ZoomRequest{true};
        const std::optional<std::int32_t> zoom = parseStoredInteger(*value.text);
        // A number out of range or a text that is no number does not end the search: with "5" and
        // then "2" among the values, 5 is passed over and 2 is the answer.
        if (zoom && *zoom >= kMinZoom && *zoom <= kMaxZoom)
            return ZoomRequest{false, *zoom};
    }
    return std::nullopt;
}

std::optional<QString> DisplaySettings::setZoom(const ZoomRequest& zoom)
{
    const std::string text = zoom.fit ? std::string(kFit) : storedIntegerText(zoom.times);
    const SettingsFile::Outcome outcome = file_.set(kGroup, {{std::string(kZoom), text}});
    return settingsWriteProblem(file_, outcome, QStringLiteral("Cannot remember the zoom in %1").arg(location()));
}

} // namespace mombaro
