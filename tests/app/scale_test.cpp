// The console at a screen scale of 1, 2 or 3: every place, size and mouse
// coordinate stays in the window's own pixels, and the pictures drawn for the
// scale are painted pixel for pixel.
//
// Every window test runs twice: at scale 1 and again with QT_SCALE_FACTOR=2
// (see CMakeLists.txt); the mouse test checks that the scale took effect.
#include "app/picture_book.h"
#include "app_fixture.h"
#include "display/screen_patterns.h"

#include <QFile>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace mombaro {
namespace {

qreal scaleOfThisRun() { return qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble(); }

TEST(PictureSets, aFractionalFactorTakesTheNextLargerSetAWholeOneASetItIsAMultipleOf)
{
    const std::pair<qreal, int> cases[] = {{0.75, 1}, {1.0, 1}, {1.25, 2}, {1.5, 2},  {2.0, 2}, {2.25, 3},
                                           {3.0, 3},  {3.72, 3}, {4.0, 2}, {5.0, 1}, {6.0, 3}, {8.0, 2},
                                           {900.0 / 580, 2}};
    for (const auto& [ratio, set] : cases)
        EXPECT_EQ(pictureSetFor(ratio), set) << ratio;
}

TEST(PictureSets, everySharpPictureIsItsSetTimesTheNormalOne)
{
    for (const Element& e : catalogue()) {
        if (e.picture == PictureKind::None || e.picture == PictureKind::DigitPlace)
            continue;
        const QString name = QString::fromUtf8(e.name.data(), int(e.name.size()));
        const QImage normal = resourcePicture(name, 1);
        ASSERT_FALSE(normal.isNull()) << e.name;
        EXPECT_EQ(normal.size(), QSize(e.pictureWidth, e.pictureHeight)) << e.name;
        for (int set : {2, 3}) {
            const QImage sharp = resourcePicture(name, set);
            // Where the art has no sharp picture the normal one stands in.
            const int expected = QFile::exists(QStringLiteral(":/assets/%1x/%2.png").arg(set).arg(name)) ? set : 1;
            EXPECT_EQ(sharp.devicePixelRatio(), expected) << e.name << " set " << set;
            EXPECT_EQ(sharp.size(), normal.size() * expected) << e.name << " set " << set;
        }
    }
}

// A picture of the given size where neighbouring pixels differ, so a
// stretched smaller picture cannot pass for it; about one pixel in five is
// black, the colour transparent pictures leave out.
QImage busyPicture(int w, int h, int seed)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int v = (x * 7 + y * 13 + seed * 31) % 251;
            image.setPixelColor(x, y, v % 5 == 0 ? QColor(Qt::black) : QColor(v, 255 - v, (v * 3) % 256));
        }
    image.setPixelColor(0, h - 1, Qt::black); // the colour left out
    return image;
}

TEST(Scale, theLitScreenAtScaleTwoIsTheSharpPicturesPixelForPixel)
{
    std::map<std::string, QImage> sharp;
    for (const Element& e : catalogue())
        if (e.picture != PictureKind::None && e.picture != PictureKind::DigitPlace) {
            QImage image = busyPicture(e.pictureWidth * 2, e.pictureHeight * 2, e.order);
            image.setDevicePixelRatio(2);
            sharp[std::string(e.name)] = image;
        }
    testing::WindowFixture window{PictureBook::fromImages([&](const Element& e) { return sharp[std::string(e.name)]; })};
    // The cover open and every segment lit.
    Screen lit;
    lit.hide(elementId("Im_BaseTop"));
    Riempi_Schermo(lit, SegmentTables::fill());
    testing::arrange(window.form.console(), [&lit](ConsoleState& s) { s.screen = lit.state(); });
    const Screen& screen = window.form.console().screen();
    const QImage rendered = window.form.renderImage(2);
    ASSERT_EQ(rendered.size(), QSize(383 * 2, 580 * 2));

    // The painting rules, done by hand: each visible picture in painting
    // order at twice its place, the transparent ones without black.
    QImage expected(383 * 2, 580 * 2, QImage::Format_RGB32);
    expected.fill(Qt::black);
    for (const Element& e : catalogue()) {
        if (!screen.visible(e.order - 1) || e.picture == PictureKind::None)
            continue;
        std::string name(e.name);
        if (e.picture == PictureKind::DigitPlace) {
            const int digit = screen.digit(digitPlaceNumber(e.order - 1));
            if (digit == kNoDigit)
                continue;
            name = "Im_Num" + std::to_string(digit);
        }
        const QImage& picture = sharp[name];
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb p = picture.pixel(x, y);
                if (e.transparent && qRed(p) == 0 && qGreen(p) == 0 && qBlue(p) == 0)
                    continue;
                expected.setPixel(e.place.left * 2 + x, e.place.top * 2 + y, p);
            }
    }
    int differing = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            differing += rendered.pixel(x, y) != expected.pixel(x, y);
    EXPECT_EQ(differing, 0);
}

TEST(Scale, aNormalPictureAtScaleTwoStaysSharp)
{
    testing::WindowFixture window;
    const QImage normal = window.form.renderImage(1);
    const QImage doubled = window.form.renderImage(2);
    int blurred = 0;
    for (int y = 0; y < doubled.height(); ++y)
        for (int x = 0; x < doubled.width(); ++x)
            blurred += doubled.pixel(x, y) != normal.pixel(x / 2, y / 2);
    EXPECT_EQ(blurred, 0);
}

struct Hit {
    QPoint at;     // in the window's own pixels
    QPoint drag;   // Drag_X, Drag_Y after a left press there
    bool opens;    // the press and release open the cover
};

TEST(Scale, mousePressesLandOnTheSameElementsAtThisScale)
{
    const Hit hits[] = {
        {{10, 400}, {10, 400}, false},  // the case, Im_Base
        {{100, 100}, {52, 20}, false},  // the screen area, Im_BaseSchermo at 48, 80
        {{80, 410}, {12, 16}, false},   // the LEFT button's circle at 68, 394
        {{282, 546}, {6, 4}, false},    // the ALARM hole at 276, 542
        {{382, 579}, {382, 579}, false}, // the last pixel of the case
        {{191, 299}, {382, 579}, true}, // the OPEN tab: no drag, opens the cover
    };
    testing::WindowFixture window;
    window.form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window.form));
    ASSERT_EQ(window.form.devicePixelRatio(), scaleOfThisRun());
    EXPECT_EQ(window.form.size(), QSize(383, 580));
    QWindow* native = window.form.windowHandle();
    for (const Hit& h : hits) {
        QTest::mousePress(native, Qt::LeftButton, {}, h.at);
        QTest::mouseRelease(native, Qt::LeftButton, {}, h.at);
        const GameState& state = window.form.console().state();
        EXPECT_EQ(QPoint(state.Drag_X, state.Drag_Y), h.drag) << h.at.x() << "," << h.at.y();
        EXPECT_EQ(state.Aperto, h.opens) << h.at.x() << "," << h.at.y();
    }
}

} // namespace
} // namespace mombaro
