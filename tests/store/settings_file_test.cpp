// The settings file's writer against what can lie at its place and beside
// it: things that are not files, files too large, locks left or held by a
// writer that does not go on, other programs writing at the same time, and
// copies left by a killed write. The best scores' store shows what each
// costs the player: nothing stored is ever lost or damaged.

#include "store/settings_file.h"
#include "store/settings_score_store.h"

#include "error_of.h"
#include "temp_dir.h"
#include "text_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace mombaro::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The system's checks, but the waits are counted and take no time.
class CountedWaits : public FileChecks {
public:
    void pause(std::chrono::milliseconds time) const override
    {
        waited += time;
        ++pauses;
        if (onPause)
            onPause(pauses);
    }
    mutable std::chrono::milliseconds waited{0};
    mutable int pauses = 0;
    std::function<void(int)> onPause;
};

// The system's checks, but one file (a plain one in the test's folder) looks
// like a character device, as /dev/null or /dev/zero do.
class DeviceAt final : public CountedWaits {
public:
    explicit DeviceAt(const fs::path& standIn)
    {
        struct ::stat info {};
        EXPECT_EQ(::stat(standIn.c_str(), &info), 0);
        device_ = info.st_dev;
        inode_ = info.st_ino;
    }
    int stat(const std::string& path, struct ::stat& info) const override
    {
        return disguise(FileChecks::stat(path, info), info);
    }
    int lstat(const std::string& path, struct ::stat& info) const override
    {
        return disguise(FileChecks::lstat(path, info), info);
    }
    int fstat(int fd, struct ::stat& info) const override { return disguise(FileChecks::fstat(fd, info), info); }

private:
    int disguise(int result, struct ::stat& info) const
    {
        if (result == 0 && info.st_dev == device_ && info.st_ino == inode_)
            info.st_mode = S_IFCHR | 0666;
        return result;
    }
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

// What is at a place, to see that nothing replaced it.
struct Identity {
    bool exists = false;
    mode_t mode = 0;
    ino_t inode = 0;
    std::string bytes;
    bool operator==(const Identity&) const = default;
};

Identity identityOf(const fs::path& path)
{
    struct ::stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return {};
    return {true, info.st_mode, info.st_ino, S_ISREG(info.st_mode) ? fileText(path) : std::string()};
}

std::set<std::string> namesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

void makeSocket(const fs::path& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

class SettingsFileTest : public ::testing::Test {
protected:
    TempDir dir;
    fs::path path = dir.path() / "Mombaro.conf";
};

struct Hostile {
    const char* label;
    std::function<void(const fs::path&)> make;
    const char* why;
};

// Nothing at the file's place that is not a regular file is opened in a way
// that could block, read, written or replaced: the best scores read as 0, a
// game over stores nothing and says nothing more, and problem() says why once.
TEST_F(SettingsFileTest, onlyARegularFileIsUsed)
{
    const Hostile cases[] = {
        {"namedPipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "it is a named pipe, not a regular file"},
        {"folder", [](const fs::path& p) { fs::create_directory(p); }, "it is a folder, not a regular file"},
        {"socket", [](const fs::path& p) { makeSocket(p); }, "it is a socket, not a regular file"},
        {"linkToNothing", [](const fs::path& p) { fs::create_symlink(p.parent_path() / "gone", p); },
         "it is a symbolic link to nothing"},
        {"linkToANamedPipe",
         [](const fs::path& p) {
             ASSERT_EQ(::mkfifo((p.parent_path() / "pipe").c_str(), 0600), 0);
             fs::create_symlink(p.parent_path() / "pipe", p);
         },
         "it is a named pipe, not a regular file"},
        {"tooLarge",
         [](const fs::path& p) { writeText(p, "[General]\nHiscoreA=5\n" + std::string(SettingsFile::kMaxSize, ';')); },
         "it is larger than 1024 KiB"},
    };
    for (const Hostile& c : cases) {
        TempDir here;
        const fs::path file = here.path() / "Mombaro.conf";
        c.make(file);
        const Identity before = identityOf(file);
        const std::set<std::string> names = namesIn(here.path());

        SettingsScoreStore store(file.string());
        EXPECT_EQ(store.problem(), file.string() + ": " + c.why + "; nothing is read from it or saved in it") << c.label;
        EXPECT_EQ(store.readInteger("HiscoreA", 0), 0) << c.label;
        std::int32_t holds = 0;
        EXPECT_EQ(errorOf([&] { holds = store.writeInteger("HiScoreA", 12); }), "(no error)") << c.label;
        EXPECT_EQ(holds, 12) << c.label;

        EXPECT_EQ(identityOf(file), before) << c.label;
        EXPECT_EQ(namesIn(here.path()), names) << c.label << ": nothing left beside it";
    }
}

TEST_F(SettingsFileTest, aDeviceIsNeverReadNorReplaced)
{
    // A plain file stands in for the device, holding a score no read may find.
    writeText(path, "[General]\nHiscoreA=500\n");
    const Identity before = identityOf(path);
    const DeviceAt device(path);
    SettingsScoreStore store(path.string(), {.lockWait = 0ms, .checks = &device});

    EXPECT_EQ(store.problem(), path.string() + ": it is a character device, not a regular file; nothing is read from it or saved in it");
    EXPECT_EQ(store.readInteger("HiscoreA", 0), 0);
    EXPECT_EQ(store.writeInteger("HiScoreA", 600), 600);
    EXPECT_EQ(identityOf(path), before) << "the device is still there, untouched";
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"Mombaro.conf"});
}

TEST_F(SettingsFileTest, aFileUpToTheLimitIsReadAndNeverWrittenPastIt)
{
    const std::string head = "[General]\nHiscoreA=5\n";
    writeText(path, head + std::string(SettingsFile::kMaxSize - head.size(), ';'));
    SettingsScoreStore store(path.string());
    EXPECT_EQ(store.problem(), std::nullopt);
    EXPECT_EQ(store.readInteger("HiscoreA", 0), 5);
    EXPECT_EQ(store.writeInteger("HiScoreA", 6), 6);
    EXPECT_EQ(SettingsScoreStore(path.string()).readInteger("HiscoreA", 0), 6);
    // A file the next start would refuse is never written.
    const std::string before = fileText(path);
    EXPECT_EQ(errorOf([&] { store.writeInteger("HiScoreA", 10); }), "Failed to set data for 'HiScoreA'");
    EXPECT_EQ(fileText(path), before);
}

struct LockCase {
    const char* label;
    std::function<void(const fs::path&)> make;
};

// A lock that nobody can hold costs nothing: the write goes ahead at once.
TEST_F(SettingsFileTest, aLockThatIsNoFileIsGoneAroundAtOnce)
{
    const LockCase cases[] = {
        {"folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"namedPipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"linkToAFile",
         [](const fs::path& p) {
             writeText(p.parent_path() / "elsewhere", "mine\n");
             fs::create_symlink(p.parent_path() / "elsewhere", p);
         }},
    };
    for (const LockCase& c : cases) {
        TempDir here;
        const fs::path file = here.path() / "Mombaro.conf";
        const fs::path lock = here.path() / "Mombaro.conf.lock";
        writeText(file, "[General]\nHiscoreA=120\n");
        c.make(lock);
        const Identity before = identityOf(lock);
        const CountedWaits checks;
        SettingsScoreStore store(file.string(), {.lockWait = 5000ms, .checks = &checks});

        EXPECT_NE(store.problem().value_or("").find(lock.string() + ": it is"), std::string::npos) << c.label;
        EXPECT_EQ(store.writeInteger("HiScoreA", 500), 500) << c.label;
        EXPECT_EQ(checks.pauses, 0) << c.label;
        EXPECT_EQ(SettingsScoreStore(file.string()).readInteger("HiscoreA", 0), 500) << c.label;
        EXPECT_EQ(identityOf(lock), before) << c.label;
    }
}

// A writer in another process holding the lock: a child that takes it as
// this program does and then waits to be told to let go, or stops.
class LockHolder {
public:
    explicit LockHolder(const fs::path& lock, bool stop)
    {
        int go[2];
        int ready[2];
        EXPECT_EQ(::pipe(go), 0);
        EXPECT_EQ(::pipe(ready), 0);
        child_ = ::fork();
        if (child_ == 0) {
            const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT, 0644);
            struct ::flock l {};
            l.l_type = F_WRLCK;
            l.l_whence = SEEK_SET;
            const char taken = ::fcntl(fd, F_SETLK, &l) == 0 ? 'y' : 'n';
            (void)!::write(ready[1], &taken, 1);
            if (stop)
                ::raise(SIGSTOP);
            char c;
            (void)!::read(go[0], &c, 1);
            ::_exit(0);
        }
        ::close(go[0]);
        ::close(ready[1]);
        go_ = go[1];
        char taken = 'n';
        EXPECT_EQ(::read(ready[0], &taken, 1), 1);
        ::close(ready[0]);
        EXPECT_EQ(taken, 'y') << "the child holds the lock";
        if (stop) {
            int status = 0;
            EXPECT_EQ(::waitpid(child_, &status, WUNTRACED), child_);
            EXPECT_TRUE(WIFSTOPPED(status));
        }
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    ~LockHolder() { letGo(); }

    // Ends the child; its lock goes with it.
    void letGo()
    {
        if (child_ <= 0)
            return;
        ::kill(child_, SIGKILL);
        ::waitpid(child_, nullptr, 0);
        ::close(go_);
        child_ = -1;
    }

private:
    pid_t child_ = -1;
    int go_ = -1;
};

TEST_F(SettingsFileTest, aStoppedWriterIsNotWaitedFor)
{
    writeText(path, "[General]\nHiscoreA=120\n");
    LockHolder holder(dir.path() / "Mombaro.conf.lock", true);
    const CountedWaits checks;
    SettingsScoreStore store(path.string(), {.lockWait = 5000ms, .checks = &checks});
    EXPECT_EQ(store.writeInteger("HiScoreA", 500), 500);
    EXPECT_EQ(checks.pauses, 0);
    EXPECT_EQ(SettingsScoreStore(path.string()).readInteger("HiscoreA", 0), 500);
    EXPECT_TRUE(fs::exists(dir.path() / "Mombaro.conf.lock")) << "the stopped writer's lock stays its own";
}

// A writer that is busy is waited for, a while: should it never let go (a
// file system that hangs, say), the score is stored without the lock.
TEST_F(SettingsFileTest, aRunningWriterIsWaitedForAWhile)
{
    writeText(path, "[General]\nHiscoreA=120\n");
    LockHolder holder(dir.path() / "Mombaro.conf.lock", false);
    const CountedWaits checks;
    SettingsScoreStore store(path.string(), {.lockWait = 100ms, .checks = &checks});
    EXPECT_EQ(store.writeInteger("HiScoreA", 500), 500);
    EXPECT_EQ(checks.waited, 100ms);
    EXPECT_EQ(SettingsScoreStore(path.string()).readInteger("HiscoreA", 0), 500);
}

TEST_F(SettingsFileTest, aWriterThatLetsGoIsFollowed)
{
    writeText(path, "[General]\nHiscoreA=120\n");
    LockHolder holder(dir.path() / "Mombaro.conf.lock", false);
    CountedWaits checks;
    checks.onPause = [&holder](int pauses) {
        if (pauses == 2)
            holder.letGo();
    };
    SettingsScoreStore store(path.string(), {.lockWait = 5000ms, .checks = &checks});
    EXPECT_EQ(store.writeInteger("HiScoreA", 500), 500);
    EXPECT_EQ(checks.pauses, 2) << "the lock was taken as soon as it was free";
    EXPECT_EQ(SettingsScoreStore(path.string()).readInteger("HiscoreA", 0), 500);
    EXPECT_FALSE(fs::exists(dir.path() / "Mombaro.conf.lock")) << "the write let go of its lock";
}

TEST_F(SettingsFileTest, aLockFileLeftBehindIsNoObstacle)
{
    for (const std::string& left : {std::string(), std::string("12"), std::string("99999\nmombaro\nelsewhere\n")}) {
        writeText(path, "[General]\nHiscoreA=120\n");
        writeText(dir.path() / "Mombaro.conf.lock", left);
        const CountedWaits checks;
        SettingsScoreStore store(path.string(), {.lockWait = 5000ms, .checks = &checks});
        EXPECT_EQ(store.writeInteger("HiScoreA", 500), 500);
        EXPECT_EQ(checks.pauses, 0);
        EXPECT_FALSE(fs::exists(dir.path() / "Mombaro.conf.lock"));
    }
}

// Two programs at once, as separate processes: each writes its own score many
// times, racing the other. The file ends with the higher score every time.
TEST_F(SettingsFileTest, twoProgramsAtOnceNeverLowerTheBestScore)
{
    for (int round = 0; round < 5; ++round) {
        fs::remove(path);
        pid_t children[2] = {};
        const std::int32_t scores[2] = {358, 334};
        for (int c = 0; c < 2; ++c) {
            children[c] = ::fork();
            ASSERT_GE(children[c], 0);
            if (children[c] == 0) {
                int failures = 0;
                try {
                    SettingsScoreStore store(path.string());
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
        for (const pid_t child : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
        EXPECT_EQ(SettingsScoreStore(path.string()).readInteger("HiscoreA", 0), 358) << "round " << round;
        EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"Mombaro.conf"}) << "round " << round;
    }
}

// Another program that writes the file between this writer's read and its
// rename (one that takes no lock, or one this writer went around): the
// change is worked out again from what the file holds then.
TEST_F(SettingsFileTest, aChangeMadeMeanwhileIsWorkedOutAgain)
{
    writeText(path, "[General]\nHiscoreA=120\n");
    SettingsFile file(path.string());
    std::vector<std::vector<StoredValue>> seen;
    const auto outcome = file.update("", [&](const std::vector<StoredValue>& values) {
        seen.push_back(values);
        if (seen.size() == 1)
            writeText(path, "; another program's\n[General]\nHiscoreA=120\nhiscoreb=900\n");
        return std::vector<ini::Change>{{"HiscoreA", "500"}};
    });
    EXPECT_EQ(outcome, SettingsFile::Outcome::Written);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], (std::vector<StoredValue>{{"HiscoreA", "120"}, {"hiscoreb", "900"}}));
    EXPECT_EQ(fileText(path), "; another program's\n[General]\nHiscoreA=500\nhiscoreb=900\n");
}

TEST_F(SettingsFileTest, copiesLeftByKilledWritesAreRemovedAndNothingElse)
{
    writeText(path, "[General]\nHiscoreA=120\n");
    const std::vector<std::string> leftovers = {"Mombaro.conf.dKqWzB", "Mombaro.conf.ABCdef"};
    const std::vector<std::string> others = {
        "Mombaro.conf.backup",  // the user's, all of one case
        "Mombaro.conf.BACKUP",  //
        "Mombaro.conf.dKqWzBx", // seven letters
        "Mombaro.conf.dKq1zB",  // a digit
        "Other.conf.dKqWzB",
        "xMombaro.conf.dKqWzB",
    };
    auto age = [](const fs::path& p, std::chrono::seconds ago) {
        fs::last_write_time(p, fs::file_time_type::clock::now() - ago);
    };
    for (const std::string& name : leftovers) {
        writeText(dir.path() / name, "[General]\nHiscoreA=1\n");
        age(dir.path() / name, 600s);
    }
    for (const std::string& name : others) {
        writeText(dir.path() / name, "[General]\nHiscoreA=1\n");
        age(dir.path() / name, 600s);
    }
    // Just written: a copy another writer (one that went around a stopped
    // writer's lock) may be about to rename.
    writeText(dir.path() / "Mombaro.conf.QwErTy", "[General]\nHiscoreA=1\n");

    SettingsScoreStore(path.string()).writeInteger("HiScoreA", 500);

    for (const std::string& name : leftovers)
        EXPECT_FALSE(fs::exists(dir.path() / name)) << name;
    for (const std::string& name : others)
        EXPECT_TRUE(fs::exists(dir.path() / name)) << name;
    EXPECT_TRUE(fs::exists(dir.path() / "Mombaro.conf.QwErTy"));
    EXPECT_EQ(SettingsScoreStore(path.string()).readInteger("HiscoreA", 0), 500);
}

TEST_F(SettingsFileTest, aSymbolicLinkToTheFileStaysALink)
{
    const fs::path real = dir.path() / "dotfiles" / "Mombaro.conf";
    writeText(real, "[General]\nHiscoreA=120\n");
    fs::create_symlink(real, path);
    SettingsScoreStore store(path.string());
    EXPECT_EQ(store.problem(), std::nullopt);
    EXPECT_EQ(store.readInteger("HiscoreA", 0), 120);
    EXPECT_EQ(store.writeInteger("HiScoreA", 500), 500);
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(fileText(real), "[General]\nHiscoreA=500\n");
}

TEST_F(SettingsFileTest, openingMakesTheFolderAndReadingWritesNothing)
{
    const fs::path file = dir.path() / "Farolli" / "Mombaro.conf";
    SettingsScoreStore store(file.string());
    EXPECT_TRUE(fs::is_directory(dir.path() / "Farolli"));
    EXPECT_EQ(store.readInteger("HiscoreA", 77), 77);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(store.writeInteger("HiScoreA", 21), 21);
    EXPECT_EQ(fileText(file), "[General]\nHiScoreA=21\n");
}

TEST_F(SettingsFileTest, aFolderThatCannotBeMadeFailsToCreateTheKey)
{
    writeText(dir.path() / "blocker", "a file where the folder should be");
    SettingsScoreStore store((dir.path() / "blocker" / "Farolli" / "Mombaro.conf").string());
    EXPECT_EQ(store.readInteger("HiscoreA", 77), 77) << "opening reports nothing";
    EXPECT_EQ(errorOf([&] { store.writeInteger("HiscoreA", 1); }), "Failed to create key ");
}

} // namespace
} // namespace mombaro::testing
