/*
 * Carries option values as plain name and text pairs between the caller and one group of the
 * settings file, without judging what they mean. A file that gives no text reads as an empty set,
 * and only write() reports a problem.
 */
#include "app/options_file.h"

#include "app/settings_outcome.h"
#include "store/settings_location.h"

namespace mombaro {

OptionsFile::OptionsFile() : file_(settingsFilePath()) {}

OptionsFile::OptionsFile(const QString& path) : file_(path.toStdString()) {}

OptionValues OptionsFile::read() const
{
    OptionValues values;
    const std::optional<std::string> text = file_.read();
    if (!text)
        return values;
    for (const StoredValue& value : ini::groupValues(*text, kOptionsGroup)) {
        // A name without a text is left out, as if it were not stored; if a name comes twice, the
        // later text replaces the earlier.
        if (value.text)
            values[value.name] = *value.text;
    }
    return values;
}

std::optional<QString> OptionsFile::write(const OptionValues& values)
{
    std::vector<ini::Change> changes;
    // A name missing from values makes no change, so leaving one out does not remove it from the
    // file.
    for (const auto& [name, text] : values)
        changes.push_back({name, text});
    return settingsWriteProblem(file_, file_.set(kOptionsGroup, changes),
                                QStringLiteral("Cannot keep the options in %1")
                                    .arg(QString::fromStdString(file_.path())));
}

} // namespace mombaro
