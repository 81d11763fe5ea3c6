#include "app/screen_painter.h"

#include <QPainter>

#include <cmath>

namespace mombaro {

void paintScreen(QPainter& painter, const QRect& area, const Screen& screen, const PictureBook& pictures,
                 qreal deviceFactor)
{
    for (ElementId id = 0; id < kElementCount; ++id) {
        const Element& e = element(id);
        if (!screen.visible(id))
            continue;
        const QRect place(e.place.left, e.place.top, e.place.width, e.place.height);
        if (!place.intersects(area))
            continue;
        const QPixmap* picture = &pictures.picture(id, deviceFactor);
        if (e.picture == PictureKind::DigitPlace) {
            // A digit place shows a copy of a digit picture, or nothing.
            const int digit = screen.digit(digitPlaceNumber(id));
            if (digit == kNoDigit)
                continue;
            picture = &pictures.picture(digitPictureElement(digit), deviceFactor);
        }
        if (picture->isNull())
            continue;
        // Where every pixel of the picture lands on a whole number of device
        // pixels it is copied as it is (crisp); elsewhere it is scaled
        // smoothly, or its pixels would come out uneven.
        const qreal perPixel = deviceFactor / picture->devicePixelRatio();
        painter.setRenderHint(QPainter::SmoothPixmapTransform, std::abs(perPixel - std::round(perPixel)) > 1e-9);
        painter.drawPixmap(e.place.left, e.place.top, *picture);
    }
}

void paintView(QPainter& painter, const ViewMapping& view, const QRect& deviceArea, const Screen& screen,
               const PictureBook& pictures)
{
    painter.save();
    painter.setClipRect(deviceArea, Qt::IntersectClip);
    painter.fillRect(deviceArea, Qt::black);
    const QRect shown = view.deviceRect(view.shown);
    const QRect area = deviceArea & shown;
    if (!area.isEmpty()) {
        // Only the shown part: the view of the LCD alone leaves the case out.
        painter.setClipRect(shown, Qt::IntersectClip);
        painter.translate(view.origin);
        painter.scale(view.factor, view.factor);
        painter.translate(-view.shown.topLeft());
        paintScreen(painter, view.consoleRect(area) & view.shown, screen, pictures, view.factor);
    }
    painter.restore();
}

} // namespace mombaro
