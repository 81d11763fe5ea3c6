// The settings file's reader and editor against QSettings itself: on damaged
// and random files both read the same values, and whatever we write QSettings
// reads exactly as we do, every line we did not change kept byte for byte.

#include "store/ini_text.h"

#include "damaged_files.h"

#include <QByteArray>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mombaro::testing {
namespace {

using Values = std::map<std::string, std::optional<std::string>>;

// A name QSettings lists but cannot give a value for: one with an empty part
// (a damaged header such as "[]" makes one), which a lookup reads as another.
bool unreachable(const std::string& name)
{
    // Leaves out the empty name, a slash at either end and two slashes in a row: "/x", "x/" and
    // "a//b" go, while "Display/Zoom" stays.
    return name.empty() || name.front() == '/' || name.back() == '/' || name.find("//") != std::string::npos;
}

// Every value QSettings reads from the bytes: text, or none for another type.
Values qsettingsReads(const std::string& bytes)
{
    // A new directory for each call, removed on return, so the bytes of one call cannot be taken
    // for those of another.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("read.conf"));
    QFile file(path);
    // Written by length and not as a C string, since the bytes may include zeros. A short write
    // counts as a failure too. ADD_FAILURE is used because gtest's ASSERT macros return without a
    // value, which a function returning Values cannot do.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
        ADD_FAILURE() << "cannot write " << path.toStdString();
    file.close();
    QSettings settings(path, QSettings::IniFormat);
    Values values;
    for (const QString& key : settings.allKeys()) {
        const std::string name = key.toStdString();
        if (unreachable(name))
            continue;
        const QVariant value = settings.value(key);
        // Only a plain string counts as text: @ByteArray(1) reads as a byte array and an unquoted
        // a, b as a string list, so both become nullopt. The name is still entered, so a value
        // that just one reader finds shows up as a difference.
        values[name] = value.typeId() == QMetaType::QString ? std::optional<std::string>(value.toString().toStdString())
                                                             : std::nullopt;
    }
    return values;
}

// Gives the same shape as qsettingsReads, so the two maps compare with ==. The name filter has to
// be the same in both, or a name such as a//b would count as a difference between the readers.
Values oursReads(const std::string& bytes)
{
    Values values;
    for (const StoredValue& v : ini::allValues(bytes)) {
        if (!unreachable(v.name))
            values[v.name] = v.text;
    }
    return values;
}

std::string show(const std::string& bytes)
{
    std::string out;
    // Without the casts, a byte such as 0xff would be negative where char is signed, and would be
    // printed as -1.
    for (const char c : bytes) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126)
            out += "\\x" + std::to_string(static_cast<unsigned char>(c));
        else
            out += c;
    }
    return out;
}

// Files built from pieces the format gives a meaning to, at random (the same
// seed, the same file).
std::string randomFile(std::uint32_t seed)
{
    // Pieces listed twice, such as the equals sign, the quote, the space and \n, come up twice as
    // often. The last entry stands for a single zero byte: taken as a C string it would be empty,
    // so the loop below treats it apart, and it has to stay last.
    static const char* const pieces[] = {
        "[General]", "[general]", "[ GENERAL ]", "[%General]", "[Display]", "[]", "[", "]", "HiscoreA", "hiscorea",
        "HiscoreB", "Display\\Zoom", "Zoom", "%41", "%U0041", "% 41", "%+4", "%U0x41", "%4", "%", "=", "=", "\"",
        "\"", ",", ";", "\\", "\\x41", "\\x", "\\101", "\\n", "\\\"", " ", " ", "\t", "@ByteArray(", "@Variant(",
        "@String(", "@Size(1 2)", "@Rect(1 2 3 4)", "@Point(1)", "@Invalid()", "@@", "@", ")", "12", "-5", "7",
        "a", "\r", "\n", "\n", "\r\n", "\xc3\xa9", "\xff", std::string_view("\0", 1).data(),
    };
    constexpr std::size_t count = sizeof pieces / sizeof pieces[0];
    // A linear congruential step. Unsigned arithmetic wraps at 2^32 by definition, so a seed gives
    // the same file on any platform with a 32-bit unsigned int. The low 8 bits are dropped because
    // in such a generator they repeat after at most 256 steps.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    std::string text;
    // Between 1 and 40 pieces: a draw of 80 gives 1 + 0, so no file is empty.
    const int length = 1 + static_cast<int>(next() % 40);
    for (int i = 0; i < length; ++i) {
        const std::size_t k = next() % count;
        text += k + 1 == count ? std::string(1, '\0') : std::string(pieces[k]);
    }
    return text;
}

// The label carries the seed, so one failing file among the thousands can be built again alone by
// passing that seed to damagedGoodFile or randomFile.
std::vector<std::pair<std::string, std::string>> filesToRead()
{
    std::vector<std::pair<std::string, std::string>> files;
    for (const DamagedFile& f : damagedFiles())
        files.emplace_back(f.label, f.bytes.toStdString());
    files.emplace_back("goodFile", goodFile().toStdString());
    for (std::uint32_t seed = 1; seed <= 300; ++seed)
        files.emplace_back("damaged seed " + std::to_string(seed), damagedGoodFile(seed).toStdString());
    for (std::uint32_t seed = 1; seed <= 3000; ++seed)
        files.emplace_back("random seed " + std::to_string(seed), randomFile(seed));
    return files;
}

TEST(IniText, readsEveryFileAsQSettingsDoes)
{
    // An EXPECT lets the loop go on after a difference, so one run lists all the files on which
    // the readers disagree.
    for (const auto& [label, bytes] : filesToRead())
        EXPECT_EQ(oursReads(bytes), qsettingsReads(bytes)) << label << ": " << show(bytes);
}

TEST(IniText, aGroupIsTheValuesOfOneLevel)
{
    const std::string file = "b=1\nDisplay\\Zoom=2\n[Display]\nSize=3\n[Display%2FDeep]\nx=4\n[display]\nZoom=5\n"
                             "[General]\nHiscoreA=@ByteArray(1)\n";
    // Ordered by name, not by place in the file: HiscoreA stands in the last section but comes
    // before b, as capitals sort first. Display\Zoom is written at the top level yet belongs to
    // the group Display, so it is missing here.
    EXPECT_EQ(ini::groupValues(file, ""), (std::vector<StoredValue>{{"HiscoreA", std::nullopt}, {"b", "1"}}));
    // Size from the section [Display] and Zoom from the line Display\Zoom=2 make one group. Zoom=5
    // of [display] stays out because group names are matched exactly, and x of Display/Deep
    // because it lies one level lower.
    EXPECT_EQ(ini::groupValues(file, "Display"), (std::vector<StoredValue>{{"Size", "3"}, {"Zoom", "2"}}));
    EXPECT_EQ(ini::groupValues(file, "display"), (std::vector<StoredValue>{{"Zoom", "5"}}));
    // %2F in a header is an escaped slash, so [Display%2FDeep] is the group Deep inside Display.
    EXPECT_EQ(ini::groupValues(file, "Display/Deep"), (std::vector<StoredValue>{{"x", "4"}}));
}

// What we write, QSettings reads: the text and the name exactly.
TEST(IniText, escapedNamesAndTextsReadBackThroughQSettings)
{
    // Literals are split where an escape would take in the next character: "\x01" "f" is two
    // bytes, while "\x01f" would be one. The length 6 keeps the zero byte and the 1 after it,
    // which a plain C string would lose.
    const std::string texts[] = {
        "", "12", "-5", "a, b", "a;b", "a=b", " lead", "trail ", "\"quoted\"", "back\\slash", "@ByteArray(12)",
        "@@", "@", "line\nbreak\rand\ttab", std::string("zero\0" "1", 6), "\x01" "f", "\x1f" "A", "\xc3\xa9t\xc3\xa9",
        "\xf0\x9f\x8d\x8d", "(1 2)", "\\x41", "%41", "x\x7f",
    };
    const std::string names[] = {"HiscoreA", "a b", "a/b", "caf\xc3\xa9", "100%", "x=y", "semi;colon", "\xe2\x82\xac"};
    for (const std::string& name : names) {
        for (const std::string& value : texts) {
            // One value makes the whole file, so both maps must have a single entry: an escape
            // that cut the text short or spilled into a second key would show.
            const std::string file = "[General]\n" + ini::escapedName(name) + '=' + ini::escapedText(value) + '\n';
            const Values expected{{name, value}};
            EXPECT_EQ(qsettingsReads(file), expected) << show(file);
            EXPECT_EQ(oursReads(file), expected) << show(file);
        }
    }
}

// One call of withChanges and the text it must return. An empty group is the top level, and a
// change without text removes the value.
struct EditCase {
    const char* label;
    std::string before;
    const char* group;
    std::vector<ini::Change> changes;
    std::string after;
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.label; }

class IniEdit : public ::testing::TestWithParam<EditCase> {};

TEST_P(IniEdit, changesOnlyTheLinesOfTheChangedValues)
{
    const EditCase& c = GetParam();
    const std::optional<std::string> after = ini::withChanges(c.before, c.group, c.changes);
    // Stops here when withChanges returns nothing, as dereferencing an empty optional below would
    // be undefined behaviour.
    ASSERT_TRUE(after.has_value());
    // Compared in shown form, so a stray \r or a byte order mark can be seen in the failure
    // message.
    EXPECT_EQ(show(*after), show(c.after));

    // QSettings reads the result as the old file with just those changes.
    Values expected = qsettingsReads(c.before);
    for (const ini::Change& change : c.changes) {
        // QSettings lists full names, so Zoom changed in the group Display is expected as
        // Display/Zoom.
        const std::string name = std::string(c.group).empty() ? change.name : std::string(c.group) + '/' + change.name;
        // A raw text goes into the file unescaped, so QSettings decides what it means: it is read
        // from a one-line file under the throwaway name v. For @ByteArray(12) that gives nullopt,
        // as the value is no string.
        if (change.raw)
            expected[name] = qsettingsReads("v=" + *change.text)["v"];
        else if (change.text)
            expected[name] = change.text;
        else
            expected.erase(name);
    }
    // Guards the table itself: an expected text that lost some other value would pass the
    // comparison above and fail here.
    EXPECT_EQ(qsettingsReads(*after), expected);
}

// The spelling matters, since this editor matches names exactly: in namesAreExact, hiscorea=3
// stays and HiScoreA=50 is added after it.
const ini::Change kScore{"HiScoreA", "50"};

// The space before a comment goes with the old value: "HiScoreA=1 ; old" becomes "HiScoreA=50;
// old". When a name occurs twice, the first line takes the new value and the later one goes, which
// leaves the second [general] header with nothing under it. A group called General is written as
// [%General], because [General] means the top level.
INSTANTIATE_TEST_SUITE_P(
    Files, IniEdit,
    ::testing::Values(
        EditCase{"emptyFile", "", "", {kScore}, "[General]\nHiScoreA=50\n"},
        EditCase{"sameName", "[General]\nHiScoreA=3\nHiscoreB=7\n", "", {kScore}, "[General]\nHiScoreA=50\nHiscoreB=7\n"},
        EditCase{"namesAreExact", "[General]\nhiscorea=3\n", "", {kScore}, "[General]\nhiscorea=3\nHiScoreA=50\n"},
        EditCase{"aNewNameEndsTheTopLevel", "[General]\nHiscoreB=7\n\n[Other]\nx=1\n", "", {kScore},
                 "[General]\nHiscoreB=7\nHiScoreA=50\n\n[Other]\nx=1\n"},
        EditCase{"valuesBeforeAnySectionAreTopLevel", "HiScoreA=1\n[Other]\nHiScoreA=9\n", "", {kScore},
                 "HiScoreA=50\n[Other]\nHiScoreA=9\n"},
        EditCase{"generalInAnyCase", "[general]\nHiScoreA=1\n", "", {kScore}, "[general]\nHiScoreA=50\n"},
        EditCase{"otherSectionsAreLeftAlone", "[Other]\nHiScoreA=9\n", "", {kScore},
                 "[General]\nHiScoreA=50\n\n[Other]\nHiScoreA=9\n"},
        EditCase{"commentsAndForeignLinesStay",
                 "; best scores\n[General]\nHiScoreA=1 ; old\njunk line\nNote=\"a, b\"\n", "", {kScore},
                 "; best scores\n[General]\nHiScoreA=50; old\njunk line\nNote=\"a, b\"\n"},
        EditCase{"lastLineWithoutLineEnd", "[General]\nB=2", "", {kScore}, "[General]\nB=2\nHiScoreA=50\n"},
        EditCase{"windowsLineEnds", "[General]\r\nHiScoreA=1\r\nB=2\r\n", "", {kScore, {"C", "3"}},
                 "[General]\r\nHiScoreA=50\r\nB=2\r\nC=3\r\n"},
        EditCase{"quotedLineBreakIsNotANewLine", "[General]\nNote=\"a\nHiScoreA=9\"\nHiScoreA=1\n", "", {kScore},
                 "[General]\nNote=\"a\nHiScoreA=9\"\nHiScoreA=50\n"},
        EditCase{"escapedNameMatches", "[General]\nHiScore%41=1\n", "", {kScore}, "[General]\nHiScoreA=50\n"},
        EditCase{"aLaterLineOfTheSameNameGoes", "[General]\nHiScoreA=1\nB=2\n[general]\nHiScoreA=3\n", "", {kScore},
                 "[General]\nHiScoreA=50\nB=2\n[general]\n"},
        EditCase{"removed", "[General]\nhiscorea=1 ;c\nB=2\nhiscorea=3\n", "", {{"hiscorea", std::nullopt}},
                 "[General]\n;c\nB=2\n"},
        EditCase{"byteOrderMarkStaysFirst", "\xef\xbb\xbf[Other]\nx=1\n", "", {kScore},
                 "\xef\xbb\xbf[General]\nHiScoreA=50\n\n[Other]\nx=1\n"},
        EditCase{"aGroupAfterTheRest", "[General]\nHiscoreA=1\n", "Display", {{"Zoom", "2"}},
                 "[General]\nHiscoreA=1\n\n[Display]\nZoom=2\n"},
        EditCase{"aGroupInItsSection", "[Display]\nZoom=3\n[General]\nHiscoreA=1\n", "Display", {{"Zoom", "2"}},
                 "[Display]\nZoom=2\n[General]\nHiscoreA=1\n"},
        EditCase{"aGroupReachedFromTheTopLevel", "[General]\nDisplay\\Zoom=3\n", "Display", {{"Zoom", "2"}},
                 "[General]\nDisplay\\Zoom=2\n"},
        EditCase{"aGroupNamedGeneral", "", "General", {{"x", "1"}}, "[%General]\nx=1\n"},
        EditCase{"textIsEscaped", "[General]\nx=1\n", "", {{"x", "a, \"b\""}}, "[General]\nx=\"a, \\\"b\\\"\"\n"},
        EditCase{"aRawValue", "", "", {{"x", "@ByteArray(12)", true}}, "[General]\nx=@ByteArray(12)\n"},
        // A file ending in a backslash would take in a line after it: the
        // new section goes first instead.
        EditCase{"aFileEndingInAnEscape", "[General]\nx=1\\", "Display", {{"Zoom", "2"}},
                 "[Display]\nZoom=2\n[General]\nx=1\\"},
        EditCase{"aFileEndingInAnOpenQuote", "x=\"1", "Display", {{"Zoom", "2"}},
                 "[Display]\nZoom=2\n[General]\nx=\"1"},
        EditCase{"aScoreBeforeALineEndingInAnEscape", "[General]\nx=1\\", "", {kScore},
                 "[General]\nHiScoreA=50\nx=1\\"}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.label); });

// The best score written into any file lands where QSettings reads it, and
// every other value QSettings read stays as it was.
TEST(IniText, aChangeOfADamagedFileIsReadByQSettingsAsMade)
{
    for (const auto& [label, bytes] : filesToRead()) {
        // Sets one value and removes another in a single call. HiscoreB may be absent from a file;
        // removing it must then change nothing, just as erase does on the map below.
        const std::optional<std::string> after = ini::withChanges(bytes, "", {kScore, {"HiscoreB", std::nullopt}});
        ASSERT_TRUE(after.has_value()) << label << ": " << show(bytes);
        // The old reading is the yardstick, not the values of the good file, because the damage
        // may already have lost or altered some of them.
        Values expected = qsettingsReads(bytes);
        expected["HiScoreA"] = "50";
        expected.erase("HiscoreB");
        EXPECT_EQ(qsettingsReads(*after), expected) << label << ": " << show(bytes) << "\nbecame " << show(*after);
    }
}

} // namespace
} // namespace mombaro::testing
