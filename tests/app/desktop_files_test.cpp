// Files the program finds through its current directory: the sound folder
// and what the menu hands to the desktop.
#include "app/shell_open.h"
#include "app/sound_folder.h"
#include "sound/sound_channels.h"
#include "sound/sound_files.h"
#include "temp_dir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace mombaro {
namespace {

using testing::WorkIn;

// Makes an empty file and the folders above it. ASSERT_TRUE returns from this function alone, so
// after a failed open the calling test goes on, with the failure recorded.
void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// Stands behind the folder check and notes each name that gets through, so an empty list proves
// that the check held everything back.
class OpenedFiles final : public SoundBackend {
public:
    std::vector<std::string> opened;
    void open(Channel, std::string_view fileName) override { opened.emplace_back(fileName); }
    void play(Channel) override {}
    void stop(Channel) override {}
    void rewind(Channel) override {}
};

// Loads the seven channels as start-up does; gives what the player is told.
std::vector<std::string> loadSevenChannels(SoundBackend& backend)
{
    std::vector<std::string> told;
    SoundChannels channels(backend, [&](const std::string& text) { told.push_back(text); });
    for (int c = 0; c < kChannelCount; ++c)
        channels.load(static_cast<Channel>(c), std::string(kStartupSoundFiles[static_cast<std::size_t>(c)]));
    // Playing a channel left unopened tells nothing more.
    channels.Play(Channel::Music1);
    return told;
}

// Seven loads, one message: the check has to speak once and stay quiet for the other six, and hand
// none of the files on.
TEST(SoundFolder, aMissingOrUnusableFolderIsToldOnceByItsAbsolutePath)
{
    enum class Make { Nothing, FileNamedSound };
    const std::pair<Make, const char*> cases[] = {
        {Make::Nothing, "No sound folder at "},
        {Make::FileNamedSound, " is not a folder"},
    };
    for (const auto& [make, words] : cases) {
        QTemporaryDir dir;
        if (make == Make::FileNamedSound)
            touch(dir.filePath(QStringLiteral("SOUND")));
        // here is declared after dir, so it is destroyed first, before the temporary folder is
        // deleted.
        WorkIn here(dir.path().toStdString());
        OpenedFiles inner;
        SoundFolderCheck check(inner);
        const std::vector<std::string> told = loadSevenChannels(check);
        ASSERT_EQ(told.size(), 1u) << words;
        EXPECT_NE(told[0].find(words), std::string::npos) << told[0];
        const QString folder = QDir(dir.path()).absoluteFilePath(QStringLiteral("SOUND"));
        EXPECT_NE(told[0].find(folder.toStdString()), std::string::npos) << told[0];
        EXPECT_TRUE(inner.opened.empty());
    }
}

TEST(SoundFolder, aFolderThatIsThereLetsEveryFileThrough)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("SOUND"));
    WorkIn here(dir.path().toStdString());
    OpenedFiles inner;
    SoundFolderCheck check(inner);
    EXPECT_TRUE(loadSevenChannels(check).empty());
    // Names, spelling and order all count: the files arrive as listed in kStartupSoundFiles,
    // channel by channel.
    EXPECT_EQ(inner.opened, std::vector<std::string>(std::begin(kStartupSoundFiles), std::end(kStartupSoundFiles)));
}

TEST(SoundFolder, theFolderIsLookedForWhereTheProgramIsNow)
{
    QTemporaryDir with;
    QTemporaryDir without;
    QDir(with.path()).mkdir(QStringLiteral("SOUND"));
    {
        // The inner scope ends this WorkIn before the next one starts. The same file name then has
        // to give the opposite answer, which an answer remembered from the first call would not.
        WorkIn here(with.path().toStdString());
        EXPECT_TRUE(soundFolderProblem(".\\SOUND\\START.WAV").isEmpty());
    }
    WorkIn here(without.path().toStdString());
    EXPECT_FALSE(soundFolderProblem(".\\SOUND\\START.WAV").isEmpty());
    EXPECT_TRUE(soundFolderProblem("START.WAV").isEmpty()); // no folder named
}

TEST(ShellOpen, eachMenuTargetResolvesInTheCurrentDirectory)
{
    QTemporaryDir dir;
    touch(dir.filePath(QStringLiteral("readme.txt")));
    touch(dir.filePath(QStringLiteral("manual/index.html")));
    QDir(dir.path()).mkdir(QStringLiteral("whatsnew.txt")); // a folder, not a file
    WorkIn here(dir.path().toStdString());
    // Symbolic links in the temporary path are resolved here and in the result below, so that two
    // spellings of one file compare equal.
    const QString root = QDir(dir.path()).canonicalPath();
    const std::pair<const char*, QString> cases[] = {
        {".\\readme.txt", root + QStringLiteral("/readme.txt")},
        {".\\Manual.EXE", root + QStringLiteral("/manual/index.html")},
        {".\\manual.exe", root + QStringLiteral("/manual/index.html")},
        {".\\whatsnew.txt", QString()},
        {".\\missing.txt", QString()},
    };
    for (const auto& [target, expected] : cases) {
        const QString got = QString::fromStdString(shellOpenTarget(QString::fromLatin1(target)).native());
        // An empty result is kept as it is and compared with the null QString of the last two
        // rows; QString's == treats empty and null as equal.
        EXPECT_EQ(got.isEmpty() ? got : QFileInfo(got).canonicalFilePath(), expected) << target;
    }
}

TEST(ShellOpen, aMissingManualIsSilent)
{
    QTemporaryDir dir;
    // The file named in the target is there, yet the target stands for manual/index.html, which is
    // not, so the result is empty.
    touch(dir.filePath(QStringLiteral("Manual.EXE"))); // not the manual here
    WorkIn here(dir.path().toStdString());
    EXPECT_TRUE(shellOpenTarget(QStringLiteral(".\\Manual.EXE")).empty());
}

// A portable copy in a folder whose name is not UTF-8 (bytes of another
// encoding): its sounds and its menu's files are found all the same.
TEST(NativePaths, aFolderNamedInBytesThatAreNotTextIsFoundAllTheSame)
{
    const testing::TempDir dir;
    // In UTF-8 the byte e9 has to be followed by continuation bytes and '-' is not one, while ff
    // and fe occur nowhere, so this name cannot be decoded as text.
    const std::filesystem::path odd = dir.path() / std::string("caf\xe9-\xff\xfe");
    std::filesystem::create_directories(odd / "SOUND");
    std::filesystem::create_directories(odd / "manual");
    for (const char* file : {"readme.txt", "manual/index.html"})
        std::ofstream(odd / file) << "text\n";
    WorkIn here(odd.string());
    EXPECT_TRUE(soundFolderProblem(".\\SOUND\\START.WAV").isEmpty())
        << soundFolderProblem(".\\SOUND\\START.WAV").toStdString();
    for (const auto& [target, file] : {std::pair{".\\readme.txt", "readme.txt"},
                                       std::pair{".\\Manual.EXE", "manual/index.html"}}) {
        const std::filesystem::path got = shellOpenTarget(QString::fromLatin1(target));
        // equivalent asks the file system whether both paths reach the same file, so the odd bytes
        // need no conversion for the comparison.
        EXPECT_TRUE(std::filesystem::equivalent(got, odd / file)) << target << " gave " << got;
        // Qt's text cannot hold it: the desktop's opener gets its own bytes.
        EXPECT_FALSE(isTextPath(got)) << got;
    }
    // The counterpart: c3 a9 is valid UTF-8, so this path counts as text. Nothing creates it, so
    // the answer cannot depend on the file being there.
    EXPECT_TRUE(isTextPath(dir.path() / "caf\xc3\xa9" / "readme.txt"));
    // A missing folder is named in the message, readably.
    std::filesystem::remove_all(odd / "SOUND");
    EXPECT_TRUE(soundFolderProblem(".\\SOUND\\START.WAV").startsWith(QStringLiteral("No sound folder at ")));
}

} // namespace
} // namespace mombaro
