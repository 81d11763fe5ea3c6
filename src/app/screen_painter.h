#pragma once
// Paints the console window as the screen state says: every visible element
// in painting order, each picture at its place and own size.

#include "app/picture_book.h"
#include "display/screen.h"

class QPainter;
class QRect;

namespace mombaro {

void paintScreen(QPainter& painter, const QRect& area, const Screen& screen,
                 const PictureBook& pictures);

} // namespace mombaro
