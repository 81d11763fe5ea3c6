#include "app/screen_painter.h"

#include "display/elements.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace mombaro {
namespace {

// Where every pixel of the picture lands on a whole number of device pixels
// it is copied as it is (crisp); elsewhere it is scaled smoothly, or its
// pixels would come out uneven.
void drawAt(QPainter& painter, const Element& e, const QPixmap& picture, qreal deviceFactor)
{
    const qreal perPixel = deviceFactor / picture.devicePixelRatio();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, std::abs(perPixel - std::round(perPixel)) > 1e-9);
    painter.drawPixmap(e.place.left, e.place.top, picture);
}

void drawMark(QPainter& painter, const QString& text)
{
    const QRectF box = pausedMarkPlace();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor(255, 214, 102), 1.5));
    painter.setBrush(QColor(0, 0, 0, 200));
    painter.drawRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), 5, 5);
    QFont font(QStringLiteral("Liberation Sans"));
    // A note is longer than the word PAUSED: smaller, closer letters.
    const bool word = text.size() <= 6;
    font.setPixelSize(word ? 16 : 11);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, word ? 3 : 1);
    painter.setFont(font);
    painter.drawText(box, Qt::AlignCenter, text);
}

} // namespace

bool isLcdSegment(ElementId id)
{
    const PictureKind kind = element(id).picture;
    if (kind != PictureKind::TwoColour && kind != PictureKind::SixteenColour && kind != PictureKind::DigitPlace)
        return false;
    const Rect& lcd = element(el::Im_BaseSchermo).place;
    const Rect& place = element(id).place;
    return place.left >= lcd.left && place.top >= lcd.top && place.left + place.width <= lcd.left + lcd.width
        && place.top + place.height <= lcd.top + lcd.height;
}

QRect pausedMarkPlace()
{
    // The LCD's lowest segments end at y 226; its window ends at 273.
    const Rect& lcd = element(el::Im_BaseSchermo).place;
    const int width = 124;
    return QRect(lcd.left + (lcd.width - width) / 2, 236, width, 28);
}

void paintScreen(QPainter& painter, const QRect& area, const Screen& screen, const PictureBook& pictures,
                 qreal deviceFactor, bool faintSegments)
{
    for (ElementId id = 0; id < kElementCount; ++id) {
        const Element& e = element(id);
        const QRect place(e.place.left, e.place.top, e.place.width, e.place.height);
        if (!place.intersects(area))
            continue;
        bool lit = screen.visible(id);
        if (!lit && !(faintSegments && isLcdSegment(id)))
            continue;
        ElementId shown = id;
        if (e.picture == PictureKind::DigitPlace) {
            // A digit place shows a copy of a digit picture, or nothing (a
            // faint 8 when unlit segments show).
            const int digit = screen.digit(digitPlaceNumber(id));
            if (digit != kNoDigit) {
                shown = digitPictureElement(digit);
            } else if (faintSegments) {
                shown = digitPictureElement(8);
                lit = false;
            } else {
                continue;
            }
        }
        if (lit) {
            const QPixmap& picture = pictures.picture(shown, deviceFactor);
            if (!picture.isNull())
                drawAt(painter, e, picture, deviceFactor);
            continue;
        }
        const QPixmap& shadow = pictures.faint(shown, deviceFactor);
        if (shadow.isNull())
            continue;
        painter.save();
        painter.setOpacity(kFaintOpacity);
        drawAt(painter, e, shadow, deviceFactor);
        painter.restore();
    }
}

void paintView(QPainter& painter, const ViewMapping& view, const QRect& deviceArea, const Screen& screen,
               const PictureBook& pictures, const PlayerLook& look)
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
        const QRect consoleArea = view.consoleRect(area) & view.shown;
        paintScreen(painter, consoleArea, screen, pictures, view.factor, look.faintSegments);
        if ((look.paused || !look.note.isEmpty()) && consoleArea.intersects(pausedMarkPlace()))
            drawMark(painter, look.note.isEmpty() ? QStringLiteral("PAUSED") : look.note);
    }
    painter.restore();
}

} // namespace mombaro
