/*
 * Fits a part of the console into an area of device pixels and converts points and rectangles both
 * ways. fitView() and windowView() fill in a ViewMapping, and its conversions then rest on shown,
 * factor and origin alone. They do not clamp, so a device point beside the picture gives a console
 * point outside shown. Rectangles grow outward to whole pixels, so one converted there and back
 * can come out larger.
 */
#include "app/console_view.h"

#include "display/catalogue.h"

#include <algorithm>
#include <cmath>

namespace mombaro {
namespace {

// Factors such as 900 / 580 do not multiply back out exactly; an edge this
// close to a whole pixel is that pixel's.
constexpr double kSlack = 1e-9;

int floorOf(double v) { return int(std::floor(v + kSlack)); }
int ceilOf(double v) { return int(std::ceil(v - kSlack)); }

} // namespace

QRect shownPart(ConsoleView view)
{
    if (view == ConsoleView::ScreenOnly) {
        const Rect& lcd = element(elementId("Im_BaseSchermo")).place;
        return QRect(lcd.left, lcd.top, lcd.width, lcd.height);
    }
    return QRect(0, 0, kWindowWidth, kWindowHeight);
}

QPoint ViewMapping::consolePointAt(QPoint device) const
{
    // The half takes the pixel's centre: at factor 1.5 with both corners at 0, device pixel 1
    // gives 1.5 / 1.5, console pixel 1.
    return shown.topLeft()
        + QPoint(floorOf((device.x() - origin.x() + 0.5) / factor), floorOf((device.y() - origin.y() + 0.5) / factor));
}

QRect ViewMapping::deviceRect(const QRect& console) const
{
    const double left = origin.x() + (console.left() - shown.left()) * factor;
    const double top = origin.y() + (console.top() - shown.top()) * factor;
    // Uses the width because QRect::right() is the last pixel inside, not the edge; the minus 1
    // below turns the edge back into such a pixel. At factor 1.5 from 0, console pixel 1 spans 1.5
    // to 3, device pixels 1 to 2.
    const double right = origin.x() + (console.left() + console.width() - shown.left()) * factor;
    const double bottom = origin.y() + (console.top() + console.height() - shown.top()) * factor;
    return QRect(QPoint(floorOf(left), floorOf(top)), QPoint(ceilOf(right) - 1, ceilOf(bottom) - 1));
}

QRect ViewMapping::consoleRect(const QRect& device) const
{
    const double left = (device.left() - origin.x()) / factor;
    const double top = (device.top() - origin.y()) / factor;
    const double right = (device.left() + device.width() - origin.x()) / factor;
    const double bottom = (device.top() + device.height() - origin.y()) / factor;
    return QRect(shown.topLeft() + QPoint(floorOf(left), floorOf(top)),
                 shown.topLeft() + QPoint(ceilOf(right) - 1, ceilOf(bottom) - 1));
}

bool ViewMapping::wholeFactor() const { return std::abs(factor - std::round(factor)) < 1e-9; }

ViewMapping fitView(const QRect& shown, QSize area)
{
    ViewMapping view;
    view.shown = shown;
    // The smaller ratio keeps both sides inside: 200 by 100 in 1000 by 400 gives min(5, 4) = 4,
    // and the origin is (100, 0).
    view.factor = std::min(double(area.width()) / shown.width(), double(area.height()) / shown.height());
    view.origin = QPoint(floorOf((area.width() - shown.width() * view.factor) / 2),
                         floorOf((area.height() - shown.height() * view.factor) / 2));
    return view;
}

ViewMapping windowView(double devicePixelRatio)
{
    return ViewMapping{shownPart(ConsoleView::Window), devicePixelRatio, QPoint(0, 0)};
}

} // namespace mombaro
