// The remembered zoom lives in the best scores' file and never costs a score.
#include "app/display_settings.h"
#include "file_bytes.h"
#include "store/settings_score_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace mombaro {
namespace {

using testing::readBytes;
using testing::writeBytes;

TEST(DisplaySettings, writingTheZoomKeepsEveryBestScore)
{
    const QByteArray files[] = {
        "[General]\nHiscoreA=123\nHiscoreB=45\n",
        // Names in another letter case and a negative score are the store's
        // own: they read back the same after the zoom is written.
        "[General]\nhiscorea=-7\nHISCOREB=2147483647\n",
        // A zoom already there is replaced, not added beside.
        "[General]\nHiscoreA=9\n\n[Display]\nZoom=3\n",
        "",
    };
    for (const QByteArray& before : files) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Mombaro.conf"));
        writeBytes(path, before);
        SettingsScoreStore scoresBefore(path);
        const std::int32_t a = scoresBefore.readInteger("HiscoreA", -1);
        const std::int32_t b = scoresBefore.readInteger("HiscoreB", -1);

        DisplaySettings settings(path);
        EXPECT_EQ(settings.setZoom(2), std::nullopt) << before.toStdString();
        EXPECT_EQ(settings.zoom(), 2) << before.toStdString();
        EXPECT_EQ(DisplaySettings(path).zoom(), 2) << before.toStdString();

        SettingsScoreStore scoresAfter(path);
        EXPECT_EQ(scoresAfter.readInteger("HiscoreA", -1), a) << before.toStdString();
        EXPECT_EQ(scoresAfter.readInteger("HiscoreB", -1), b) << before.toStdString();
        EXPECT_EQ(readBytes(path).count("Zoom="), 1) << readBytes(path).toStdString();
    }
}

TEST(DisplaySettings, aScoreWrittenAfterTheZoomKeepsTheZoom)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Mombaro.conf"));
    DisplaySettings(path).setZoom(3);
    SettingsScoreStore(path).writeInteger("HiScoreA", 88);
    EXPECT_EQ(DisplaySettings(path).zoom(), 3);
    EXPECT_EQ(SettingsScoreStore(path).readInteger("HiscoreA", 0), 88);
}

TEST(DisplaySettings, onlyAWholeZoomFromOneToFourIsUsed)
{
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"1", 1}, {"4", 4}, {"0", std::nullopt}, {"5", std::nullopt}, {"-2", std::nullopt},
        {"two", std::nullopt}, {"2.5", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& [text, zoom] : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Mombaro.conf"));
        writeBytes(path, QByteArray("[Display]\nZoom=") + text + "\n");
        EXPECT_EQ(DisplaySettings(path).zoom(), zoom) << text;
    }
    QTemporaryDir dir;
    EXPECT_EQ(DisplaySettings(dir.filePath(QStringLiteral("none.conf"))).zoom(), std::nullopt);
}

TEST(DisplaySettings, aZoomThatCannotBeWrittenSaysWhereAndChangesNothing)
{
    QTemporaryDir dir;
    // The settings folder is a file: nothing can be made or written there.
    const QString blocker = dir.filePath(QStringLiteral("Farolli"));
    writeBytes(blocker, "not a folder\n");
    const QString path = blocker + QStringLiteral("/Mombaro.conf");
    const auto problem = DisplaySettings(path).setZoom(2);
    ASSERT_TRUE(problem.has_value());
    EXPECT_TRUE(problem->contains(path)) << problem->toStdString();
    EXPECT_EQ(readBytes(blocker), QByteArray("not a folder\n"));
}

} // namespace
} // namespace mombaro
