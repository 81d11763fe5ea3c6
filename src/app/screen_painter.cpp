#include "app/screen_painter.h"

#include <QPainter>

namespace mombaro {

void paintScreen(QPainter& painter, const QRect& area, const Screen& screen,
                 const PictureBook& pictures)
{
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
