#pragma once
// Paints the console as the screen state says: every visible element in
// painting order, each picture at its place and own size.

#include "app/console_view.h"
#include "app/picture_book.h"
#include "display/screen.h"

class QPainter;
class QRect;

namespace mombaro {

// Paints the console pixels of `area` with the painter's coordinates in
// console pixels, each of them `deviceFactor` device pixels on the painted
// device.
void paintScreen(QPainter& painter, const QRect& area, const Screen& screen, const PictureBook& pictures,
                 qreal deviceFactor);

// Paints a rectangle of device pixels of a view: black, and the shown part of
// the console over it. The painter's coordinates are device pixels.
void paintView(QPainter& painter, const ViewMapping& view, const QRect& deviceArea, const Screen& screen,
               const PictureBook& pictures);

} // namespace mombaro
