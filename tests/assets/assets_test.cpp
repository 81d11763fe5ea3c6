// Checks the artwork and sounds shipped in assets/ against what the program
// expects of them: one picture per catalogue element at its exact size, the
// colour limits and black backgrounds of the screen segments, their twins
// drawn at 2x and 3x, the desktop icons, the manual and its pictures, and
// eleven WAV files in the one format the sound backend is built for.

#include "display/catalogue.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QString>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace mombaro {
// Failure messages name the element instead of dumping its bytes.
void PrintTo(const Element& e, std::ostream* os)
{
    *os << e.name;
}
} // namespace mombaro

namespace {

using mombaro::Element;
using mombaro::PictureKind;

const QString kAssets = QStringLiteral(MOMBARO_ASSETS_DIR);

QString assetPath(const QString& file)
{
    return kAssets + QLatin1Char('/') + file;
}

QString pictureFile(const Element& e)
{
    return QString::fromUtf8(e.name.data(), static_cast<qsizetype>(e.name.size())) + QStringLiteral(".png");
}

bool hasPicture(const Element& e)
{
    return e.picture == PictureKind::Colour || e.picture == PictureKind::TwoColour ||
           e.picture == PictureKind::SixteenColour;
}

bool isScreenPicture(const Element& e)
{
    return e.picture == PictureKind::TwoColour || e.picture == PictureKind::SixteenColour;
}

std::vector<Element> elements(bool (*keep)(const Element&))
{
    std::vector<Element> out;
    for (const Element& e : mombaro::catalogue())
        if (keep(e))
            out.push_back(e);
    return out;
}

std::string elementName(const ::testing::TestParamInfo<Element>& info)
{
    return std::string(info.param.name);
}

constexpr QRgb kBlack = 0x000000;

QRgb rgbAt(const QImage& im, int x, int y)
{
    return im.pixel(x, y) & 0xFFFFFF;
}

std::set<QRgb> coloursOf(const QImage& im)
{
    std::set<QRgb> out;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x)
            out.insert(rgbAt(im, x, y));
    return out;
}

double meanLightness(const QImage& im)
{
    double sum = 0;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x)
            sum += QColor(im.pixel(x, y)).lightnessF();
    return sum / (im.width() * im.height());
}

// --- pictures of the catalogue ---------------------------------------------------

class ElementPicture : public ::testing::TestWithParam<Element> {};

TEST_P(ElementPicture, existsAtThePictureSizeOfTheCatalogue)
{
    const Element& e = GetParam();
    QImage im;
    ASSERT_TRUE(im.load(assetPath(pictureFile(e)))) << "cannot load " << pictureFile(e).toStdString();
    EXPECT_EQ(im.width(), e.pictureWidth);
    EXPECT_EQ(im.height(), e.pictureHeight);
}

TEST_P(ElementPicture, isOpaque)
{
    // The transparent segments are keyed on their bottom-left colour, not on
    // an alpha channel; a half-transparent pixel would blend with the case.
    QImage im(assetPath(pictureFile(GetParam())));
    ASSERT_FALSE(im.isNull());
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x)
            ASSERT_EQ(qAlpha(im.pixel(x, y)), 255) << "at " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, ElementPicture, ::testing::ValuesIn(elements(hasPicture)), elementName);

class ScreenPicture : public ::testing::TestWithParam<Element> {};

TEST_P(ScreenPicture, keepsToItsNumberOfColours)
{
    const Element& e = GetParam();
    QImage im(assetPath(pictureFile(e)));
    ASSERT_FALSE(im.isNull());
    const std::size_t limit = e.picture == PictureKind::TwoColour ? 2 : 16;
    EXPECT_LE(coloursOf(im).size(), limit);
}

TEST_P(ScreenPicture, isDrawnOnBlackWithBlackBottomLeftPixel)
{
    // A transparent segment leaves out the colour of its bottom-left pixel:
    // it must be the black of the background, or the segment would cut a
    // hole of some other colour, or paint its background over the screen.
    const Element& e = GetParam();
    QImage im(assetPath(pictureFile(e)));
    ASSERT_FALSE(im.isNull());
    EXPECT_EQ(rgbAt(im, 0, im.height() - 1), kBlack);
    EXPECT_TRUE(coloursOf(im).count(kBlack)) << "no black background";
}

TEST_P(ScreenPicture, showsSomethingBesidesBlack)
{
    QImage im(assetPath(pictureFile(GetParam())));
    ASSERT_FALSE(im.isNull());
    const auto colours = coloursOf(im);
    EXPECT_TRUE(std::any_of(colours.begin(), colours.end(), [](QRgb c) { return c != kBlack; }));
}

INSTANTIATE_TEST_SUITE_P(Catalogue, ScreenPicture, ::testing::ValuesIn(elements(isScreenPicture)), elementName);

class NoPicture : public ::testing::TestWithParam<Element> {};

TEST_P(NoPicture, hasNoPictureFile)
{
    // Hot spots, the empty digit and the digit places paint nothing of their
    // own; a file under their name would be a picture nobody shows.
    EXPECT_FALSE(QFile::exists(assetPath(pictureFile(GetParam()))));
}

INSTANTIATE_TEST_SUITE_P(Catalogue, NoPicture,
                         ::testing::ValuesIn(elements([](const Element& e) { return !hasPicture(e); })),
                         elementName);

TEST(AssetFolder, holdsNoPictureThatNobodyShows)
{
    std::set<QString> known = {QStringLiteral("icon16.png"), QStringLiteral("icon32.png"),
                               QStringLiteral("Im_Piccina.png"), QStringLiteral("Im_Foto.png"),
                               QStringLiteral("screenshot.png")};
    for (const Element& e : mombaro::catalogue())
        if (hasPicture(e))
            known.insert(pictureFile(e));
    const QStringList files = QDir(kAssets).entryList({QStringLiteral("*.png")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& f : files)
        EXPECT_TRUE(known.count(f)) << "unexpected picture " << f.toStdString();
}

TEST(CasePicture, screenWindowIsPureBlack)
{
    // Opaque segments paint their black background over the screen window;
    // anything but pure black there would show their rectangles.
    QImage base(assetPath(QStringLiteral("Im_Base.png")));
    ASSERT_FALSE(base.isNull());
    const auto id = mombaro::findElement("Im_BaseSchermo");
    ASSERT_TRUE(id.has_value());
    const mombaro::Rect r = mombaro::element(*id).place;
    for (int y = r.top; y < r.top + r.height; ++y)
        for (int x = r.left; x < r.left + r.width; ++x)
            ASSERT_EQ(rgbAt(base, x, y), kBlack) << "at " << x << "," << y;
}

class ButtonPicture : public ::testing::TestWithParam<const char*> {};

TEST_P(ButtonPicture, isLighterThanTheCaseBeneathIt)
{
    // Hiding a raised button uncovers the darker button of the case, which
    // reads as pressed; the arrow keys light up while held.
    const auto id = mombaro::findElement(GetParam());
    ASSERT_TRUE(id.has_value());
    const Element& e = mombaro::element(*id);
    QImage button(assetPath(pictureFile(e)));
    QImage base(assetPath(QStringLiteral("Im_Base.png")));
    ASSERT_FALSE(button.isNull());
    ASSERT_FALSE(base.isNull());
    const QImage beneath = base.copy(e.place.left, e.place.top, e.pictureWidth, e.pictureHeight);
    EXPECT_GT(meanLightness(button), meanLightness(beneath) + 0.02);
}

INSTANTIATE_TEST_SUITE_P(Console, ButtonPicture,
                         ::testing::Values("Puls_GameA", "Puls_GameB", "Puls_Time", "Puls_Sx", "Puls_Dx"));

struct OtherPicture {
    const char* file;
    int width;
    int height;
};

void PrintTo(const OtherPicture& p, std::ostream* os)
{
    *os << p.file;
}

class WindowPicture : public ::testing::TestWithParam<OtherPicture> {};

TEST_P(WindowPicture, hasItsSize)
{
    QImage im(assetPath(QString::fromLatin1(GetParam().file)));
    ASSERT_FALSE(im.isNull()) << GetParam().file;
    EXPECT_EQ(im.width(), GetParam().width);
    EXPECT_EQ(im.height(), GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(Shell, WindowPicture,
                         ::testing::Values(OtherPicture{"icon16.png", 16, 16}, OtherPicture{"icon32.png", 32, 32},
                                           OtherPicture{"Im_Piccina.png", 198, 130},
                                           OtherPicture{"Im_Foto.png", 252, 200}));

// --- the same pictures at 2x and 3x -----------------------------------------------

// Every picture the window, the splash window and the About box show, with
// what its 1x file promises; each has a twin k times the size in assets/<k>x/.
struct ShippedPicture {
    QString file;
    PictureKind kind;
};

std::vector<ShippedPicture> shippedPictures()
{
    std::vector<ShippedPicture> out;
    for (const Element& e : mombaro::catalogue())
        if (hasPicture(e))
            out.push_back({pictureFile(e), e.picture});
    for (const char* f : {"icon16.png", "icon32.png", "Im_Piccina.png", "Im_Foto.png"})
        out.push_back({QString::fromLatin1(f), PictureKind::Colour});
    return out;
}

QString twinPath(const ShippedPicture& p, int scale)
{
    return QStringLiteral("%1x/%2").arg(scale).arg(p.file);
}

bool isLit(QRgb c)
{
    return (c & 0xFFFFFF) != kBlack;
}

// A picture k times the size brought back to 1x: each block of k x k pixels
// is lit when at least half of its pixels are.
std::vector<bool> litBlocks(const QImage& big, int k, int w, int h)
{
    std::vector<bool> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int lit = 0;
            for (int j = 0; j < k; ++j)
                for (int i = 0; i < k; ++i)
                    lit += isLit(big.pixel(x * k + i, y * k + j)) ? 1 : 0;
            out[static_cast<std::size_t>(y * w + x)] = 2 * lit >= k * k;
        }
    return out;
}

// Share of the 1x pixels whose lit state differs from the twin's block
// moved by (dx, dy); outside the twin counts as dark.
double litMismatch(const QImage& one, const std::vector<bool>& blocks, int dx, int dy)
{
    const int w = one.width();
    const int h = one.height();
    int differ = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int bx = x + dx;
            const int by = y + dy;
            const bool twin = bx >= 0 && bx < w && by >= 0 && by < h && blocks[static_cast<std::size_t>(by * w + bx)];
            differ += (isLit(one.pixel(x, y)) != twin) ? 1 : 0;
        }
    return static_cast<double>(differ) / (w * h);
}

// The twin averaged over k x k blocks (colour and alpha), as a 1x picture.
QImage boxDown(const QImage& big, int k, int w, int h)
{
    QImage out(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int r = 0;
            int g = 0;
            int b = 0;
            int a = 0;
            for (int j = 0; j < k; ++j)
                for (int i = 0; i < k; ++i) {
                    const QRgb c = big.pixel(x * k + i, y * k + j);
                    r += qRed(c);
                    g += qGreen(c);
                    b += qBlue(c);
                    a += qAlpha(c);
                }
            const int n = k * k;
            out.setPixel(x, y, qRgba(r / n, g / n, b / n, a / n));
        }
    return out;
}

// Mean difference per channel (0..255) of the 1x picture and the reduced
// twin moved by (dx, dy), over the pixels both cover.
double meanDifference(const QImage& one, const QImage& down, int dx, int dy)
{
    double sum = 0;
    int n = 0;
    for (int y = std::max(0, -dy); y < std::min(one.height(), one.height() - dy); ++y)
        for (int x = std::max(0, -dx); x < std::min(one.width(), one.width() - dx); ++x) {
            const QRgb a = one.pixel(x, y);
            const QRgb b = down.pixel(x + dx, y + dy);
            sum += (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) +
                    std::abs(qAlpha(a) - qAlpha(b))) /
                   4.0;
            ++n;
        }
    return n ? sum / n : 0;
}

const std::pair<int, int> kOnePixelMoves[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

// One test per scale runs through every picture (a process per picture
// would make the suite slow); failures name the picture.
class ScaledTwins : public ::testing::TestWithParam<int> {
protected:
    // Calls check(picture, its 1x image, its twin at this scale) for every
    // shipped picture; stops the test at a picture that cannot be loaded.
    template <typename Check> void forEachTwin(Check check)
    {
        const int k = GetParam();
        for (const ShippedPicture& p : shippedPictures()) {
            SCOPED_TRACE(twinPath(p, k).toStdString());
            const QImage one(assetPath(p.file));
            QImage twin;
            ASSERT_FALSE(one.isNull());
            ASSERT_TRUE(twin.load(assetPath(twinPath(p, k)))) << "cannot load it";
            check(p, one, twin);
        }
    }
};

TEST_P(ScaledTwins, areExactlyScaleTimesTheSize)
{
    const int k = GetParam();
    forEachTwin([&](const ShippedPicture&, const QImage& one, const QImage& twin) {
        EXPECT_EQ(twin.width(), k * one.width());
        EXPECT_EQ(twin.height(), k * one.height());
    });
}

TEST_P(ScaledTwins, keepTheRulesOfTheirKind)
{
    forEachTwin([&](const ShippedPicture& p, const QImage& one, const QImage& twin) {
        EXPECT_EQ(twin.hasAlphaChannel(), one.hasAlphaChannel()) << "only the icons have an alpha channel";
        if (p.kind == PictureKind::Colour)
            return;
        const std::size_t limit = p.kind == PictureKind::TwoColour ? 2 : 16;
        EXPECT_LE(coloursOf(twin).size(), limit);
        // transparent segments are keyed on this pixel at every scale
        EXPECT_EQ(rgbAt(twin, 0, twin.height() - 1), kBlack);
        bool opaque = true;
        for (int y = 0; y < twin.height(); ++y)
            for (int x = 0; x < twin.width(); ++x)
                opaque = opaque && qAlpha(twin.pixel(x, y)) == 255;
        EXPECT_TRUE(opaque);
    });
}

TEST_P(ScaledTwins, showTheirPictureInItsPlace)
{
    // Brought back to 1x a twin must match its picture, and match it worse
    // when moved by one pixel: a wrong, shifted or badly cut twin fails.
    const int k = GetParam();
    forEachTwin([&](const ShippedPicture& p, const QImage& one, const QImage& twin) {
        if (twin.size() != one.size() * k)
            return; // reported by areExactlyScaleTimesTheSize
        if (p.kind == PictureKind::Colour) {
            const QImage down = boxDown(twin, k, one.width(), one.height());
            const double here = meanDifference(one, down, 0, 0);
            EXPECT_LT(here, 12.0);
            for (const auto& [dx, dy] : kOnePixelMoves)
                EXPECT_LT(2 * here, meanDifference(one, down, dx, dy)) << "moved by " << dx << "," << dy;
        } else {
            const auto blocks = litBlocks(twin, k, one.width(), one.height());
            const double here = litMismatch(one, blocks, 0, 0);
            EXPECT_LE(here, 0.12);
            for (const auto& [dx, dy] : kOnePixelMoves)
                EXPECT_LT(here, litMismatch(one, blocks, dx, dy)) << "moved by " << dx << "," << dy;
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledTwins, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "x";
                         });

TEST(ScaledFolders, holdOnlyTwinsOfShippedPictures)
{
    for (const char* folder : {"2x", "3x"}) {
        const QStringList files = QDir(assetPath(QString::fromLatin1(folder))).entryList({QStringLiteral("*")}, QDir::Files);
        ASSERT_FALSE(files.isEmpty()) << folder;
        for (const QString& f : files)
            EXPECT_TRUE(QFile::exists(assetPath(f))) << folder << "/" << f.toStdString() << " has no 1x picture";
    }
}

// --- desktop icons and the screenshot ------------------------------------------------

class DesktopIcon : public ::testing::TestWithParam<int> {};

TEST_P(DesktopIcon, isSquareAtItsSizeWithATransparentCorner)
{
    const int size = GetParam();
    QImage im;
    ASSERT_TRUE(im.load(assetPath(QStringLiteral("icons/mombaro-%1.png").arg(size))));
    EXPECT_EQ(im.width(), size);
    EXPECT_EQ(im.height(), size);
    // a round face: the corners show the desktop, the middle is solid
    EXPECT_EQ(qAlpha(im.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(im.pixel(size / 2, size / 2)), 255);
}

INSTANTIATE_TEST_SUITE_P(Icons, DesktopIcon, ::testing::Values(16, 32, 48, 64, 128, 256));

TEST(DesktopIcon, smallSizesAreTheWindowIcons)
{
    for (int size : {16, 32}) {
        const QImage desktop(assetPath(QStringLiteral("icons/mombaro-%1.png").arg(size)));
        const QImage window(assetPath(QStringLiteral("icon%1.png").arg(size)));
        ASSERT_FALSE(desktop.isNull());
        ASSERT_FALSE(window.isNull());
        EXPECT_EQ(desktop.convertToFormat(QImage::Format_ARGB32), window.convertToFormat(QImage::Format_ARGB32))
            << size;
    }
}

// 16 and 32 pixels are drawn for their size: every pixel one of the
// drawing's few colours, wholly shown or wholly transparent. A reduction of
// the large drawing has hundreds of blended colours and soft edges.
class PixelIcon : public ::testing::TestWithParam<int> {};

TEST_P(PixelIcon, hasWholePixelsOfFewColours)
{
    const int size = GetParam();
    const QImage im = QImage(assetPath(QStringLiteral("icons/mombaro-%1.png").arg(size)))
                          .convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(im.isNull());
    std::set<QRgb> colours;
    int soft = 0;
    for (int y = 0; y < im.height(); ++y) {
        for (int x = 0; x < im.width(); ++x) {
            const QRgb p = im.pixel(x, y);
            if (qAlpha(p) != 0 && qAlpha(p) != 255)
                ++soft;
            else if (qAlpha(p) == 255)
                colours.insert(p);
        }
    }
    EXPECT_EQ(soft, 0) << "pixels neither shown nor transparent";
    EXPECT_LE(colours.size(), 8u);
}

INSTANTIATE_TEST_SUITE_P(Icons, PixelIcon, ::testing::Values(16, 32));

TEST(DesktopIcon, scalableIconIsAnSvgDocument)
{
    QFile f(assetPath(QStringLiteral("icons/mombaro.svg")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&f);
    int shapes = 0;
    QString root;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (root.isEmpty()) {
            root = xml.name().toString();
            EXPECT_EQ(xml.namespaceUri().toString(), QStringLiteral("http://www.w3.org/2000/svg"));
            EXPECT_FALSE(xml.attributes().value(QStringLiteral("viewBox")).isEmpty());
        } else if (xml.name() != QStringLiteral("title")) {
            ++shapes;
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(root, QStringLiteral("svg"));
    EXPECT_GE(shapes, 5);
}

// The print "JUGGLE THE PINEAPPLES!" at the lower left of the case stands
// clear of the three pineapples under it and of every element painted over
// the case, in the case picture of each scale.
class CaseLabel : public ::testing::TestWithParam<int> {};

TEST_P(CaseLabel, standsClearOfThePineapplesAndOfEveryElement)
{
    const int k = GetParam();
    const QImage base = QImage(assetPath(k == 1 ? QStringLiteral("Im_Base.png")
                                                : QStringLiteral("%1x/Im_Base.png").arg(k)))
                            .convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(base.width(), mombaro::kWindowWidth * k);
    // The corner below the LEFT button's caption, in window pixels.
    const int left = 50, right = 160, top = 472, bottom = 575;
    int lowestPrint = -1;      // in picture pixels
    int highestFruit = 1 << 30;
    std::vector<std::pair<int, int>> print; // window pixels holding the print's ink
    for (int y = top * k; y < bottom * k; ++y) {
        for (int x = left * k; x < right * k; ++x) {
            const QColor c(base.pixel(x, y));
            const bool navy = c.blue() > c.red() + 25 && c.red() < 140;
            const bool fruit = c.green() > c.blue() + 50 || (c.red() > 150 && c.red() > c.blue() + 80);
            if (navy) {
                lowestPrint = std::max(lowestPrint, y);
                print.emplace_back(x / k, y / k);
            }
            if (fruit)
                highestFruit = std::min(highestFruit, y);
        }
    }
    ASSERT_GE(lowestPrint, 0) << "no print found";
    ASSERT_LT(highestFruit, bottom * k) << "no pineapple found";
    EXPECT_LT(lowestPrint + k, highestFruit) << "the print runs into the pineapples: its last row is "
                                             << lowestPrint << ", the first pineapple row " << highestFruit;
    for (const Element& e : mombaro::catalogue()) {
        if (e.name == "Im_Base" || e.name == "Im_BaseTop")
            continue;
        const auto inside = std::count_if(print.begin(), print.end(),
                                          [&](const auto& p) { return e.place.contains(p.first, p.second); });
        EXPECT_EQ(inside, 0) << "the print lies under " << e.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, CaseLabel, ::testing::Values(1, 2, 3));

TEST(Screenshot, showsTheConsoleAtTwiceItsSize)
{
    const QImage shot(assetPath(QStringLiteral("screenshot.png")));
    const QImage base(assetPath(QStringLiteral("2x/Im_Base.png")));
    ASSERT_FALSE(shot.isNull());
    ASSERT_FALSE(base.isNull());
    ASSERT_EQ(shot.size(), QSize(2 * mombaro::kWindowWidth, 2 * mombaro::kWindowHeight));
    // outside the screen window it is the case itself
    for (const QPoint p : {QPoint(20, 20), QPoint(180, 830), QPoint(600, 1100), QPoint(383, 640)})
        EXPECT_EQ(shot.pixel(p) & 0xFFFFFF, base.pixel(p) & 0xFFFFFF) << p.x() << "," << p.y();
    // and something is lit on the screen
    const auto id = mombaro::findElement("Im_BaseSchermo");
    ASSERT_TRUE(id.has_value());
    const mombaro::Rect r = mombaro::element(*id).place;
    const QImage screen = shot.copy(2 * r.left, 2 * r.top, 2 * r.width, 2 * r.height);
    EXPECT_GT(coloursOf(screen).size(), 5u);
}

// --- the manual -------------------------------------------------------------------

struct ManualPicture {
    QString src;
    int width;
    int height;
    QString twice;  // the picture for a scale factor of 2 (srcset "... 2x"), if any
};

// The pictures index.html shows, with the size it gives them.
std::vector<ManualPicture> manualPictures(const QString& html)
{
    std::vector<ManualPicture> out;
    static const QRegularExpression img(QStringLiteral("<img\\b[^>]*>"));
    static const QRegularExpression src(QStringLiteral("\\bsrc=\"([^\"]*)\""));
    static const QRegularExpression srcset(QStringLiteral("\\bsrcset=\"([^\" ]+) 2x\""));
    static const QRegularExpression width(QStringLiteral("\\bwidth=\"(\\d+)\""));
    static const QRegularExpression height(QStringLiteral("\\bheight=\"(\\d+)\""));
    for (auto it = img.globalMatch(html); it.hasNext();) {
        const QString tag = it.next().captured(0);
        out.push_back({src.match(tag).captured(1), width.match(tag).captured(1).toInt(),
                       height.match(tag).captured(1).toInt(), srcset.match(tag).captured(1)});
    }
    return out;
}

QString manualText()
{
    QFile f(assetPath(QStringLiteral("manual/index.html")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

TEST(Manual, showsEachOfItsPicturesAtItsOwnSize)
{
    const QString html = manualText();
    ASSERT_FALSE(html.isEmpty());
    const auto pictures = manualPictures(html);
    ASSERT_FALSE(pictures.empty());
    for (const ManualPicture& p : pictures) {
        QImage im;
        ASSERT_TRUE(im.load(assetPath(QStringLiteral("manual/") + p.src))) << "missing " << p.src.toStdString();
        EXPECT_EQ(im.width(), p.width) << p.src.toStdString();
        EXPECT_EQ(im.height(), p.height) << p.src.toStdString();
        if (p.twice.isEmpty())
            continue;
        QImage twice;
        ASSERT_TRUE(twice.load(assetPath(QStringLiteral("manual/") + p.twice))) << "missing " << p.twice.toStdString();
        EXPECT_EQ(twice.size(), im.size() * 2) << p.twice.toStdString();
    }
}

TEST(Manual, everyPictureInItsFolderIsShown)
{
    std::set<QString> shown;
    for (const ManualPicture& p : manualPictures(manualText())) {
        shown.insert(p.src);
        shown.insert(p.twice);
    }
    const QStringList files = QDir(assetPath(QStringLiteral("manual"))).entryList({QStringLiteral("*.png")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& f : files)
        EXPECT_TRUE(shown.count(f)) << f.toStdString() << " is not in the manual";
}

TEST(Manual, needsNothingFromOutside)
{
    // It is opened from the disk, perhaps with no network: no scripts, and
    // every link and picture is a file beside it or a place in the page.
    const QString html = manualText();
    ASSERT_FALSE(html.isEmpty());
    EXPECT_FALSE(html.contains(QStringLiteral("<script"), Qt::CaseInsensitive));
    static const QRegularExpression ref(QStringLiteral("\\b(?:src|srcset|href)=\"([^\"]*)\""));
    for (auto it = ref.globalMatch(html); it.hasNext();) {
        const QString target = it.next().captured(1);
        EXPECT_FALSE(target.contains(QLatin1Char(':')) || target.startsWith(QStringLiteral("//")) ||
                     target.contains(QLatin1Char('/')))
            << target.toStdString();
    }
}

std::string readText(const QString& file)
{
    std::ifstream in(assetPath(file).toStdString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(AboutPicture, hasAOneLineCaption)
{
    std::string caption = readText(QStringLiteral("Im_Foto.txt"));
    while (!caption.empty() && (caption.back() == '\n' || caption.back() == '\r'))
        caption.pop_back();
    EXPECT_FALSE(caption.empty());
    EXPECT_EQ(caption.find('\n'), std::string::npos);
    EXPECT_LE(caption.size(), 60u);
}

TEST(TextFiles, whatsnewStartsWithThisVersion)
{
    const std::string text = readText(QStringLiteral("whatsnew.txt"));
    EXPECT_EQ(text.rfind("Version " MOMBARO_VERSION, 0), 0u) << text.substr(0, 40);
    EXPECT_FALSE(readText(QStringLiteral("readme.txt")).empty());
}

// --- sounds ----------------------------------------------------------------------

struct Wav {
    int format = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::vector<std::int16_t> samples;
};

std::uint32_t le(const std::string& s, std::size_t at, int bytes)
{
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(s.at(at + static_cast<std::size_t>(i)));
    return v;
}

// Reads a RIFF/WAVE file; empty when it is not one.
std::optional<Wav> readWav(const QString& file)
{
    const std::string s = readText(file);
    if (s.size() < 12 || s.compare(0, 4, "RIFF") != 0 || s.compare(8, 4, "WAVE") != 0)
        return std::nullopt;
    Wav w;
    bool haveFormat = false;
    bool haveData = false;
    std::size_t at = 12;
    while (at + 8 <= s.size()) {
        const std::string id = s.substr(at, 4);
        const std::size_t size = le(s, at + 4, 4);
        const std::size_t body = at + 8;
        if (body + size > s.size())
            return std::nullopt;
        if (id == "fmt " && size >= 16) {
            w.format = static_cast<int>(le(s, body, 2));
            w.channels = static_cast<int>(le(s, body + 2, 2));
            w.rate = static_cast<int>(le(s, body + 4, 4));
            w.bits = static_cast<int>(le(s, body + 14, 2));
            haveFormat = true;
        } else if (id == "data") {
            for (std::size_t i = 0; i + 1 < size; i += 2)
                w.samples.push_back(static_cast<std::int16_t>(le(s, body + i, 2)));
            haveData = true;
        }
        at = body + size + (size & 1);
    }
    if (!haveFormat || !haveData)
        return std::nullopt;
    return w;
}

struct SoundCase {
    const char* file;
    int minMs;
    int maxMs;
};

void PrintTo(const SoundCase& c, std::ostream* os)
{
    *os << c.file;
}

class SoundFile : public ::testing::TestWithParam<SoundCase> {};

QString soundPath(const char* file)
{
    return QStringLiteral("SOUND/") + QString::fromLatin1(file);
}

TEST_P(SoundFile, isMono16BitPcmAtACommonRate)
{
    const auto w = readWav(soundPath(GetParam().file));
    ASSERT_TRUE(w.has_value()) << GetParam().file << " is not a RIFF/WAVE file";
    EXPECT_EQ(w->format, 1);
    EXPECT_EQ(w->channels, 1);
    EXPECT_EQ(w->bits, 16);
    EXPECT_TRUE(w->rate == 22050 || w->rate == 44100) << w->rate;
}

TEST_P(SoundFile, lastsAsLongAsItsSequence)
{
    const auto w = readWav(soundPath(GetParam().file));
    ASSERT_TRUE(w.has_value());
    ASSERT_GT(w->rate, 0);
    const double ms = 1000.0 * static_cast<double>(w->samples.size()) / w->rate;
    EXPECT_GE(ms, GetParam().minMs);
    EXPECT_LE(ms, GetParam().maxMs);
}

TEST_P(SoundFile, isAudibleWithoutClippingOrClicks)
{
    const auto w = readWav(soundPath(GetParam().file));
    ASSERT_TRUE(w.has_value());
    ASSERT_FALSE(w->samples.empty());
    int peak = 0;
    for (std::int16_t s : w->samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_LT(peak, 32767 * 9 / 10) << "too loud";
    EXPECT_GT(peak, 32767 / 20) << "too quiet";
    // the sound fades in and out instead of starting or ending mid-wave
    EXPECT_LT(std::abs(static_cast<int>(w->samples.front())), 330);
    EXPECT_LT(std::abs(static_cast<int>(w->samples.back())), 330);
}

INSTANTIATE_TEST_SUITE_P(
    Sounds, SoundFile,
    ::testing::Values(SoundCase{"START.WAV", 2700, 3100}, SoundCase{"MISS.WAV", 500, 1900},
                      SoundCase{"MISS2.WAV", 2000, 2400}, SoundCase{"MISS3.WAV", 2000, 2400},
                      SoundCase{"OVER.WAV", 3500, 3900}, SoundCase{"CHANCE.WAV", 3600, 4000},
                      SoundCase{"BEEP.WAV", 30, 120}, SoundCase{"BOOP.WAV", 30, 120},
                      SoundCase{"BIIP.WAV", 30, 120}, SoundCase{"BLEEP.WAV", 30, 120},
                      SoundCase{"STEP.WAV", 30, 120}),
    [](const ::testing::TestParamInfo<SoundCase>& info) {
        std::string n = info.param.file;
        return n.substr(0, n.find('.'));
    });

// Pitch from the zero crossings: a square wave crosses zero twice a period.
double pitchHz(const Wav& w)
{
    int crossings = 0;
    for (std::size_t i = 1; i < w.samples.size(); ++i)
        if ((w.samples[i - 1] < 0) != (w.samples[i] < 0))
            ++crossings;
    return crossings / 2.0 / (static_cast<double>(w.samples.size()) / w.rate);
}

TEST(ShortSounds, eachHasItsOwnPitch)
{
    // The blips of a tick, a flame, a step and the two kinds of catch must
    // be told apart by ear.
    const char* files[] = {"BEEP.WAV", "BOOP.WAV", "BIIP.WAV", "BLEEP.WAV", "STEP.WAV"};
    std::vector<std::pair<std::string, double>> pitches;
    for (const char* f : files) {
        const auto w = readWav(soundPath(f));
        ASSERT_TRUE(w.has_value()) << f;
        pitches.emplace_back(f, pitchHz(*w));
    }
    for (std::size_t i = 0; i < pitches.size(); ++i)
        for (std::size_t j = i + 1; j < pitches.size(); ++j) {
            const double lo = std::min(pitches[i].second, pitches[j].second);
            const double hi = std::max(pitches[i].second, pitches[j].second);
            EXPECT_GT(hi / lo, 1.15) << pitches[i].first << " " << pitches[i].second << " Hz and "
                                     << pitches[j].first << " " << pitches[j].second << " Hz";
        }
}

} // namespace
