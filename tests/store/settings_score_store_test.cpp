// The best-score store on INI files in a temporary folder: what reads give
// for every kind of stored value, how writes replace values in any letter
// case, and that a failed write leaves the file as it was.

#include "store/settings_score_store.h"

#include "file_bytes.h"
#include "platform/error.h"
#include "plant.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

namespace mombaro::testing {
namespace {

// The tests put values in an INI file, through the store or around it, and check both what the
// store reads back and what the bytes of the file have become. Those built on the shared fixture
// work in a temporary folder of their own, so no case sees another's file. Reads often follow a
// change made behind the store's back, or go through a second store, to show that the file and not
// a store's memory decides. The default 77 is a number no test stores, so reading 77 can only mean
// that no usable value was found.
constexpr std::int32_t kDefault = 77;

// The lines of the file that store a value under name, in any letter case.
qsizetype storedLines(const QByteArray& file, const QString& name)
{
    // The name is escaped so that it matches literally, and the multiline option lets "^" match
    // after each line end. Both "hiscorea=7" and "HiscoreA=5" count for HiscoreA, giving 2, so a
    // write that adds a line beside the old one shows up.
    const QRegularExpression line(QStringLiteral("^") + QRegularExpression::escape(name) + QStringLiteral("="),
                                  QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    qsizetype count = 0;
    // Latin-1 turns each byte into one character, so a file of arbitrary bytes can be searched
    // too.
    for (auto it = line.globalMatch(QString::fromLatin1(file)); it.hasNext(); it.next())
        ++count;
    return count;
}

class StoreTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
    // folder.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // It must stay declared before path, whose initializer calls it. Its destructor removes the
    // folder with all that the test left in it.
    QTemporaryDir dir;
    // The folder does not exist yet: opening the store makes it.
    QString path = dir.filePath(QStringLiteral("Farolli/Mombaro.ini"));
};

TEST_F(StoreTest, missingFileGivesTheDefaultsAndOpeningMakesTheFolder)
{
    SettingsScoreStore store(path);
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("Farolli"))).isDir());
    EXPECT_EQ(store.readInteger("HiscoreA", 0), 0);
    EXPECT_EQ(store.readInteger("HiscoreB", kDefault), kDefault);
    EXPECT_FALSE(QFileInfo::exists(path)) << "reading writes nothing";
}

// Each parameter runs on a new fixture, so a value never meets the file of the one before.
class RoundTrip : public StoreTest, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(RoundTrip, writesDecimalTextAndReadsItBack)
{
    SettingsScoreStore store(path);
    store.writeInteger("HiscoreA", GetParam());

    EXPECT_EQ(store.readInteger("HiscoreA", kDefault), GetParam());
    // The line end is part of what is looked for: without it, a stored 10 would pass for an
    // expected 1.
    const QByteArray expectedLine = "HiscoreA=" + QByteArray::number(GetParam()) + "\n";
    EXPECT_TRUE(readBytes(path).contains(expectedLine)) << readBytes(path).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Values, RoundTrip, ::testing::Values(0, 1, 300, 999, -5, INT32_MAX, INT32_MIN));

struct TextCase {
    const char* label;
    std::string text;
    std::int32_t expected;
};

// It has to be in the namespace of TextCase for GoogleTest to find it. Failures then show the
// label instead of the raw bytes of the case.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.label; }

class StoredText : public StoreTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(StoredText, readsAsAnIntegerOrTheDefault)
{
    SettingsScoreStore store(path);
    // The text is planted after the store was opened, so the read has to go by the file as it is
    // now.
    plantText(path, "HiscoreA", GetParam().text);
    EXPECT_EQ(store.readInteger("HiscoreA", kDefault), GetParam().expected);

    // The same from the file alone, as the next run of the program sees it.
    SettingsScoreStore nextRun(dir.filePath(QStringLiteral("copy.ini")));
    QFile::copy(path, dir.filePath(QStringLiteral("copy.ini")));
    EXPECT_EQ(nextRun.readInteger("HiscoreA", kDefault), GetParam().expected);
}

using namespace std::string_literals;
// A text counts when it is an optional single minus and plain decimal digits, within 32 bits:
// "007" is 7, but 2147483648 is one too many and gives 77. A zero character ends the text, so
// "12\0abc" reads as 12, while one in front leaves nothing to read. The s suffix keeps such
// characters in the string, and "\0" stands apart from "12" because "\012" would be a single octal
// escape. The labels become test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Texts, StoredText,
    ::testing::Values(TextCase{"digits", "12", 12},
                      TextCase{"numberThenLetters", "12abc", kDefault},
                      TextCase{"negative", "-5", -5},
                      TextCase{"negativeZero", "-0", 0},
                      TextCase{"leadingZeros", "007", 7},
                      TextCase{"tooBig", "99999999999", kDefault},
                      TextCase{"empty", "", kDefault},
                      TextCase{"leadingSpace", " 7", kDefault},
                      TextCase{"trailingSpace", "7 ", kDefault},
                      TextCase{"plusSign", "+7", kDefault},
                      TextCase{"minusAlone", "-", kDefault},
                      TextCase{"doubleMinus", "--7", kDefault},
                      TextCase{"hexadecimal", "0x10", kDefault},
                      TextCase{"pascalHex", "$10", kDefault},
                      TextCase{"decimalPoint", "1.0", kDefault},
                      TextCase{"otherScriptDigits", "\xd9\xa1\xd9\xa2", kDefault},
                      TextCase{"largest", "2147483647", INT32_MAX},
                      TextCase{"smallest", "-2147483648", INT32_MIN},
                      TextCase{"oneAboveLargest", "2147483648", kDefault},
                      TextCase{"oneBelowSmallest", "-2147483649", kDefault},
                      TextCase{"numberThenZeroChar", "12\0abc"s, 12},
                      TextCase{"zeroCharFirst", "\0"s "12", kDefault}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.label); });

TEST_F(StoreTest, textsWrittenByHandInTheFileAreRead)
{
    writeBytes(path, "[General]\nHiscoreA=12abc\nHiscoreB=-5\n");
    SettingsScoreStore store(path);
    EXPECT_EQ(store.readInteger("HiscoreA", kDefault), kDefault);
    EXPECT_EQ(store.readInteger("HiscoreB", kDefault), -5);
}

TEST_F(StoreTest, nameInAnotherCaseIsReadAndReplacedByAWrite)
{
    writeBytes(path, "[General]\nhiscorea=42\nHiscoreB=7\n");
    SettingsScoreStore store(path);
    EXPECT_EQ(store.readInteger("HiscoreA", 0), 42);
    EXPECT_EQ(store.readInteger("HISCOREA", 0), 42);

    // This spelling is neither the stored one nor the one read above, so the write has to find the
    // line without regard to case.
    store.writeInteger("HiScoreA", 50);

    const QByteArray file = readBytes(path);
    EXPECT_EQ(storedLines(file, QStringLiteral("HiscoreA")), 1) << file.toStdString();
    EXPECT_TRUE(file.contains("hiscorea=50\n")) << "the stored spelling is kept: " << file.toStdString();
    EXPECT_EQ(store.readInteger("HiscoreA", 0), 50);
    EXPECT_EQ(store.readInteger("HiscoreB", 0), 7) << "other values stay";
}

TEST_F(StoreTest, duplicateNamesInAnotherCaseBecomeOneValue)
{
    writeBytes(path, "[General]\nhiscorea=7\nHiscoreA=5\n");
    SettingsScoreStore store(path);
    EXPECT_EQ(store.readInteger("HiscoreA", 0), 5) << "the exact spelling comes first";
    EXPECT_EQ(store.readInteger("hiscorea", 0), 7);

    // A third spelling, equal to neither line, must still replace both. Which of the two spellings
    // remains is left open; the reads below need only find 9 by either.
    store.writeInteger("HiScoreA", 9);

    const QByteArray file = readBytes(path);
    EXPECT_EQ(storedLines(file, QStringLiteral("HiscoreA")), 1) << file.toStdString();
    EXPECT_EQ(store.readInteger("hiscorea", 0), 9);
    EXPECT_EQ(store.readInteger("HiscoreA", 0), 9);
}

struct NonTextCase {
    const char* label;
    // These are the characters after the "=", so the backslashes in the cases are doubled to reach
    // the file as escapes for the INI reader, not as the bytes they stand for.
    QByteArray line; // as it stands in the file
};

void PrintTo(const NonTextCase& c, std::ostream* os) { *os << c.label; }

class NonTextValue : public StoreTest, public ::testing::WithParamInterface<NonTextCase> {};

TEST_P(NonTextValue, isAnErrorNamingTheValueAsAsked)
{
    // The stored name is in lower case while the read asks for HiscoreA, which shows that the
    // error repeats the asked spelling.
    writeBytes(path, "[General]\nhiscorea=" + GetParam().line + "\nHiscoreB=3\n");
    SettingsScoreStore store(path);
    EXPECT_EQ(errorOf([&] { store.readInteger("HiscoreA", 0); }), "Invalid data type for 'HiscoreA'");
    EXPECT_EQ(store.readInteger("HiscoreB", 0), 3) << "other values still read";
}

// In the INI format of QSettings, the "@" forms and an unquoted comma mark values that are not a
// single text. Even "@ByteArray(12)", whose content looks like a number, must be refused rather
// than read as 12 or replaced by the default.
INSTANTIATE_TEST_SUITE_P(
    Types, NonTextValue,
    ::testing::Values(NonTextCase{"bytes", "@ByteArray(12)"}, NonTextCase{"list", "1, 2"},
                      NonTextCase{"integerVariant", "@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)"},
                      NonTextCase{"invalid", "@Invalid()"}),
    [](const ::testing::TestParamInfo<NonTextCase>& info) { return std::string(info.param.label); });

TEST_F(StoreTest, storedNonTextValueIsAnError)
{
    SettingsScoreStore store(path);
    // Stored under another case, so the read must find it to fail, and the write below must
    // replace it instead of adding a second line.
    plantValue(path, "HISCOREB", QByteArray("\x01\x02\x03", 3));
    EXPECT_EQ(errorOf([&] { store.readInteger("HiscoreB", 0); }), "Invalid data type for 'HiscoreB'");

    // A write puts text in its place.
    store.writeInteger("HiscoreB", 4);
    EXPECT_EQ(store.readInteger("HiscoreB", 0), 4);
    EXPECT_EQ(storedLines(readBytes(path), QStringLiteral("HiscoreB")), 1);
}

TEST_F(StoreTest, emptyFileReadsAsEmptyAndTakesAWrite)
{
    writeBytes(path, "");
    SettingsScoreStore store(path);
    EXPECT_EQ(store.readInteger("HiscoreA", kDefault), kDefault);
    store.writeInteger("HiscoreA", 8);
    // A new store has nothing in memory from the write, so the 8 must come from the file.
    EXPECT_EQ(SettingsScoreStore(path).readInteger("HiscoreA", 0), 8);
}

// An unclosed "[" makes QSettings call the file damaged; the rest is noise
// with a few "=" and line ends in it.
QByteArray garbage()
{
    QByteArray bytes = "[\x01\x02\n";
    // The seed is fixed so that every run tests the same bytes.
    std::uint32_t seed = 12345;
    for (int i = 0; i < 600; ++i) {
        // Unsigned arithmetic wraps at 32 bits, as this generator needs. The top byte is taken
        // because the low bits of such a generator repeat after a few steps. The first step gives
        // 3554416254, whose top byte is 211.
        seed = seed * 1103515245u + 12345u;
        bytes.append(static_cast<char>(seed >> 24));
    }
    return bytes;
}

TEST_F(StoreTest, binaryGarbageReadsAsDefaultsAndTakesAWrite)
{
    writeBytes(path, garbage());

    SettingsScoreStore store(path);
    EXPECT_EQ(store.readInteger("HiscoreA", kDefault), kDefault);
    // A damaged file must not cost the player the new score: the write succeeds, and the value can
    // be found again afterwards.
    EXPECT_NO_THROW(store.writeInteger("HiscoreA", 31));
    EXPECT_EQ(store.readInteger("HiscoreA", 0), 31);
    EXPECT_EQ(storedLines(readBytes(path), QStringLiteral("HiscoreA")), 1);
}

TEST_F(StoreTest, newFileAlwaysLooksNewerThanTheOneItReplaces)
{
    // QSettings reads a file again only when its size or time changed. Even
    // a file dated ahead of the clock (copied from another machine, say) is
    // followed by a newer one.
    SettingsScoreStore store(path);
    store.writeInteger("HiscoreA", 10);
    const QDateTime ahead = QDateTime::currentDateTimeUtc().addSecs(3600);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The block closes the file before the store looks at it again.
        ASSERT_TRUE(file.setFileTime(ahead, QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(store.readInteger("HiscoreA", 0), 10);

    // The text for 20 is as long as the one for 10, so the size does not change. With the clock's
    // own time the new file would look an hour older than the one it replaces.
    store.writeInteger("HiscoreA", 20);

    EXPECT_GT(QFileInfo(path).lastModified(), ahead);
    EXPECT_EQ(store.readInteger("HiscoreA", 0), 20);
}

TEST_F(StoreTest, writeIsSeenAtOnceByAnotherStoreOnTheSameFile)
{
    SettingsScoreStore writer(path);
    SettingsScoreStore reader(path);
    // The reader looks while there is no file, so the next read must notice that one has appeared.
    EXPECT_EQ(reader.readInteger("HiscoreA", 0), 0);

    writer.writeInteger("HiscoreA", 12);
    EXPECT_EQ(reader.readInteger("HiscoreA", 0), 12);
    EXPECT_TRUE(readBytes(path).contains("HiscoreA=12\n")) << "the file holds it, not only memory";

    writer.writeInteger("HiscoreA", 13); // same size, same millisecond
    // A reader that took equal size and time for an unchanged file would still give 12 here.
    EXPECT_EQ(reader.readInteger("HiscoreA", 0), 13);
    EXPECT_EQ(SettingsScoreStore(path).readInteger("HiscoreA", 0), 13);
}

TEST_F(StoreTest, folderThatCannotBeMadeFailsToCreateTheKey)
{
    // A plain file in the folder's place makes creating the folder fail whatever rights the user
    // has, which a folder without write permission would not do for an administrator.
    writeBytes(dir.filePath(QStringLiteral("blocker")), "a file where the folder should be");
    SettingsScoreStore store(dir.filePath(QStringLiteral("blocker/Farolli/Mombaro.ini")));
    EXPECT_EQ(store.readInteger("HiscoreA", kDefault), kDefault) << "opening reports nothing";
    // The failure comes out only with the write, and the space at the end belongs to the message.
    EXPECT_EQ(errorOf([&] { store.writeInteger("HiscoreA", 1); }), "Failed to create key ");
}

#ifndef Q_OS_WIN
TEST(DefaultStoreTest, livesInTheUsersSettingsFileForFarolliMombaro)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    // The user's settings folder, as QSettings would take it from the
    // system, pointed here for the test (and back afterwards).
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    // The path set above holds for the whole process, so it is put back by a destructor, which
    // also runs when a fatal check leaves the test early. Being declared after config, it runs
    // before the temporary folder is removed.
    struct RestorePath {
        ~RestorePath()
        {
            QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                               QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        }
    } restore;

    SettingsScoreStore store;
    const QString expected = config.filePath(QStringLiteral("Farolli/Mombaro.conf"));
    EXPECT_EQ(store.location(), expected);
    EXPECT_TRUE(QFileInfo(config.filePath(QStringLiteral("Farolli"))).isDir()) << "opening makes the folder";

    store.writeInteger("HiScoreA", 21);
    // Comparing the whole file shows that a new one gets the section header and keeps the spelling
    // given to the write, which the read below then finds under another case.
    EXPECT_EQ(readBytes(expected), QByteArray("[General]\nHiScoreA=21\n"));
    EXPECT_EQ(store.readInteger("HiscoreA", 0), 21);
}
#endif

} // namespace
} // namespace mombaro::testing
