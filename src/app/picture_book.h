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

// The set of pictures to paint at a number of device pixels per program
// pixel: 1, 2 or 3. A whole factor takes the largest set it is a multiple of,
// so every picture pixel stays a square of whole device pixels (crisp); a
// fractional one takes the next larger set, which is scaled smoothly.
int pictureSetFor(qreal deviceFactor);

// A picture from the program's resources (":/assets/NAME.png"), from the set
// for the given ratio when the art has one ("2x/NAME.png", "3x/NAME.png"),
// marked with that ratio so it paints at its size in the program's pixels.
QImage resourcePicture(const QString& name, qreal devicePixelRatio);

class PictureBook {
public:
    // The pictures the catalogue names, from the program's resources, in
    // every set. Each is decoded when it is first painted in its set: at
    // start-up only the case, the cover and the buttons are, the screen's
    // hundred segments wait until the cover opens, and a larger set until a
    // view shows the console larger.
    static PictureBook fromResources();
    // Builds the book at once from images given by name (tests use small
    // fixtures), one picture an element for every factor; an element without
    // an image paints nothing.
    static PictureBook fromImages(const std::function<QImage(const Element&)>& imageFor);

    // The picture to paint at `deviceFactor` device pixels per program pixel,
    // marked with the ratio of its set. Null for an element that paints
    // nothing.
    const QPixmap& picture(ElementId id, qreal deviceFactor = 1) const;
    // The same picture with its black left out, to paint faintly as the
    // shadow of an unlit segment. Made when first asked for.
    const QPixmap& faint(ElementId id, qreal deviceFactor = 1) const;

private:
    static constexpr int kSets = 3;
    // Decoded on demand, by element and set; without it, the book holds one
    // set (in the first place) for every factor.
    std::function<QImage(const Element&, int set)> load_;
    mutable std::array<std::array<bool, kElementCount>, kSets> loaded_{};
    mutable std::array<std::array<QPixmap, kElementCount>, kSets> pictures_;
    mutable std::array<std::array<bool, kElementCount>, kSets> faintMade_{};
    mutable std::array<std::array<QPixmap, kElementCount>, kSets> faint_;
};

// The image with every pixel of its bottom-left pixel's colour made clear.
QImage withoutBottomLeftColour(const QImage& image);
// The image with every black pixel made clear.
QImage withoutBlack(const QImage& image);

} // namespace mombaro
