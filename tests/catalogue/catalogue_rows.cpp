// Prints the core's catalogue as the art generator keeps its copy, one
// element a line: order name left top width height transparent kind, where
// width and height are the picture's own size (the place's for an element
// without a picture or a digit place). The first line is the window's size.
#include "display/catalogue.h"

#include <cstdio>
#include <string>

namespace {

const char* kindOf(mombaro::PictureKind kind)
{
    switch (kind) {
    case mombaro::PictureKind::None: return "none";
    case mombaro::PictureKind::Colour: return "colour";
    case mombaro::PictureKind::TwoColour: return "two";
    case mombaro::PictureKind::SixteenColour: return "sixteen";
    case mombaro::PictureKind::DigitPlace: return "digit";
    }
    return "?";
}

} // namespace

int main()
{
    std::printf("window %d %d\n", mombaro::kWindowWidth, mombaro::kWindowHeight);
    for (const mombaro::Element& e : mombaro::catalogue()) {
        const bool ownPicture = e.picture != mombaro::PictureKind::None && e.picture != mombaro::PictureKind::DigitPlace;
        std::printf("%d %s %d %d %d %d %s %s\n", e.order, std::string(e.name).c_str(), e.place.left, e.place.top,
                    ownPicture ? e.pictureWidth : e.place.width, ownPicture ? e.pictureHeight : e.place.height,
                    e.transparent ? "True" : "False", kindOf(e.picture));
    }
    return 0;
}
