// A best score, once the store says it is written, is what the next start
// reads: whatever the file held before, whoever else writes the same file, and
// whatever a killed writer left behind.

#include "store/settings_score_store.h"

#include "file_bytes.h"
#include "plant.h"

#include "damaged_files.h"
#include "platform/error.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace mombaro::testing {
namespace {

using namespace std::chrono_literals;

void setAge(const QString& path, std::chrono::seconds age)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-age.count()),
                                 QFileDevice::FileModificationTime));
}

// Every value QSettings reads from the file but the best score of Game A,
// as text, for comparing before and after a write of that score.
std::map<QString, QString> otherValues(const QString& path)
{
    QSettings settings(path, QSettings::IniFormat);
    std::map<QString, QString> values;
    for (const QString& key : settings.allKeys()) {
        // A name listed in a damaged group that reads as another name (or as
        // none) is no value of its own.
        if (key.compare(QStringLiteral("HiscoreA"), Qt::CaseInsensitive) == 0 || !settings.contains(key))
            continue;
        const QVariant value = settings.value(key);
        values[key] = QString::fromLatin1(value.metaType().name()) + u':' + value.toString();
    }
    return values;
}

// What the next start of the program reads for Game A: a store opened anew.
std::int32_t nextStartReads(const QString& path)
{
    try {
        return SettingsScoreStore(path).readInteger("HiscoreA", -1);
    } catch (const ConsoleError&) {
        return -2;
    }
}

class SafeWrite : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // A store that waits for no other writer: a write that would have to
    // wait for a lock fails at once instead of passing slowly.
    SettingsScoreStore impatientStore() const { return SettingsScoreStore(path, 0ms); }

    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Mombaro.conf"));
};

// Files that QSettings and a text edit of the file read differently: the
// write must still land where QSettings reads it, and keep every other value
// QSettings read from the file.
void expectTheWriteIsProven(const QString& path, const std::string& label, const QByteArray& bytes)
{
    writeBytes(path, bytes);
    const std::int32_t stored = nextStartReads(path);
    const std::map<QString, QString> others = otherValues(path);
    const std::int32_t kept = std::max(stored, 500);

    SettingsScoreStore store(path);
    std::int32_t now = 0;
    ASSERT_EQ(errorOf([&] { now = store.writeInteger("HiScoreA", 500); }), "(no error)") << label;
    EXPECT_EQ(now, kept) << label;
    EXPECT_EQ(nextStartReads(path), kept) << label << "\n" << readBytes(path).toStdString();
    EXPECT_EQ(otherValues(path), others) << label << "\n" << readBytes(path).toStdString();
}

TEST_F(SafeWrite, landsWhereTheNextStartReadsItInFilesReadMoreThanOneWay)
{
    for (const DamagedFile& file : damagedFiles())
        expectTheWriteIsProven(path, file.label, file.bytes);
}

TEST_F(SafeWrite, landsWhereTheNextStartReadsItInRandomlyDamagedFiles)
{
    for (std::uint32_t seed = 1; seed <= 400; ++seed)
        expectTheWriteIsProven(path, "seed " + std::to_string(seed), damagedGoodFile(seed));
}

TEST_F(SafeWrite, aFileThatReadsBackRightKeepsItsTextAndComments)
{
    writeBytes(path, goodFile());
    SettingsScoreStore store(path);
    store.writeInteger("HiScoreA", 500);
    QByteArray expected = goodFile();
    expected.replace("HiscoreA=120", "HiscoreA=500");
    EXPECT_EQ(readBytes(path).toStdString(), expected.toStdString());
}

TEST_F(SafeWrite, aHigherBestScoreOnDiskIsNeverLowered)
{
    // Two copies of the program on the same file: both read 0 at start-up.
    SettingsScoreStore first(path);
    SettingsScoreStore second(path);
    ASSERT_EQ(first.readInteger("HiscoreA", 0), 0);
    ASSERT_EQ(second.readInteger("HiscoreA", 0), 0);

    EXPECT_EQ(first.writeInteger("HiScoreA", 358), 358);
    EXPECT_EQ(second.writeInteger("HiScoreA", 334), 358) << "the higher score stays and is given back";
    EXPECT_EQ(nextStartReads(path), 358);
    EXPECT_EQ(second.writeInteger("HiScoreA", 358), 358) << "an equal score changes nothing";
    EXPECT_EQ(second.writeInteger("HiScoreA", 400), 400);
    EXPECT_EQ(nextStartReads(path), 400);
}

TEST_F(SafeWrite, aStoredValueThatIsNoNumberIsReplaced)
{
    for (const QByteArray& line : {QByteArray("hiscorea=12abc"), QByteArray("hiscorea=@ByteArray(999)"),
                                   QByteArray("hiscorea=")}) {
        writeBytes(path, "[General]\n" + line + "\nHiscoreB=45\n");
        SettingsScoreStore store(path);
        EXPECT_EQ(store.writeInteger("HiScoreA", 5), 5) << line.toStdString();
        EXPECT_EQ(nextStartReads(path), 5) << line.toStdString();
    }
}

// Two programs at once, as separate processes: each writes its own score many
// times, racing the other. The file ends with the higher score every time.
TEST_F(SafeWrite, twoProgramsAtOnceNeverLowerTheBestScore)
{
    for (int round = 0; round < 5; ++round) {
        QFile::remove(path);
        pid_t children[2] = {};
        const std::int32_t scores[2] = {358, 334};
        for (int c = 0; c < 2; ++c) {
            children[c] = ::fork();
            ASSERT_GE(children[c], 0);
            if (children[c] == 0) {
                int failures = 0;
                try {
                    SettingsScoreStore store(path);
                    for (int i = 0; i < 10; ++i) {
                        if (store.writeInteger("HiScoreA", scores[c]) < scores[c])
                            ++failures;
                    }
                } catch (const ConsoleError&) {
                    ++failures;
                }
                ::_exit(failures == 0 ? 0 : 1);
            }
        }
        for (pid_t child : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
        EXPECT_EQ(nextStartReads(path), 358) << "round " << round;
    }
}

struct LeftLock {
    const char* label;
    QByteArray contents;
};

void PrintTo(const LeftLock& l, std::ostream* os) { *os << l.label; }

class AbandonedLock : public SafeWrite, public ::testing::WithParamInterface<LeftLock> {};

// A process that has ended: its id names no running process.
qint64 endedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST_P(AbandonedLock, isTakenAwayAtOnce)
{
    writeBytes(path, "[General]\nHiscoreA=120\n");
    QByteArray contents = GetParam().contents;
    contents.replace("<ended>", QByteArray::number(endedProcess()));
    contents.replace("<host>", QSysInfo::machineHostName().toUtf8());
    writeBytes(path + QStringLiteral(".lock"), contents);
    // Left a while ago by a program killed while it made the lock.
    setAge(path + QStringLiteral(".lock"), 10s);

    SettingsScoreStore store = impatientStore();
    EXPECT_EQ(errorOf([&] { store.writeInteger("HiScoreA", 500); }), "(no error)");
    EXPECT_EQ(nextStartReads(path), 500);
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".lock"))) << "the write let go of its lock";
}

INSTANTIATE_TEST_SUITE_P(Locks, AbandonedLock,
                         ::testing::Values(LeftLock{"empty", ""}, LeftLock{"damaged", "\x01\x02 not a lock"},
                                           LeftLock{"cutOff", "12"},
                                           LeftLock{"endedProcess", "<ended>\nmombaro\n<host>\n"}),
                         [](const ::testing::TestParamInfo<LeftLock>& info) { return std::string(info.param.label); });

TEST_F(SafeWrite, aLockHeldByARunningWriterIsRespected)
{
    writeBytes(path, "[General]\nHiscoreA=120\n");
    const QByteArray before = readBytes(path);
    QLockFile other(path + QStringLiteral(".lock"));
    ASSERT_TRUE(other.tryLock(0));

    SettingsScoreStore store = impatientStore();
    EXPECT_EQ(errorOf([&] { store.writeInteger("HiScoreA", 500); }), "Failed to set data for 'HiScoreA'");
    EXPECT_EQ(readBytes(path), before);
    EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral(".lock")));

    other.unlock();
    EXPECT_EQ(store.writeInteger("HiScoreA", 500), 500);
}

TEST_F(SafeWrite, copiesLeftByKilledWritesAreRemovedAndNothingElse)
{
    writeBytes(path, "[General]\nHiscoreA=120\n");
    const QStringList leftovers = {QStringLiteral("Mombaro.conf.dKqWzB"), QStringLiteral("Mombaro.conf.ABCdef")};
    const QStringList others = {
        QStringLiteral("Mombaro.conf.backup"),  // the user's, all of one case
        QStringLiteral("Mombaro.conf.BACKUP"),  //
        QStringLiteral("Mombaro.conf.dKqWzBx"), // seven letters
        QStringLiteral("Mombaro.conf.dKq1zB"),  // a digit
        QStringLiteral("Mombaro.conf.lock.rmlock"),
        QStringLiteral("Other.conf.dKqWzB"),
        QStringLiteral("xMombaro.conf.dKqWzB"),
    };
    for (const QString& name : leftovers + others) {
        writeBytes(dir.filePath(name), "[General]\nHiscoreA=1\n");
        setAge(dir.filePath(name), 60s);
    }

    SettingsScoreStore store(path);
    store.writeInteger("HiScoreA", 500);

    for (const QString& name : leftovers)
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(name))) << name.toStdString();
    for (const QString& name : others)
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(name))) << name.toStdString();
    EXPECT_EQ(nextStartReads(path), 500);
}

} // namespace
} // namespace mombaro::testing
