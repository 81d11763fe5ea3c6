// The files of saved games: what is written reads back, and a file of
// another version, a damaged one or something that is no file is refused
// with one sentence, leaving everything as it was.
#include "app/saved_games.h"
#include "file_text.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace mombaro {
namespace {

using testing::fileText;
using testing::TempDir;
using testing::writeText;

QString q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// `games` takes its folder from `dir`, so `dir` has to stay declared before it. That folder does
// not exist at first: a test that puts a file there itself makes the folder beforehand.
struct SavedGamesTest : ::testing::Test {
    TempDir dir;
    SavedGames games{q(dir.path() / "Farolli/Mombaro"), QStringLiteral("1.03")};
    // The length is given because the bytes contain zeros: without it the string would end before
    // the first one, after 9 characters, and a reader that stops at a zero byte would go
    // unnoticed.
    const std::string state = std::string("MOMBSNAP\x01\0\0\0 and the rest\n\xff", 26);
};

TEST_F(SavedGamesTest, aSavedStateReadsBackByteForByteFromItsOwnFile)
{
    EXPECT_EQ(games.slotFile(2), q(dir.path() / "Farolli/Mombaro/slot2.state"));
    EXPECT_EQ(games.lastExitFile(), q(dir.path() / "Farolli/Mombaro/last-exit.state"));
    ASSERT_EQ(games.write(games.slotFile(2), state, QStringLiteral("slot 2")), std::nullopt) << "the folder is made";
    const SavedGames::Reading reading = games.read(games.slotFile(2), QStringLiteral("slot 2"));
    ASSERT_TRUE(reading.state) << reading.problem.toStdString();
    EXPECT_EQ(*reading.state, state);
    // rfind() with position 0 matches only at the very start, so the two header lines have to open
    // the file.
    EXPECT_EQ(fileText(dir.path() / "Farolli/Mombaro/slot2.state").rfind("Mombaro Simulator saved game\nversion 1.03\n", 0),
              0u);
    // Slot 1 was never written. An absent file gives no state but sets `missing`, which lets a
    // caller tell an empty slot from a file that is refused.
    EXPECT_FALSE(games.read(games.slotFile(1), QStringLiteral("slot 1")).state);
    EXPECT_TRUE(games.read(games.slotFile(1), QStringLiteral("slot 1")).missing);
}

TEST_F(SavedGamesTest, whatCannotBeRestoredIsSaidInOneSentence)
{
    const auto file = dir.path() / "Farolli/Mombaro/slot3.state";
    struct Case {
        const char* name;
        std::function<void()> make;
        QString said; // the whole sentence, or its start when it names the file
        bool start;
    };
    const QString lead = QStringLiteral("The game in slot 3 (") + q(file) + QStringLiteral(") cannot be restored: ");
    const Case cases[] = {
        {"anotherVersion",
         [&] { writeText(file, "Mombaro Simulator saved game\nversion 1.02\n" + state); },
         QStringLiteral("The game in slot 3 was saved by version 1.02 of Mombaro Simulator, and this version (1.03) "
                        "cannot restore it. Nothing was changed."),
         false},
        {"noHeader", [&] { writeText(file, state); },
         lead + QStringLiteral("the file is not a saved game, or it is damaged. Nothing was changed."), false},
        {"empty", [&] { writeText(file, ""); },
         lead + QStringLiteral("the file is not a saved game, or it is damaged. Nothing was changed."), false},
        {"farTooLarge",
         [&] {
             // The header is the right one, so it cannot be the reason for the refusal;
             // resize_file() fills the rest up to 5 MiB with zero bytes.
             writeText(file, "Mombaro Simulator saved game\nversion 1.03\n");
             std::filesystem::resize_file(file, 5 * 1024 * 1024);
         },
         lead + QStringLiteral("the file is far too large for a saved game. Nothing was changed."), false},
        {"aFolder", [&] { std::filesystem::create_directories(file); },
         lead + QStringLiteral("it is not a regular file. Nothing was changed."), false},
        {"aNamedPipe", [&] { ::mkfifo(file.c_str(), 0600); },
         lead + QStringLiteral("it is not a regular file. Nothing was changed."), false},
    };
    for (const Case& c : cases) {
        // The cases put a file, a folder or a pipe at the same path, so each starts from an empty
        // place: mkfifo(), for one, fails where the folder of the case before still stands.
        std::filesystem::remove_all(dir.path() / "Farolli");
        std::filesystem::create_directories(file.parent_path());
        c.make();
        // Opening a named pipe to read normally waits for a writer, and here none comes. read()
        // has to recognise the pipe without such an open, or the last case would hang.
        const SavedGames::Reading reading = games.read(games.slotFile(3), QStringLiteral("slot 3"));
        EXPECT_FALSE(reading.state) << c.name;
        EXPECT_FALSE(reading.missing) << c.name;
        EXPECT_EQ(reading.problem, c.said) << c.name;
        EXPECT_FALSE(reading.problem.contains(QLatin1Char('\n'))) << c.name;
    }
}

TEST_F(SavedGamesTest, aSaveThatFailsSaysWhyAndLeavesTheSlotAsItWas)
{
    ASSERT_EQ(games.write(games.slotFile(1), state, QStringLiteral("slot 1")), std::nullopt);
    // A file where the folder of another set of slots should be.
    writeText(dir.path() / "blocked", "x");
    // `blocked` is a plain file, so no folder can be made beneath it and the write has to fail.
    // Success is nullopt; a failure returns its sentence.
    SavedGames blocked(q(dir.path() / "blocked/Mombaro"), QStringLiteral("1.03"));
    const auto problem = blocked.write(blocked.slotFile(1), state, QStringLiteral("slot 1"));
    ASSERT_TRUE(problem);
    EXPECT_TRUE(problem->startsWith(QStringLiteral("The game cannot be saved to slot 1 (")));
    // A slot that is a folder cannot be replaced; the old one stays whole.
    std::filesystem::create_directories(dir.path() / "Farolli/Mombaro/slot2.state");
    EXPECT_TRUE(games.write(games.slotFile(2), state, QStringLiteral("slot 2")));
    EXPECT_EQ(*games.read(games.slotFile(1), QStringLiteral("slot 1")).state, state);
}

TEST(SavedGamesRefusal, theConsolesReasonBecomesOneSentence)
{
    // The reason brings its own full stop, which is not doubled. Unlike `lead` above, the sentence
    // names no file: refused() is given only the slot's name and the reason.
    EXPECT_EQ(SavedGames::refused(QStringLiteral("slot 1"), QStringLiteral("the check sum does not match.")),
              QStringLiteral("The game in slot 1 cannot be restored: the check sum does not match. Nothing was changed."));
}

} // namespace
} // namespace mombaro
