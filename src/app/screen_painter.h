#pragma once
// Paints the console as the screen state says: every visible element in
// painting order, each picture at its place and own size.
//
// Two things the player may ask for are the view's own, never the console's:
// faint unlit segments (every hidden segment of the LCD drawn from its own
// picture at a low opacity, at its place in the painting order, black left
// out; an empty digit place shows a faint 8), and the mark of a pause, over
// the strip at the bottom of the LCD where no segment lies.

#include "app/console_view.h"
#include "app/picture_book.h"
#include "display/screen.h"

#include <QString>

class QPainter;
class QRect;

namespace mombaro {

struct PlayerLook {
    bool faintSegments = false;
    bool paused = false;
    // A short note shown for a moment in the mark's place ("SAVED IN SLOT 1"),
    // over the pause's mark.
    QString note;
};

// How strongly an unlit segment shows.
inline constexpr qreal kFaintOpacity = 0.14;

// Whether the element is one of the LCD's segments (a digit place included),
// whose shadow shows when faint segments are on. The digit pictures the
// places copy lie outside the LCD and never show.
bool isLcdSegment(ElementId id);

// Where the pause's mark (and a note) sits, in console pixels: in the LCD,
// below every segment.
QRect pausedMarkPlace();

// Paints the console pixels of `area` with the painter's coordinates in
// console pixels, each of them `deviceFactor` device pixels on the painted
// device.
void paintScreen(QPainter& painter, const QRect& area, const Screen& screen, const PictureBook& pictures,
                 qreal deviceFactor, bool faintSegments = false);

// Paints a rectangle of device pixels of a view: black, and the shown part of
// the console over it, with the pause's mark when paused. The painter's
// coordinates are device pixels.
void paintView(QPainter& painter, const ViewMapping& view, const QRect& deviceArea, const Screen& screen,
               const PictureBook& pictures, const PlayerLook& look = {});

} // namespace mombaro
