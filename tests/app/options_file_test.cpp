// The player's options in the settings file: a group of their own, written
// through the checked writer, every best score and every other line kept.
#include "app/options_file.h"
#include "file_text.h"
#include "store/settings_score_store.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

namespace mombaro {
namespace {

using testing::fileText;
using testing::TempDir;
using testing::writeText;

// The tests work on a real file in a temporary folder: OptionsFile writes and reads the options
// while the raw text and SettingsScoreStore show what became of the rest. This helper turns the
// folder's paths into the QString that OptionsFile takes.
QString q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

TEST(OptionsFileTest, writesOnlyTheValuesGivenInItsOwnGroupAndReadsThemBack)
{
    TempDir dir;
    const auto path = dir.path() / "Mombaro.conf";
    // Holds a comment, a blank line and a group the program does not use, which a writer that
    // rebuilt the file from its values would lose.
    writeText(path, "; mine\n[General]\nHiscoreA=321\nHiscoreB=45\n\n[Display]\nZoom=2\n");
    OptionsFile file(q(path));
    EXPECT_TRUE(file.read().empty());

    // A bare semicolon starts a comment in this format, so it comes back only if it is written in
    // quotes.
    EXPECT_EQ(file.write({{"Muted", "true"}, {"KeyAlarm", ";"}, {"PadEast", "None"}}), std::nullopt);
    // Names only Volume; the three values written before must still be there in the read that
    // follows.
    EXPECT_EQ(file.write({{"Volume", "40"}}), std::nullopt);
    EXPECT_EQ(file.read(), (OptionValues{{"KeyAlarm", ";"}, {"Muted", "true"}, {"PadEast", "None"}, {"Volume", "40"}}))
        << "a text the format must quote reads back as it was";
    const std::string text = fileText(path);
    // rfind from position 0 finds the text only at the very start, so 0 means that the old content
    // still opens the file unchanged.
    EXPECT_EQ(text.rfind("; mine\n[General]\nHiscoreA=321\nHiscoreB=45\n\n[Display]\nZoom=2\n", 0), 0u) << text;
    EXPECT_NE(text.find("[Options]\n"), std::string::npos) << text;
    EXPECT_EQ(SettingsScoreStore(path.string()).readInteger("HiscoreA", -1), 321);
}

TEST(OptionsFileTest, aFileThatCannotBeWrittenIsSaidInOneLineAndLeftAsItWas)
{
    TempDir dir;
    const auto path = dir.path() / "Mombaro.conf";
    // Makes the write fail for any user, where a mere lack of rights would not stop root.
    std::filesystem::create_directory(path); // a folder where the file should be
    OptionsFile file(q(path));
    const auto problem = file.write({{"Muted", "true"}});
    ASSERT_TRUE(problem);
    EXPECT_TRUE(problem->startsWith(QStringLiteral("Cannot keep the options in ") + q(path) + QStringLiteral(": ")))
        << problem->toStdString();
    EXPECT_FALSE(problem->contains(QLatin1Char('\n')));
    EXPECT_TRUE(std::filesystem::is_directory(path));
    // Reading from the same place is no error: it gives no values.
    EXPECT_TRUE(file.read().empty());
}

} // namespace
} // namespace mombaro
