/*
 * Picks the reason that follows the lead from the outcome of a write; an unusable file's own
 * explanation is preferred to the general one.
 */
#include "app/settings_outcome.h"

namespace mombaro {

std::optional<QString> settingsWriteProblem(const SettingsFile& file, SettingsFile::Outcome outcome,
                                            const QString& lead)
{
    const QString problem = lead + QStringLiteral(": ");
    switch (outcome) {
    case SettingsFile::Outcome::Written:
    case SettingsFile::Outcome::Unchanged: return std::nullopt;
    case SettingsFile::Outcome::NoFolder: return problem + QStringLiteral("its folder cannot be made");
    case SettingsFile::Outcome::Unusable:
        return problem + QString::fromStdString(file.unusable().value_or("it is not a regular file"));
    case SettingsFile::Outcome::Failed: break;
    }
    // Failed gets here by its break, as would a value outside the enumeration.
    return problem + QStringLiteral("the file cannot be written");
}

} // namespace mombaro
