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

class PictureBook {
public:
    // Loads every picture the catalogue names from the program's resources.
    static PictureBook fromResources();
    // Builds the book from images given by name (tests use small fixtures);
    // an element without an image paints nothing.
    static PictureBook fromImages(const std::function<QImage(const Element&)>& imageFor);

    // Null for an element that paints nothing.
    const QPixmap& picture(ElementId id) const { return pictures_[static_cast<std::size_t>(id)]; }

private:
    std::array<QPixmap, kElementCount> pictures_;
};

// The image with every pixel of its bottom-left pixel's colour made clear.
QImage withoutBottomLeftColour(const QImage& image);

} // namespace mombaro
