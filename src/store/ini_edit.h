#pragma once
// Changing one value in an INI file of the format QSettings writes, by editing
// its text: every other line, comment and value stays byte for byte as it was.
// The store writes its files this way when the result reads back as it should.
//
// The file is cut into lines as QSettings reads it: a line break inside double
// quotes or after a backslash does not end a line, ";" starts a comment, and
// "[name]" starts a section. The values at the top level sit before the first
// section or in sections named "General" in any letter case.

#include <QByteArray>
#include <QString>

namespace mombaro::store {

// The file with every value of section (empty: the top level) whose name
// matches name without regard to letter case (sameValueName) taken out, and
// one line "<stored name>=<valueText>" in the place of the first. The stored
// name is the match spelled exactly as name, else the first match in
// QSettings' order, else name itself (then the line ends the section's
// values, and a missing section is added). valueText is written as it is: it
// must need no escaping (decimal numbers do not). The store reads the result
// back before it uses it (see SettingsScoreStore::writeToFile).
QByteArray withIniValue(const QByteArray& file, const QString& section, const QString& name,
                        const QByteArray& valueText);

} // namespace mombaro::store
