#pragma once
// What a write to the settings file came to, as the one line the user is
// told: nothing when it was written (or held that already), else the lead
// given ("Cannot remember the zoom in FILE") and why.

#include "store/settings_file.h"

#include <QString>

#include <optional>

namespace mombaro {

std::optional<QString> settingsWriteProblem(const SettingsFile& file, SettingsFile::Outcome outcome,
                                            const QString& lead);

} // namespace mombaro
