// Painting: visible elements in painting order, opaque pictures cover with
// their whole rectangle, transparent ones leave out their bottom-left colour.
#include "app_fixture.h"

#include <gtest/gtest.h>

namespace mombaro {
namespace {

using testing::filled;

const QColor kBase(40, 40, 40);
const QColor kBody(200, 0, 0);
const QColor kArm(0, 0, 200);
const QColor kLeg(0, 200, 0);
const QColor kDigit(230, 230, 230);

// The fixture pictures: a raised arm with a black hole in it, and a raised
// leg whose right part is black.
std::map<std::string, QImage> fixturePictures()
{
    QImage arm = filled(16, 30, kArm);
    arm.setPixelColor(9, 20, Qt::black); // at window (90, 160)
    QImage leg = filled(15, 12, Qt::black);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 5; ++x)
            leg.setPixelColor(x, y, kLeg); // window x 75..79; the rest is black
    QImage digit = filled(9, 16, Qt::black);
    digit.setPixelColor(4, 8, kDigit);
    return {{"Im_Base", filled(383, 580, kBase)}, {"Im_Gogo1", filled(38, 37, kBody)},
            {"Im_Gogo1_BrS", arm},                {"Im_Gogo1_GsxS", leg},
            {"Im_Num7", digit},                   {"Im_Gogo2", filled(39, 37, kBody)}};
}

class Rendering : public ::testing::Test {
protected:
    testing::WindowFixture window_{testing::plainPictures(fixturePictures())};
};

TEST_F(Rendering, hiddenElementsAreNotPainted)
{
    window_.setLit("Im_BaseTop", false);
    EXPECT_EQ(window_.pixel(90, 170), kBase);
    window_.setLit("Im_Gogo1", true);
    EXPECT_EQ(window_.pixel(90, 170), kBody);
}

TEST_F(Rendering, aLaterOpaquePictureCoversEvenWithItsBlackPixels)
{
    window_.setLit("Im_BaseTop", false);
    window_.setLit("Im_Gogo1", true);
    window_.setLit("Im_Gogo1_BrS", true);
    EXPECT_EQ(window_.pixel(88, 160), kArm);
    EXPECT_EQ(window_.pixel(90, 160), QColor(Qt::black));
    EXPECT_EQ(window_.pixel(110, 160), kBody); // outside the arm's rectangle
}

TEST_F(Rendering, aTransparentPictureLeavesOutItsBottomLeftColour)
{
    window_.setLit("Im_BaseTop", false);
    window_.setLit("Im_Gogo1", true);
    window_.setLit("Im_Gogo1_GsxS", true);
    EXPECT_EQ(window_.pixel(77, 188), kLeg);
    EXPECT_EQ(window_.pixel(86, 188), kBody); // black part of the leg: the body shows through
    EXPECT_EQ(window_.pixel(81, 188), kBase); // black part outside the body: the case shows
}

TEST_F(Rendering, aDigitPlaceShowsACopyOfItsDigitOrWhatLiesBeneath)
{
    window_.setLit("Im_BaseTop", false);
    window_.setDigit(4, 7);
    EXPECT_EQ(window_.pixel(304 + 4, 82 + 8), kDigit);
    EXPECT_EQ(window_.pixel(304 + 1, 82 + 1), QColor(Qt::black)); // the copy is opaque
    window_.setDigit(4, kNoDigit);
    EXPECT_EQ(window_.pixel(304 + 4, 82 + 8), kBase);
}

TEST_F(Rendering, theWideAreaOfGogo2PaintsOnlyItsPicture)
{
    window_.setLit("Im_BaseTop", false);
    window_.setLit("Im_Gogo2", true);
    EXPECT_EQ(window_.pixel(125 + 38, 170), kBody);
    EXPECT_EQ(window_.pixel(125 + 41, 170), kBase);
}

TEST_F(Rendering, aRegionOfSeveralRectanglesPaintsEachAsTheWholeScreenShowsIt)
{
    window_.setLit("Im_BaseTop", false);
    window_.setLit("Im_Gogo1", true);
    window_.setLit("Im_Gogo1_BrS", true);
    window_.setLit("Im_Gogo1_GsxS", true);
    window_.setDigit(4, 7);
    const QImage whole = window_.form.renderImage();
    // Far apart, each cutting through pictures: the arm and leg, a digit.
    const QRegion region = QRegion(80, 155, 12, 40) + QRegion(300, 80, 10, 12);
    const QColor untouched(255, 0, 255);
    QImage painted(whole.size(), QImage::Format_RGB32);
    painted.fill(untouched);
    // render() puts the region's top-left corner at the offset given.
    window_.form.render(&painted, region.boundingRect().topLeft(), region, QWidget::RenderFlags());
    for (const QRect& r : region)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                ASSERT_EQ(painted.pixelColor(x, y), whole.pixelColor(x, y)) << "at " << x << "," << y;
}

TEST(TransparentPicture, clearsEveryPixelOfTheBottomLeftColour)
{
    QImage image = filled(3, 2, Qt::black);
    image.setPixelColor(1, 0, Qt::white);
    const QImage clear = withoutBottomLeftColour(image);
    EXPECT_EQ(qAlpha(clear.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(clear.pixel(1, 0)), 255);
    EXPECT_EQ(qAlpha(clear.pixel(2, 1)), 0);
}

} // namespace
} // namespace mombaro
