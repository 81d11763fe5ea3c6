// The console on the whole screen and its LCD alone: where each device pixel
// lands in the console, what reaches the console from the mouse and the keys,
// and what is painted at whole and fractional factors.
#include "app/console_view.h"
#include "app_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace mombaro {
namespace {

const QRect kWhole(0, 0, 383, 580);
const QRect kLcd(48, 80, 289, 193);

struct FitCase {
    QRect shown;
    QSize area;
    double factor;
    QPoint origin;
};

TEST(ViewMapping, theLargestFactorThatFitsCentredOnWholePixels)
{
    const FitCase cases[] = {
        {kWhole, {1280, 900}, 900.0 / 580, {342, 0}},
        {kWhole, {1156, 1160}, 2.0, {195, 0}},
        {kWhole, {3840, 2160}, 2160.0 / 580, {1206, 0}},
        {kWhole, {383, 580}, 1.0, {0, 0}},
        {kWhole, {800, 400}, 400.0 / 580, {267, 0}},
        {kLcd, {1280, 900}, 1280.0 / 289, {0, 22}},
        {kLcd, {1156, 1160}, 4.0, {0, 194}},
        {kLcd, {3840, 2160}, 2160.0 / 193, {302, 0}},
    };
    for (const FitCase& c : cases) {
        const ViewMapping view = fitView(c.shown, c.area);
        EXPECT_DOUBLE_EQ(view.factor, c.factor) << c.area.width() << "x" << c.area.height();
        EXPECT_EQ(view.origin, c.origin) << c.area.width() << "x" << c.area.height();
        // The whole shown part lies on the area.
        EXPECT_TRUE(QRect(QPoint(0, 0), c.area).contains(view.deviceRect(c.shown)))
            << c.area.width() << "x" << c.area.height();
    }
}

TEST(ViewMapping, everyDevicePixelOfAConsolePixelMapsBackToIt)
{
    // Factors whole and fractional, the window's and the views'.
    const ViewMapping views[] = {
        windowView(1), windowView(2), windowView(1.5), windowView(1.25),
        fitView(kWhole, {1280, 900}), fitView(kWhole, {3840, 2160}), fitView(kLcd, {1280, 900}),
        fitView(kLcd, {1156, 1160}), fitView(kLcd, {3840, 2160}),
    };
    for (const ViewMapping& view : views) {
        int wrong = 0;
        for (int y = view.shown.top(); y <= view.shown.bottom(); y += 7)
            for (int x = view.shown.left(); x <= view.shown.right(); x += 5) {
                const QRect device = view.deviceRect(QRect(x, y, 1, 1));
                // Each console pixel has device pixels of its own unless the
                // view shrinks it, and every one of them shows that pixel.
                if (view.factor >= 1 && device.isEmpty())
                    ++wrong;
                for (int dy = device.top(); dy <= device.bottom(); ++dy)
                    for (int dx = device.left(); dx <= device.right(); ++dx) {
                        const QPoint centre = view.consolePointAt({dx, dy});
                        // A device pixel astride two console pixels belongs
                        // to the one under its centre: only the edge pixels
                        // may belong to a neighbour.
                        const bool edge = dx == device.left() || dx == device.right() || dy == device.top()
                                          || dy == device.bottom();
                        if (centre != QPoint(x, y) && !(edge && (centre - QPoint(x, y)).manhattanLength() <= 2))
                            ++wrong;
                    }
            }
        EXPECT_EQ(wrong, 0) << "factor " << view.factor;
    }
}

TEST(ViewMapping, pointsOnTheEdgesOfAnElementAtAFractionalFactor)
{
    // 1280x900 on the whole console: 1.5517 device pixels a console pixel,
    // from x 342. The OPEN tab begins at console x 151: device 576.3.
    const ViewMapping view = fitView(kWhole, {1280, 900});
    EXPECT_EQ(view.consolePointAt({575, 0}).x(), 150); // centre 575.5: console 150.6
    EXPECT_EQ(view.consolePointAt({576, 0}).x(), 151); // centre 576.5: console 151.2
    EXPECT_EQ(view.consolePointAt({341, 0}).x(), -1); // the black border
    EXPECT_EQ(view.consolePointAt({342, 0}).x(), 0);
    EXPECT_EQ(view.consolePointAt({935, 899}), QPoint(382, 579)); // the last pixel of the case
    EXPECT_EQ(view.consolePointAt({936, 0}).x(), 383);
    // The window at 2: both device pixels of a console pixel show it.
    EXPECT_EQ(windowView(2).consolePointAt({7, 6}), QPoint(3, 3));
    EXPECT_EQ(windowView(2).consolePointAt({8, 9}), QPoint(4, 4));
}

qreal scaleOfThisRun() { return qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble(); }

// The console window in a view on the offscreen screen (800x800 device
// pixels, whatever the scale of the run).
class InAView : public ::testing::Test {
protected:
    testing::WindowFixture window_;
    TForm1& form() { return window_.form; }
    const GameState& state() { return form().console().state(); }

    void enter(ConsoleView view)
    {
        form().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
        form().setView(view);
        ASSERT_EQ(form().view(), view);
        ASSERT_EQ(QSizeF(form().size()) * form().devicePixelRatioF(), QSizeF(800, 800))
            << "the points below are worked out for the offscreen screen of 800x800 device pixels";
    }
    ~InAView() override { form().hide(); }

    // Mouse events at device pixels of the screen (even ones, so that they
    // are whole pixels of the window at scale 1 and 2).
    QPoint at(QPoint device) const { return (QPointF(device) / scaleOfThisRun()).toPoint(); }
    void press(QPoint device, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(form().windowHandle(), button, {}, at(device));
    }
    void release(QPoint device, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(form().windowHandle(), button, {}, at(device));
    }
    void move(QPoint device) { QTest::mouseMove(form().windowHandle(), at(device)); }
};

TEST_F(InAView, fillsTheScreenAndReturnsToTheConsolesPlaceAndSize)
{
    form().console().setWindowLeft(120);
    enter(ConsoleView::Fullscreen);
    EXPECT_EQ(form().geometry(), form().screen()->geometry());
    form().setView(ConsoleView::ScreenOnly); // from one view to the other
    EXPECT_EQ(form().geometry(), form().screen()->geometry());
    form().setView(ConsoleView::Window);
    EXPECT_EQ(form().geometry(), QRect(120, 0, 383, 580));
    EXPECT_EQ(form().minimumSize(), form().maximumSize());
}

struct Press {
    QPoint device;   // on the 800x800 screen
    QPoint drag;     // Drag_X, Drag_Y after a left press there
    bool opens;      // the press and release open the cover
};

TEST_F(InAView, pressesLandOnTheElementsTheyShowAtAFractionalFactor)
{
    // The whole console at 800 / 580 = 1.3793 a pixel, from x 135; each
    // device pixel shows the console pixel under its centre.
    const Press presses[] = {
        {{136, 10}, {1, 7}, false},     // console (1, 7): the cover, Im_BaseTop
        {{302, 450}, {121, 326}, false}, // console (121, 326): the cover
        {{274, 208}, {53, 71}, false},   // console (101, 151): Im_BaseSchermo at 48, 80
        {{134, 450}, {53, 71}, false},   // the black border: nothing reaches the console
        {{400, 414}, {53, 71}, true},    // console (192, 300): the OPEN tab
    };
    enter(ConsoleView::Fullscreen);
    for (const Press& p : presses) {
        press(p.device);
        release(p.device);
        EXPECT_EQ(QPoint(state().Drag_X, state().Drag_Y), p.drag) << p.device.x() << "," << p.device.y();
        EXPECT_EQ(state().Aperto, p.opens) << p.device.x() << "," << p.device.y();
    }
}

TEST_F(InAView, theLcdAloneTakesPressesOnlyOnTheLcd)
{
    // 289x193 at 800 / 289 = 2.768 a pixel, from y 132.
    enter(ConsoleView::ScreenOnly);
    press({400, 300});
    release({400, 300});
    // Console (48 + 144, 80 + 60) on Im_BaseSchermo at 48, 80.
    EXPECT_EQ(QPoint(state().Drag_X, state().Drag_Y), QPoint(144, 60));
    press({400, 130}); // above the LCD: the case is not shown
    release({400, 130});
    EXPECT_EQ(QPoint(state().Drag_X, state().Drag_Y), QPoint(144, 60));
}

TEST_F(InAView, aDragMovesTheConsolesPlaceAsTheWindowWouldWhileTheViewStays)
{
    enter(ConsoleView::Fullscreen);
    const QRect screen = form().geometry();
    // 32 device pixels right and 16 down, in two steps, at 1.3793 a pixel.
    press({302, 450}); // console (121, 326), on the cover
    move({318, 458});  // console (133, 332)
    move({334, 466});  // console (144, 338), as the view shows it
    release({334, 466});
    EXPECT_EQ(form().geometry(), screen) << "the view moved";
    // The first step moves the place by (12, 6). A window would have moved
    // with it, so the second reads (144 - 12, 338 - 6) against the grabbed
    // (121, 326): (11, 6) more. The grabbed point stays under the pointer.
    EXPECT_EQ(QPoint(form().console().windowLeft(), form().console().windowTop()), QPoint(-400 + 23, 0 + 12));
    // After the drag a press lands again where the picture shows it.
    press({302, 450});
    release({302, 450});
    EXPECT_EQ(QPoint(state().Drag_X, state().Drag_Y), QPoint(121, 326));
    form().setView(ConsoleView::Window);
    EXPECT_EQ(form().pos(), QPoint(-400 + 23, 12));
}

TEST_F(InAView, aRightReleaseOnTheBlackBorderOpensNoMenu)
{
    QMenu menu;
    form().setContextMenu(&menu);
    enter(ConsoleView::Fullscreen);
    press({302, 450}, Qt::RightButton);
    release({100, 450}, Qt::RightButton);
    EXPECT_FALSE(menu.isVisible());
    press({302, 450}, Qt::RightButton);
    release({310, 450}, Qt::RightButton);
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
}

using testing::KeyLog;

TEST_F(InAView, f11AndF10SwitchOnceAPressAndStillReachTheKeyHandlers)
{
    form().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
    KeyLog log;
    form().installEventFilter(&log);
    QTest::keyClick(&form(), Qt::Key_F11);
    EXPECT_EQ(form().view(), ConsoleView::Fullscreen);
    // Held: the repeated presses switch nothing.
    QKeyEvent repeated(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(&form(), &repeated);
    EXPECT_EQ(form().view(), ConsoleView::Fullscreen);
    QTest::keyClick(&form(), Qt::Key_F10);
    EXPECT_EQ(form().view(), ConsoleView::ScreenOnly);
    QTest::keyClick(&form(), Qt::Key_F10);
    EXPECT_EQ(form().view(), ConsoleView::Window);
    EXPECT_EQ(log.events, (std::vector<std::pair<QEvent::Type, int>>{
                              {QEvent::KeyPress, Qt::Key_F11}, {QEvent::KeyRelease, Qt::Key_F11},
                              {QEvent::KeyPress, Qt::Key_F11}, {QEvent::KeyPress, Qt::Key_F10},
                              {QEvent::KeyRelease, Qt::Key_F10}, {QEvent::KeyPress, Qt::Key_F10},
                              {QEvent::KeyRelease, Qt::Key_F10}}));
    form().removeEventFilter(&log);
}

// A picture where neighbouring pixels differ, so a stretched or shifted
// picture cannot pass for it; about one pixel in five is black, the colour
// transparent pictures leave out.
QImage busyPicture(int w, int h, int seed)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int v = (x * 7 + y * 13 + seed * 31) % 251;
            image.setPixelColor(x, y, v % 5 == 0 ? QColor(Qt::black) : QColor(v, 255 - v, (v * 3) % 256));
        }
    image.setPixelColor(0, h - 1, Qt::black);
    return image;
}

// Every picture in its 2x form, busy.
PictureBook sharpPictures()
{
    return PictureBook::fromImages([](const Element& e) {
        QImage image = busyPicture(e.pictureWidth * 2, e.pictureHeight * 2, e.order);
        image.setDevicePixelRatio(2);
        return image;
    });
}

// The console with every segment lit, in 2x pictures.
struct LitConsole {
    testing::WindowFixture window{sharpPictures()};
    LitConsole()
    {
        // Opening the cover lights every segment.
        const Rect& open = element(elementId("Puls_Open")).place;
        const int x = open.left + open.width / 2;
        const int y = open.top + open.height / 2;
        Console& console = window.form.console();
        console.mouseDown(x, y, MouseButton::Left);
        console.mouseUp(x, y, MouseButton::Left);
    }
};

int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += (a.pixel(x, y) & 0xffffff) != (b.pixel(x, y) & 0xffffff);
    return differing;
}

TEST(ViewPainting, atWholeFactorsEveryPicturePixelIsASquareOfDevicePixels)
{
    LitConsole lit;
    const QImage window = lit.window.form.renderImage(2).convertToFormat(QImage::Format_RGB32);

    // The whole console at 2 on 1156x1160: the window's picture from x 195.
    const QImage whole = lit.window.form.renderView(ConsoleView::Fullscreen, {1156, 1160});
    QImage expected(1156, 1160, QImage::Format_RGB32);
    expected.fill(Qt::black);
    {
        QPainter painter(&expected);
        painter.drawImage(195, 0, window);
    }
    EXPECT_EQ(differingPixels(whole, expected), 0);

    // The LCD at 4: each pixel of the 2x pictures twice as large, crisp.
    const QImage lcd = lit.window.form.renderView(ConsoleView::ScreenOnly, {1156, 1160});
    expected.fill(Qt::black);
    {
        QPainter painter(&expected);
        painter.drawImage(QPoint(0, 194), window.copy(96, 160, 578, 386).scaled(1156, 772));
    }
    EXPECT_EQ(differingPixels(lcd, expected), 0);
}

// One device pixel of the painting rules done by hand at a fractional
// factor: each visible element in painting order, its picture sampled
// bilinearly (from the pixel's centre, clamped at the picture's edges), the
// transparent pictures' black left out, and laid over what lies below.
QRgb expectedPixel(LitConsole& lit, const std::map<std::string, QImage>& pictures, qreal factor, int dx, int dy)
{
    const Screen& screen = lit.window.form.console().screen();
    double r = 0, g = 0, b = 0;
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
        const QImage& picture = pictures.at(name);
        // The device pixels whose centres lie on the picture's place; a centre
        // on an edge belongs to the element to its left or above, as in Qt's
        // rounding of the place to whole pixels (halves up).
        const double left = e.place.left * factor, top = e.place.top * factor;
        const double right = left + e.pictureWidth * factor, bottom = top + e.pictureHeight * factor;
        if (dx + 0.5 <= left || dx + 0.5 > right || dy + 0.5 <= top || dy + 0.5 > bottom)
            continue;
        const double per = factor / 2; // device pixels per picture pixel
        const double sx = std::clamp((dx + 0.5 - left) / per - 0.5, 0.0, picture.width() - 1.0);
        const double sy = std::clamp((dy + 0.5 - top) / per - 0.5, 0.0, picture.height() - 1.0);
        const int x0 = int(sx), y0 = int(sy);
        const int x1 = std::min(x0 + 1, picture.width() - 1), y1 = std::min(y0 + 1, picture.height() - 1);
        const double fx = sx - x0, fy = sy - y0;
        double pr = 0, pg = 0, pb = 0, pa = 0;
        for (const auto& [x, y, w] : {std::tuple{x0, y0, (1 - fx) * (1 - fy)}, std::tuple{x1, y0, fx * (1 - fy)},
                                      std::tuple{x0, y1, (1 - fx) * fy}, std::tuple{x1, y1, fx * fy}}) {
            const QRgb p = picture.pixel(x, y);
            const double a = e.transparent && (p & 0xffffff) == 0 ? 0.0 : 1.0;
            pr += w * a * qRed(p);
            pg += w * a * qGreen(p);
            pb += w * a * qBlue(p);
            pa += w * a;
        }
        r = pr + r * (1 - pa);
        g = pg + g * (1 - pa);
        b = pb + b * (1 - pa);
    }
    return qRgb(int(std::lround(r)), int(std::lround(g)), int(std::lround(b)));
}

TEST(ViewPainting, atAFractionalFactorThePicturesAreScaledSmoothlyFromTheNextLargerSet)
{
    std::map<std::string, QImage> pictures;
    for (const Element& e : catalogue())
        if (e.picture != PictureKind::None && e.picture != PictureKind::DigitPlace)
            pictures[std::string(e.name)] = busyPicture(e.pictureWidth * 2, e.pictureHeight * 2, e.order);
    LitConsole lit;
    const qreal factor = 1.5;
    const QImage painted = lit.window.form.renderImage(factor);
    ASSERT_EQ(painted.size(), QSize(575, 870));
    // Qt blends with 8-bit weights: a few levels of rounding are its own.
    // Unscaled, unsmoothed or shifted pictures differ on most pixels.
    int off = 0, checked = 0;
    for (int y = 0; y < painted.height(); y += 3)
        for (int x = 0; x < painted.width(); x += 2) {
            const QRgb want = expectedPixel(lit, pictures, factor, x, y);
            const QRgb got = painted.pixel(x, y);
            ++checked;
            if (std::abs(qRed(got) - qRed(want)) > 6 || std::abs(qGreen(got) - qGreen(want)) > 6
                || std::abs(qBlue(got) - qBlue(want)) > 6) {
                ++off;
            }
        }
    EXPECT_LE(off, checked / 1000) << off << " of " << checked << " pixels differ by more than 6 levels";
}

} // namespace
} // namespace mombaro
