#include "app/screen_painter.h"

#include <QPainter>
#include <QPaintDevice>

#include <cmath>

namespace mombaro {

void paintScreen(QPainter& painter, const QRect& area, const Screen& screen,
                 const PictureBook& pictures)
{
    // On a screen of a fractional scale the pictures of the next larger set
    // are scaled down: smoothly, or their pixels would come out uneven. At a
    // whole scale every pixel lands on a whole number of pixels.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    if (ratio != std::floor(ratio))
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (ElementId id = 0; id < kElementCount; ++id) {
        const Element& e = element(id);
        if (!screen.visible(id))
            continue;
        const QRect place(e.place.left, e.place.top, e.place.width, e.place.height);
        if (!place.intersects(area))
            continue;
        const QPixmap* picture = &pictures.picture(id);
        if (e.picture == PictureKind::DigitPlace) {
            // A digit place shows a copy of a digit picture, or nothing.
            const int digit = screen.digit(digitPlaceNumber(id));
            if (digit == kNoDigit)
                continue;
            picture = &pictures.picture(digitPictureElement(digit));
        }
        if (!picture->isNull())
            painter.drawPixmap(e.place.left, e.place.top, *picture);
    }
}

} // namespace mombaro
