// Faint unlit segments: every hidden segment of the LCD shows as a faint
// shadow of its own picture, at its place in the painting order, and nothing
// else changes. Checked on small fixtures for the rules, and on the real
// pictures at 1x and 2x against expected images (tests/app/expected; with
// MOMBARO_UPDATE_EXPECTED=1 the test writes them instead, to be looked at
// before they are kept).
#include "app_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace mombaro {
namespace {

using testing::filled;

const QColor kBase(40, 40, 40);
const QColor kArm(0, 0, 200);
const QColor kBody(200, 100, 0);

// The colour a faint picture pixel gives over a background.
QColor blended(const QColor& picture, const QColor& under)
{
    auto mix = [](int p, int u) { return int(std::lround(u + (p - u) * kFaintOpacity)); };
    return QColor(mix(picture.red(), under.red()), mix(picture.green(), under.green()),
                  mix(picture.blue(), under.blue()));
}

bool near(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2
        && std::abs(a.blue() - b.blue()) <= 2;
}

class FaintSegments : public ::testing::Test {
protected:
    // The arm is opaque with a black hole at window (90, 160); the digit 8
    // has one lit pixel.
    static std::map<std::string, QImage> pictures()
    {
        QImage arm = filled(16, 30, kArm);
        arm.setPixelColor(9, 20, Qt::black);
        QImage eight = filled(9, 16, Qt::black);
        eight.setPixelColor(4, 8, Qt::white);
        return {{"Im_Base", filled(383, 580, kBase)}, {"Im_Gogo1_BrS", arm},
                {"Im_Gogo1", filled(38, 37, kBody)},  {"Im_Num8", eight},
                {"Im_Num3", filled(9, 16, Qt::red)}};
    }
    void SetUp() override
    {
        PlayerOptions options;
        options.faintSegments = true;
        window_.form.applyOptions(options);
    }

    testing::WindowFixture window_{testing::plainPictures(pictures())};
};

TEST_F(FaintSegments, aHiddenSegmentShowsFaintlyAndALitOneAsEver)
{
    window_.setLit("Im_BaseTop", false);
    EXPECT_TRUE(near(window_.pixel(88, 160), blended(kArm, blended(kBody, kBase)))) << "arm over body, both unlit";
    window_.setLit("Im_Gogo1_BrS", true);
    EXPECT_EQ(window_.pixel(88, 160), kArm);
}

TEST_F(FaintSegments, theBlackOfAnUnlitSegmentDoesNotDarkenWhatLiesBeneath)
{
    window_.setLit("Im_BaseTop", false);
    window_.setLit("Im_Gogo1", true);
    // The arm's black hole, and a lit body under the unlit arm.
    EXPECT_TRUE(near(window_.pixel(90, 160), kBody)) << window_.pixel(90, 160).name().toStdString();
    EXPECT_TRUE(near(window_.pixel(88, 160), blended(kArm, kBody)));
}

TEST_F(FaintSegments, anEmptyDigitPlaceShowsAFaintEightAndAShownDigitItself)
{
    window_.setLit("Im_BaseTop", false);
    EXPECT_TRUE(near(window_.pixel(304 + 4, 82 + 8), blended(Qt::white, kBase)));
    EXPECT_EQ(window_.pixel(304 + 1, 82 + 1), kBase) << "the eight's black is left out";
    window_.setDigit(4, 3);
    EXPECT_EQ(window_.pixel(304 + 1, 82 + 1), QColor(Qt::red));
}

TEST_F(FaintSegments, theCoverHidesTheShadowsAndTheDigitPicturesBelowTheLcdNeverShow)
{
    PlayerOptions off;
    window_.form.applyOptions(off);
    const QImage closedWithout = window_.form.renderImage();
    PlayerOptions on;
    on.faintSegments = true;
    window_.form.applyOptions(on);
    EXPECT_EQ(window_.form.renderImage(), closedWithout) << "with the cover closed nothing differs";
    window_.setLit("Im_BaseTop", false);
    // Im_Num3 (red) lies at 45,500 on the case: a source, not a segment.
    EXPECT_EQ(window_.pixel(45 + 4, 500 + 8), kBase);
}

TEST_F(FaintSegments, theShadowShowsAtFractionalFactorsAndInTheViews)
{
    window_.setLit("Im_BaseTop", false);
    // The LCD alone at 1.5: the arm's middle, unlit over the unlit body.
    const QImage lcd = window_.form.renderView(ConsoleView::ScreenOnly, QSize(434, 290));
    const QRect lcdPlace = QRect(48, 80, 289, 193);
    const double factor = std::min(434.0 / lcdPlace.width(), 290.0 / lcdPlace.height());
    const QPoint device(int((88.5 - 48) * factor), int((160.5 - 80) * factor));
    EXPECT_TRUE(near(lcd.pixelColor(device), blended(kArm, blended(kBody, kBase))))
        << lcd.pixelColor(device).name().toStdString();
    PlayerOptions off;
    window_.form.applyOptions(off);
    EXPECT_EQ(window_.form.renderView(ConsoleView::ScreenOnly, QSize(434, 290)).pixelColor(device), kBase);
}

// The real pictures: the cover open and GAME A held, so the GAME A mark and
// the best score 0 are lit and every other segment is faint.
class FaintSegmentsPictures : public ::testing::TestWithParam<int> {};

TEST_P(FaintSegmentsPictures, matchTheExpectedImage)
{
    const int scale = GetParam();
    testing::WindowFixture window{PictureBook::fromResources()};
    PlayerOptions options;
    options.faintSegments = true;
    options.buttonKeys = true;
    window.form.applyOptions(options);
    quint64 timestamp = 10;
    for (auto [type, key] : {std::pair{QEvent::KeyPress, Qt::Key_O}, {QEvent::KeyRelease, Qt::Key_O},
                             {QEvent::KeyPress, Qt::Key_A}}) {
        QKeyEvent event(type, key, Qt::NoModifier, QString());
        event.setTimestamp(timestamp += 100);
        QApplication::sendEvent(&window.form, &event);
    }
    ASSERT_TRUE(window.form.console().screen().visible(elementId("Im_GameA")));
    const QImage actual = window.form.renderView(ConsoleView::ScreenOnly, QSize(289, 193) * scale)
                              .convertToFormat(QImage::Format_RGB32);
    const QString file = QStringLiteral(MOMBARO_APP_EXPECTED_DIR "/faint-segments-%1x.png").arg(scale);
    if (qEnvironmentVariableIsSet("MOMBARO_UPDATE_EXPECTED")) {
        ASSERT_TRUE(actual.save(file));
        GTEST_SKIP() << "written " << file.toStdString();
    }
    const QImage expected = QImage(file).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(expected.size(), actual.size()) << file.toStdString();
    int differing = 0;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            differing += near(actual.pixelColor(x, y), expected.pixelColor(x, y)) ? 0 : 1;
    if (differing > 0)
        actual.save(QDir::temp().filePath(QFileInfo(file).fileName()));
    EXPECT_EQ(differing, 0) << "pixels differ from " << file.toStdString() << "; the image painted is in "
                            << QDir::temp().filePath(QFileInfo(file).fileName()).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Scales, FaintSegmentsPictures, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "x"; });

} // namespace
} // namespace mombaro
