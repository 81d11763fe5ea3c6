// Writes that cannot be done: the error names the value, the file keeps every
// byte it had, and the store goes on reading what is really stored.
//
// Permissions mean nothing to root, so when the tests run as root the
// permission cases run as the user "nobody" for their duration.

#include "store/settings_score_store.h"

#include "error_of.h"
#include "temp_dir.h"
#include "text_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

namespace mombaro::testing {
namespace {

constexpr uid_t kNobody = 65534;

class AsUnprivilegedUser {
public:
    AsUnprivilegedUser()
    {
        if (::geteuid() != 0)
            return;
        // The group first: once the user is dropped it may no longer change.
        dropped_ = ::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0;
        failed_ = !dropped_;
    }
    AsUnprivilegedUser(const AsUnprivilegedUser&) = delete;
    AsUnprivilegedUser& operator=(const AsUnprivilegedUser&) = delete;
    ~AsUnprivilegedUser()
    {
        if (dropped_ && (::seteuid(0) != 0 || ::setegid(0) != 0))
            ADD_FAILURE() << "could not return to root";
    }
    bool failed() const { return failed_; }

private:
    bool dropped_ = false;
    bool failed_ = false;
};

class FailedWriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        user.emplace();
        if (user->failed())
            GTEST_SKIP() << "running as root and cannot act as another user";
        dir.emplace();
        folder = dir->path() / "Farolli";
        path = (folder / "Mombaro.conf").string();

        // A store as a real game leaves it, hand-written so a rewrite would
        // show in the bytes.
        writeText(path, "; best scores\n[General]\nhiscorea=120\nHiscoreB=45\n");
        before = fileText(path);
    }
    void TearDown() override
    {
        if (dir) {
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
            std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        }
        dir.reset();
        user.reset();
    }

    // Which way the write fails does not matter to what follows from it.
    void expectWriteFailsAndChangesNothing(SettingsScoreStore& store)
    {
        EXPECT_EQ(errorOf([&] { store.writeInteger("HiScoreA", 999); }), "Failed to set data for 'HiScoreA'");
        EXPECT_EQ(fileText(path), before) << "the stored file is untouched";
        EXPECT_EQ(store.readInteger("HiscoreA", 0), 120) << "the failed value is not read back";
        EXPECT_EQ(SettingsScoreStore(path).readInteger("HiscoreA", 0), 120);
        EXPECT_EQ(store.readInteger("HiscoreB", 0), 45);
    }

    std::optional<AsUnprivilegedUser> user;
    std::optional<TempDir> dir;
    std::filesystem::path folder;
    std::string path;
    std::string before;
};

TEST_F(FailedWriteTest, readOnlyFile)
{
    SettingsScoreStore store(path);
    ASSERT_EQ(store.readInteger("HiscoreA", 0), 120);
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    expectWriteFailsAndChangesNothing(store);
}

TEST_F(FailedWriteTest, folderThatTakesNoNewFile)
{
    // The file itself may be written, so only a write in place could succeed
    // here, and that is what must not happen.
    SettingsScoreStore store(path);
    ASSERT_EQ(store.readInteger("HiscoreA", 0), 120);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    expectWriteFailsAndChangesNothing(store);
}

TEST_F(FailedWriteTest, writeCutOffHalfway)
{
    // A write that stops partway, as at a crash or a full disk: the system
    // refuses to let any file grow past a few bytes more than the old one.
    SettingsScoreStore store(path);
    writeText(path, before + "Padding=" + std::string(4000, 'x') + "\n");
    before = fileText(path);

    std::optional<FileSizeLimit> limit(2048);
    const std::string error = errorOf([&] { store.writeInteger("HiScoreA", 999); });
    limit.reset();
    EXPECT_EQ(error, "Failed to set data for 'HiScoreA'");
    EXPECT_EQ(fileText(path), before) << "the old file stays whole";
    EXPECT_EQ(store.readInteger("HiscoreA", 0), 120);

    // Once writing works again, the write goes through.
    store.writeInteger("HiScoreA", 999);
    EXPECT_EQ(SettingsScoreStore(path).readInteger("HiscoreA", 0), 999);
}

} // namespace
} // namespace mombaro::testing
