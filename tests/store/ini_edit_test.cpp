// Changing one value in the text of an INI file: the table shows the file
// before and after; every result must also read back through QSettings.

#include "store/ini_edit.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace mombaro::testing {
namespace {

// Feeds each table row to store::withIniValue, asking for HiScoreA to become 50, and compares the
// returned bytes with the row's expected text. The same bytes then go through a temporary file
// into QSettings, where the row's section is looked up without regard to letter case. Exactly one
// key of that name, in whatever letter case, must be there and hold 50, so a leftover duplicate
// fails the test even when the written value is right.
struct EditCase {
    // Becomes the last part of the test's name, so gtest needs it unique in the table and made of
    // letters, digits and underscores.
    const char* label;
    QByteArray before;
    // Empty stands for the top level: no group is then entered below, and childKeys lists the
    // [General] keys.
    const char* section;
    QByteArray after;
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.label; }

class IniEdit : public ::testing::TestWithParam<EditCase> {};

TEST_P(IniEdit, changesOnlyTheValueOfThatName)
{
    const EditCase& c = GetParam();
    const QByteArray after = store::withIniValue(c.before, QString::fromUtf8(c.section), QStringLiteral("HiScoreA"), "50");
    EXPECT_EQ(after.toStdString(), c.after.toStdString());

    // QSettings sees one value of that name, holding the new number.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("edited.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(after);
    // Closing flushes what QFile still buffers; QSettings opens the path by itself and could
    // otherwise miss it.
    file.close();
    QSettings settings(path, QSettings::IniFormat);
    // The list is taken once, before beginGroup moves the level, and gives the stored spelling:
    // for the section Scores, the file's [scores] matches and is entered as scores.
    for (const QString& group : settings.childGroups()) {
        if (group.compare(QString::fromUtf8(c.section), Qt::CaseInsensitive) == 0)
            settings.beginGroup(group);
    }
    int found = 0;
    for (const QString& key : settings.childKeys()) {
        if (key.compare(QStringLiteral("HiScoreA"), Qt::CaseInsensitive) == 0) {
            ++found;
            EXPECT_EQ(settings.value(key).toString(), QStringLiteral("50"));
        }
    }
    EXPECT_EQ(found, 1);
}

// In duplicatesBecomeOne the value keeps the place of the first line but the spelling of the
// second: hiscorea=1, B=2, HISCOREA=3 becomes HISCOREA=50, B=2. An exact HiScoreA among the
// duplicates gives its own spelling instead.
INSTANTIATE_TEST_SUITE_P(
    Files, IniEdit,
    ::testing::Values(
        EditCase{"emptyFile", "", "", "[General]\nHiScoreA=50\n"},
        EditCase{"sameSpelling", "[General]\nHiScoreA=3\nHiscoreB=7\n", "", "[General]\nHiScoreA=50\nHiscoreB=7\n"},
        EditCase{"otherSpellingIsKept", "[General]\nhiscorea=3\nHiscoreB=7\n", "",
                 "[General]\nhiscorea=50\nHiscoreB=7\n"},
        EditCase{"newNameEndsTheTopLevel", "[General]\nHiscoreB=7\n\n[Other]\nx=1\n", "",
                 "[General]\nHiscoreB=7\nHiScoreA=50\n\n[Other]\nx=1\n"},
        EditCase{"duplicatesBecomeOne", "[General]\nhiscorea=1\nB=2\nHISCOREA=3\n", "",
                 "[General]\nHISCOREA=50\nB=2\n"},
        EditCase{"exactSpellingWinsAmongDuplicates", "[General]\nhiscorea=1\nHiScoreA=2\n", "",
                 "[General]\nHiScoreA=50\n"},
        EditCase{"valuesBeforeAnySectionAreTopLevel", "hiscorea=1\n[Other]\nHiScoreA=9\n", "",
                 "hiscorea=50\n[Other]\nHiScoreA=9\n"},
        EditCase{"generalInAnyCase", "[general]\nHiScoreA=1\n", "", "[general]\nHiScoreA=50\n"},
        EditCase{"otherSectionsAreLeftAlone", "[Other]\nHiScoreA=9\n", "",
                 "[General]\nHiScoreA=50\n\n[Other]\nHiScoreA=9\n"},
        EditCase{"commentsStay", "; best scores\n[General]\nHiScoreA=1 ; old\nB=2\n", "",
                 "; best scores\n[General]\nHiScoreA=50\nB=2\n"},
        EditCase{"lastLineWithoutLineEnd", "[General]\nB=2", "", "[General]\nB=2\nHiScoreA=50\n"},
        EditCase{"windowsLineEnds", "[General]\r\nHiScoreA=1\r\nB=2\r\n", "", "[General]\r\nHiScoreA=50\r\nB=2\r\n"},
        EditCase{"quotedLineBreakIsNotANewLine", "[General]\nNote=\"a\nHiScoreA=9\"\nHiScoreA=1\n", "",
                 "[General]\nNote=\"a\nHiScoreA=9\"\nHiScoreA=50\n"},
        EditCase{"escapedNameMatches", "[General]\nHiScore%41=1\n", "", "[General]\nHiScoreA=50\n"},
        EditCase{"byteOrderMarkStaysFirst", "\xef\xbb\xbf[Other]\nx=1\n", "",
                 "\xef\xbb\xbf[General]\nHiScoreA=50\n\n[Other]\nx=1\n"},
        EditCase{"namedSection", "[General]\nHiScoreA=1\n[scores]\nhiscorea=2\n", "Scores",
                 "[General]\nHiScoreA=1\n[scores]\nhiscorea=50\n"},
        EditCase{"newSection", "[General]\nHiScoreA=1\n", "Scores", "[General]\nHiScoreA=1\n\n[Scores]\nHiScoreA=50\n"}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.label); });

} // namespace
} // namespace mombaro::testing
