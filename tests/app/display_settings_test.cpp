// The remembered zoom lives in the best scores' file, goes through the same
// checked writer, and never costs a score or a line of the file.
#include "app/display_settings.h"
#include "store/settings_score_store.h"
#include "file_text.h"
#include "temp_dir.h"

#include <QString>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace mombaro {
namespace {

using testing::fileText;
using testing::FileSizeLimit;
using testing::TempDir;
using testing::writeText;

QString q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

ZoomRequest times(int zoom) { return ZoomRequest{false, zoom}; }

// Each row compares the whole file text after setZoom, and both scores as read before and after it
// through fresh stores, so it covers the bytes as well as what the store makes of them.
TEST(DisplaySettings, writingTheZoomKeepsEveryOtherLineAndEveryBestScore)
{
    struct Case {
        std::string before;
        std::string after;
    };
    // A new section goes at the end with a blank line before it, except in an empty file. Where
    // Zoom stands already, its value is replaced together with the space after it: "Zoom=3 ; old"
    // becomes "Zoom=2; old".
    const Case cases[] = {
        {"", "[Display]\nZoom=2\n"},
        {"[General]\nHiscoreA=123\nHiscoreB=45\n", "[General]\nHiscoreA=123\nHiscoreB=45\n\n[Display]\nZoom=2\n"},
        // A zoom already there is replaced, not added beside.
        {"[General]\nHiscoreA=9\n\n[Display]\nZoom=3\n", "[General]\nHiscoreA=9\n\n[Display]\nZoom=2\n"},
        // Comments, lines nobody can read and a byte-order mark stay.
        {"\xef\xbb\xbf; mine\n[General]\nhiscorea=-7\n???\n[Display]\nZoom=3 ; old\n",
         "\xef\xbb\xbf; mine\n[General]\nhiscorea=-7\n???\n[Display]\nZoom=2; old\n"},
        // A score in a section the store does not read stays unread: the
        // zoom's write raises no best score.
        {"[]\nHiscoreA=999\n[General]\nHiscoreB=340\n", "[]\nHiscoreA=999\n[General]\nHiscoreB=340\n\n[Display]\nZoom=2\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const auto path = dir.path() / "Mombaro.conf";
        writeText(path, c.before);
        // What a score such as -7 reads as does not matter here, only that it reads the same
        // afterwards; -1 is just the default handed in.
        const std::int32_t a = SettingsScoreStore(path.string()).readInteger("HiscoreA", -1);
        const std::int32_t b = SettingsScoreStore(path.string()).readInteger("HiscoreB", -1);

        DisplaySettings settings(q(path));
        EXPECT_EQ(settings.setZoom(times(2)), std::nullopt) << c.before;
        EXPECT_EQ(settings.zoom(), times(2)) << c.before;
        EXPECT_EQ(fileText(path), c.after);
        EXPECT_EQ(SettingsScoreStore(path.string()).readInteger("HiscoreA", -1), a) << c.before;
        EXPECT_EQ(SettingsScoreStore(path.string()).readInteger("HiscoreB", -1), b) << c.before;
    }
}

TEST(DisplaySettings, aScoreWrittenAfterTheZoomKeepsTheZoom)
{
    TempDir dir;
    const auto path = dir.path() / "Mombaro.conf";
    // Each line makes its own short-lived object, so the values pass from one to the next through
    // the file.
    DisplaySettings(q(path)).setZoom(times(3));
    // Written as HiScoreA and read back as HiscoreA: the name has to match without regard to case.
    SettingsScoreStore(path.string()).writeInteger("HiScoreA", 88);
    EXPECT_EQ(DisplaySettings(q(path)).zoom(), times(3));
    EXPECT_EQ(SettingsScoreStore(path.string()).readInteger("HiscoreA", 0), 88);
}

TEST(DisplaySettings, onlyAWholeZoomFromOneToFourOrFitIsUsed)
{
    // In the file FIT counts as fit, while the command line refuses it. A number out of range
    // gives no zoom rather than the nearest one: 5 does not become 4.
    const std::pair<const char*, std::optional<ZoomRequest>> cases[] = {
        {"1", times(1)}, {"4", times(4)}, {"fit", ZoomRequest{true}}, {"FIT", ZoomRequest{true}},
        {"0", std::nullopt}, {"5", std::nullopt}, {"-2", std::nullopt}, {"two", std::nullopt},
        {"2.5", std::nullopt}, {"", std::nullopt}, {"@ByteArray(2)", std::nullopt}, {"fits", std::nullopt},
    };
    for (const auto& [text, zoom] : cases) {
        TempDir dir;
        const auto path = dir.path() / "Mombaro.conf";
        writeText(path, std::string("[Display]\nZoom=") + text + "\n");
        EXPECT_EQ(DisplaySettings(q(path)).zoom(), zoom) << text;
    }
    TempDir dir;
    EXPECT_EQ(DisplaySettings(q(dir.path() / "none.conf")).zoom(), std::nullopt);
}

// Each way a zoom cannot be saved: the message names the file and why, and
// the file is as it was.
TEST(DisplaySettings, aZoomThatCannotBeSavedIsReportedAndChangesNothing)
{
    struct Case {
        const char* label;
        const char* why;
        std::function<std::filesystem::path(const std::filesystem::path&)> make; // gives the settings file's path
    };
    // Two MiB of semicolons, twice the 1024 KiB limit. A valid Zoom=3 goes in front of them, so it
    // is the size alone that makes the file unusable.
    const std::string big(2 * 1024 * 1024, ';');
    const Case cases[] = {
        {"aFileWhereTheFolderShouldBe", "its folder cannot be made",
         [](const std::filesystem::path& dir) {
             writeText(dir / "Farolli", "not a folder\n");
             return dir / "Farolli" / "Mombaro.conf";
         }},
        {"aNamedPipe", "it is a named pipe, not a regular file",
         [](const std::filesystem::path& dir) {
             ::mkfifo((dir / "Mombaro.conf").c_str(), 0600);
             return dir / "Mombaro.conf";
         }},
        {"aFolder", "it is a folder, not a regular file",
         [](const std::filesystem::path& dir) {
             std::filesystem::create_directory(dir / "Mombaro.conf");
             return dir / "Mombaro.conf";
         }},
        {"aFileTooLarge", "it is larger than 1024 KiB",
         [&big](const std::filesystem::path& dir) {
             writeText(dir / "Mombaro.conf", "[Display]\nZoom=3\n" + big);
             return dir / "Mombaro.conf";
         }},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::filesystem::path path = c.make(dir.path());
        // The text is read just for a regular file: opening a pipe for reading would wait for a
        // writer, and a folder has no text. Only the file too large passes this test, so before is
        // empty in the other rows.
        const std::string before = std::filesystem::is_regular_file(path) ? fileText(path) : "";
        const auto problem = DisplaySettings(q(path)).setZoom(times(2));
        ASSERT_TRUE(problem.has_value()) << c.label;
        EXPECT_EQ(problem->toStdString(), "Cannot remember the zoom in " + path.string() + ": " + c.why) << c.label;
        if (std::filesystem::is_regular_file(path)) {
            EXPECT_EQ(fileText(path), before) << c.label;
        }
        // For the file too large this holds in spite of its Zoom=3: it is refused for reading as
        // for writing.
        EXPECT_EQ(DisplaySettings(q(path)).zoom(), std::nullopt) << c.label;
    }
}

TEST(DisplaySettings, aZoomWhoseWriteIsCutOffIsReportedAndChangesNothing)
{
    TempDir dir;
    const auto path = dir.path() / "Mombaro.conf";
    // The text is 4020 bytes: 19 before the x's, 4000 of them and the newline. Zoom=2 would keep
    // that length, so a limit of 2048 stops the write about halfway.
    const std::string before = "[Display]\nZoom=3\n; " + std::string(4000, 'x') + "\n";
    writeText(path, before);
    // Set after writeText, which needs the full length, and held in an optional so that reset()
    // ends it before the checks.
    std::optional<FileSizeLimit> limit(2048);
    const auto problem = DisplaySettings(q(path)).setZoom(times(2));
    limit.reset();

    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->toStdString(), "Cannot remember the zoom in " + path.string() + ": the file cannot be written");
    // The failed write may leave neither a shortened file nor the new zoom.
    EXPECT_EQ(fileText(path), before);
    EXPECT_EQ(DisplaySettings(q(path)).zoom(), times(3));
}

} // namespace
} // namespace mombaro
