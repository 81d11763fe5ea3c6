#pragma once
// The pictures of the console window's elements, ready to paint: each
// transparent picture already has the colour of its bottom-left pixel left
// out, as the painting rules ask.

#include "display/catalogue.h"

#include <QImage>
#include <QPixmap>
#include <array>
#include <functional>

namespace mombaro {

// The set of pictures drawn for a device pixel ratio: 1, 2 or 3 (a
// fractional ratio takes the next larger set, which Qt scales down smoothly).
int pictureSetFor(qreal devicePixelRatio);

// A picture from the program's resources (":/assets/NAME.png"), from the set
// for the given ratio when the art has one ("2x/NAME.png", "3x/NAME.png"),
// marked with that ratio so it paints at its size in the program's pixels.
QImage resourcePicture(const QString& name, qreal devicePixelRatio);

class PictureBook {
public:
    // The pictures the catalogue names, from the program's resources, for the
    // application's device pixel ratio. Each is decoded when it is first
    // painted: at start-up only the case, the cover and the buttons are, and
    // the screen's hundred segments wait until the cover opens.
    static PictureBook fromResources();
    static PictureBook fromResources(qreal devicePixelRatio);
    // Builds the book at once from images given by name (tests use small
    // fixtures); an element without an image paints nothing.
    static PictureBook fromImages(const std::function<QImage(const Element&)>& imageFor);

    // Null for an element that paints nothing.
    const QPixmap& picture(ElementId id) const;

private:
    // Decoded on demand; empty once every picture is in pictures_.
    std::function<QImage(const Element&)> load_;
    mutable std::array<bool, kElementCount> loaded_{};
    mutable std::array<QPixmap, kElementCount> pictures_;
};

// The image with every pixel of its bottom-left pixel's colour made clear.
QImage withoutBottomLeftColour(const QImage& image);

} // namespace mombaro
