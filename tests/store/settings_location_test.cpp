// Where the settings file is: from the environment alone, so that a change of
// folder before the program starts (the launcher's) cannot move it.
#include "store/settings_location.h"
#include "store/settings_score_store.h"

#include "temp_dir.h"
#include "text_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace mombaro::testing {
namespace {

struct Place {
    const char* xdgConfigHome; // null: not set
    const char* home;
    const char* file;
};

TEST(SettingsLocation, followsTheXdgRules)
{
    const Place places[] = {
        {nullptr, "/home/ada", "/home/ada/.config/Farolli/Mombaro.conf"},
        {"", "/home/ada", "/home/ada/.config/Farolli/Mombaro.conf"},
        {"/srv/conf", "/home/ada", "/srv/conf/Farolli/Mombaro.conf"},
        {"/srv/conf/", "/home/ada/", "/srv/conf/Farolli/Mombaro.conf"},
        // A relative value is no configuration folder: it would name another
        // one in every folder the program is started from.
        {"conf", "/home/ada", "/home/ada/.config/Farolli/Mombaro.conf"},
        {"./conf", "/home/ada", "/home/ada/.config/Farolli/Mombaro.conf"},
        {"/", "/home/ada", "/Farolli/Mombaro.conf"},
    };
    for (const Place& p : places)
        EXPECT_EQ(settingsFilePath(p.xdgConfigHome, p.home), p.file) << (p.xdgConfigHome ? p.xdgConfigHome : "(unset)");
}

TEST(SettingsLocation, withoutAUsableHomeTheUsersOwnIsTaken)
{
    const std::string fromSystem = settingsFilePath(nullptr, "relative/home");
    EXPECT_EQ(fromSystem.front(), '/');
    EXPECT_EQ(settingsFilePath(nullptr, nullptr), fromSystem);
}

// The environment of the test, set for a while and put back.
class Environment {
public:
    Environment(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        ::setenv(name, value, 1);
    }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;
    ~Environment()
    {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SettingsLocation, theStoreStaysInPlaceWhateverFolderTheProgramStartsIn)
{
    TempDir home;
    TempDir started;
    TempDir data;
    const Environment homeVariable("HOME", home.path().c_str());
    const Environment config("XDG_CONFIG_HOME", "relative-config");
    const std::string expected = (home.path() / ".config" / "Farolli" / "Mombaro.conf").string();
    {
        const WorkIn whereTheUserWas(started.path());
        SettingsScoreStore().writeInteger("HiScoreA", 21);
    }
    {
        const WorkIn dataFolder(data.path());
        EXPECT_EQ(SettingsScoreStore().location(), expected);
        EXPECT_EQ(SettingsScoreStore().readInteger("HiscoreA", 0), 21);
    }
    EXPECT_EQ(fileText(expected), "[General]\nHiScoreA=21\n");
    EXPECT_FALSE(std::filesystem::exists(started.path() / "relative-config"));
    EXPECT_FALSE(std::filesystem::exists(data.path() / "relative-config"));
}

} // namespace
} // namespace mombaro::testing
