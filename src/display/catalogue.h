#pragma once
// The catalogue of every painted element of the console window: the case, the
// cover, the buttons, the hot spots and the 103 screen segments. It is plain
// data; the front end binds a picture to each name, the core only flips flags.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace mombaro {

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool contains(int x, int y) const
    {
        return x >= left && y >= top && x < left + width && y < top + height;
    }
    bool empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// What the element's picture is, for the artwork and its checks.
enum class PictureKind : std::uint8_t {
    None,       // a hot spot or an empty digit: paints nothing
    Colour,     // full-colour picture of the case, the cover or a button
    TwoColour,  // screen segment drawn with at most 2 colours on black
    SixteenColour,
    DigitPlace, // shows a copy of a digit picture, or nothing
};

enum class Cursor : std::uint8_t { Normal, Hand, Help };

// How the element takes the mouse.
enum class MouseRole : std::uint8_t {
    None,       // segments: they never see the mouse (the screen hot spot lies above them)
    Drag,       // press and move drag the window
    Open,       // the cover's OPEN tab
    GameA,
    GameB,
    Time,
    ACL,
};

struct Element {
    std::string_view name;
    int order;              // painting order, 1..121, later paints on top
    Rect place;             // where it sits and which area takes the mouse
    bool startsVisible;
    bool transparent;       // black (the bottom-left pixel's colour) is left out
    PictureKind picture;
    int pictureWidth;       // the picture's own size; equals the place except for Im_Gogo2
    int pictureHeight;
    std::string_view hint;  // empty: no hover text
    Cursor cursor;
    MouseRole role;
};

inline constexpr int kElementCount = 121;
inline constexpr int kWindowWidth = 383;
inline constexpr int kWindowHeight = 580;

// Identifies an element by its painting order minus one, so iterating ids in
// ascending order is painting order.
using ElementId = int;

// The catalogue itself, in its own namespace so that its shorthands stay
// there. It is in the header so that the program's own names of elements are
// checked against it while compiling (display/elements.h).
namespace catalogue_rows {

using P = PictureKind;
using C = Cursor;
using M = MouseRole;

inline constexpr bool kShown = true;
inline constexpr bool kHidden = false;
inline constexpr bool kT = true;  // transparent
inline constexpr bool kO = false; // opaque

// A screen segment: hidden at start, no mouse of its own, picture as big as its place.
constexpr Element seg(std::string_view name, int order, int left, int top, int width, int height,
                      PictureKind picture, bool transparent = kO)
{
    return {name, order, {left, top, width, height}, kHidden, transparent, picture,
            width, height, {}, C::Normal, M::None};
}

// A picture or hot spot of the case with its own mouse behaviour.
constexpr Element part(std::string_view name, int order, int left, int top, int width, int height,
                       bool starts, PictureKind picture, std::string_view hint, Cursor cursor,
                       MouseRole role)
{
    return {name, order, {left, top, width, height}, starts, kO, picture,
            picture == P::None ? 0 : width, picture == P::None ? 0 : height,
            hint, cursor, role};
}

constexpr Element digitPlaceRow(std::string_view name, int order, int left)
{
    return {name, order, {left, 82, 9, 16}, kShown, kO, P::DigitPlace, 9, 16,
            {}, C::Normal, M::None};
}

constexpr Element digit(std::string_view name, int d)
{
    return seg(name, 106 + d, 15 * d, 500, 9, 16, P::TwoColour);
}

// The area of Im_Gogo2 is wider than its picture: five columns paint nothing.
constexpr Element gogo2()
{
    Element e = seg("Im_Gogo2", 56, 125, 156, 44, 37, P::SixteenColour);
    e.pictureWidth = 39;
    return e;
}

inline constexpr std::array<Element, kElementCount> kCatalogue = {{
    part("Im_Base", 1, 0, 0, 383, 580, kShown, P::Colour, {}, C::Normal, M::Drag),
    part("Puls_GameA", 2, 213, 500, 19, 12, kShown, P::Colour,
         "Click to start Game A (hold to view hiscore)", C::Hand, M::GameA),
    part("Puls_GameB", 3, 252, 501, 20, 11, kShown, P::Colour,
         "Click to start Game B (hold to view hiscore)", C::Hand, M::GameB),
    part("Puls_Time", 4, 290, 501, 21, 11, kShown, P::Colour,
         "Click to view current time (hold to view alarm time)", C::Hand, M::Time),
    part("Puls_ACL", 5, 236, 542, 12, 9, kShown, P::None, "Click to reset game", C::Hand, M::ACL),
    part("Puls_Alarm", 6, 276, 542, 12, 9, kShown, P::None, "Button disabled", C::Help, M::Drag),
    seg("Im_Miss1", 7, 60, 87, 34, 11, P::SixteenColour),
    seg("Im_Miss2", 8, 95, 87, 13, 11, P::SixteenColour),
    seg("Im_Miss3", 9, 109, 87, 13, 11, P::SixteenColour),
    seg("Im_GameA", 10, 143, 85, 28, 6, P::TwoColour),
    seg("Im_GameB", 11, 188, 85, 27, 6, P::TwoColour),
    digitPlaceRow("Im_NumPos1", 12, 260),
    seg("Im_TimeAM", 13, 251, 82, 11, 6, P::TwoColour),
    seg("Im_TimePM", 14, 251, 92, 11, 6, P::TwoColour),
    digitPlaceRow("Im_NumPos2", 15, 273),
    seg("Im_TimePP", 16, 285, 86, 3, 9, P::TwoColour),
    digitPlaceRow("Im_NumPos3", 17, 291),
    digitPlaceRow("Im_NumPos4", 18, 304),
    seg("Im_Scaletta1", 19, 88, 106, 8, 16, P::TwoColour),
    seg("Im_Tanica1", 20, 141, 95, 15, 28, P::SixteenColour),
    seg("Im_Tanica2", 21, 200, 95, 15, 29, P::SixteenColour),
    seg("Im_Scaletta2", 22, 260, 105, 8, 16, P::TwoColour),
    seg("Im_Bell1", 23, 297, 109, 12, 20, P::SixteenColour),
    seg("Im_Bell2", 24, 312, 109, 10, 11, P::TwoColour),
    seg("Im_Sbarra1", 25, 80, 124, 35, 8, P::TwoColour),
    seg("Im_Sbarra2", 26, 136, 124, 25, 9, P::TwoColour),
    seg("Im_Sbarra3", 27, 195, 124, 25, 9, P::TwoColour),
    seg("Im_Sbarra4", 28, 241, 123, 35, 8, P::TwoColour),
    seg("Im_Sbarra5", 29, 299, 102, 23, 4, P::TwoColour),
    seg("Im_AnanS1", 30, 59, 102, 16, 10, P::SixteenColour),
    seg("Im_AnanS2", 31, 60, 115, 16, 11, P::SixteenColour),
    seg("Im_AnanS3", 32, 60, 130, 17, 11, P::SixteenColour),
    seg("Im_FiammaS1", 33, 118, 96, 23, 17, P::SixteenColour, kT),
    seg("Im_FiammaS2", 34, 118, 114, 11, 13, P::SixteenColour),
    seg("Im_FiammaS3", 35, 118, 129, 12, 13, P::SixteenColour),
    seg("Im_AnanC1", 36, 172, 102, 16, 10, P::SixteenColour),
    seg("Im_AnanC2", 37, 171, 115, 16, 11, P::SixteenColour),
    seg("Im_AnanC3", 38, 170, 130, 17, 11, P::SixteenColour),
    seg("Im_FiammaD1", 39, 215, 96, 22, 18, P::SixteenColour),
    seg("Im_FiammaD2", 40, 226, 114, 11, 13, P::SixteenColour),
    seg("Im_FiammaD3", 41, 225, 129, 12, 13, P::SixteenColour),
    seg("Im_AnanD1", 42, 279, 102, 17, 10, P::SixteenColour),
    seg("Im_AnanD2", 43, 279, 114, 16, 11, P::SixteenColour),
    seg("Im_AnanD3", 44, 280, 127, 15, 13, P::SixteenColour),
    seg("Im_Sbarra6", 45, 106, 134, 7, 8, P::TwoColour),
    seg("Im_Sbarra7", 46, 138, 135, 9, 17, P::TwoColour),
    seg("Im_Sbarra8", 47, 209, 135, 9, 17, P::TwoColour),
    seg("Im_Sbarra9", 48, 243, 133, 7, 8, P::TwoColour),
    seg("Im_AnanS4", 49, 61, 143, 15, 14, P::SixteenColour),
    seg("Im_AnanC4", 50, 172, 143, 15, 14, P::SixteenColour),
    seg("Im_AnanD4", 51, 280, 142, 15, 14, P::SixteenColour),
    seg("Im_Pelzo2", 52, 294, 134, 26, 36, P::SixteenColour, kT),
    seg("Im_Gogo1_BrG", 53, 72, 166, 15, 18, P::SixteenColour, kT),
    seg("Im_AnanS5", 54, 62, 159, 13, 16, P::SixteenColour),
    seg("Im_Gogo1", 55, 84, 156, 38, 37, P::SixteenColour),
    gogo2(),
    seg("Im_FiammaS5", 57, 118, 160, 12, 14, P::SixteenColour, kT),
    seg("Im_Gogo1_BrS", 58, 81, 140, 16, 30, P::SixteenColour),
    seg("Im_Gogo2_BrS", 59, 151, 140, 16, 31, P::SixteenColour),
    seg("Im_Gogo2_BrG", 60, 162, 166, 14, 18, P::SixteenColour, kT),
    seg("Im_Gogo3_BrG", 61, 179, 166, 15, 18, P::SixteenColour, kT),
    seg("Im_AnanC5", 62, 173, 159, 13, 16, P::SixteenColour, kT),
    seg("Im_Gogo3", 63, 192, 157, 38, 35, P::SixteenColour),
    seg("Im_Gogo4", 64, 233, 154, 39, 38, P::SixteenColour),
    seg("Im_FiammaD5", 65, 225, 160, 12, 14, P::SixteenColour, kT),
    seg("Im_Gogo3_BrS", 66, 189, 140, 16, 30, P::SixteenColour),
    seg("Im_FiammaS4", 67, 117, 144, 13, 13, P::SixteenColour),
    seg("Im_FiammaD4", 68, 225, 144, 13, 13, P::SixteenColour),
    seg("Im_Gogo4_BrG", 69, 270, 166, 15, 18, P::SixteenColour),
    seg("Im_Gogo4_BrS", 70, 258, 140, 16, 29, P::SixteenColour),
    seg("Im_AnanD5", 71, 281, 158, 14, 16, P::SixteenColour, kT),
    seg("Im_AnanS6", 72, 65, 184, 15, 26, P::SixteenColour),
    seg("Im_AnanS7", 73, 58, 207, 23, 18, P::SixteenColour, kT),
    seg("Im_FiammaS6", 74, 118, 190, 10, 19, P::SixteenColour),
    seg("Im_FiammaS7", 75, 117, 213, 15, 10, P::TwoColour),
    seg("Im_AnanC6", 76, 170, 185, 14, 25, P::SixteenColour),
    seg("Im_AnanC7", 77, 168, 207, 23, 18, P::SixteenColour, kT),
    seg("Im_FiammaD6", 78, 227, 190, 10, 19, P::SixteenColour),
    seg("Im_FiammaD7", 79, 223, 213, 16, 10, P::TwoColour),
    seg("Im_AnanD6", 80, 277, 183, 14, 25, P::SixteenColour),
    seg("Im_AnanD7", 81, 274, 207, 22, 19, P::SixteenColour, kT),
    seg("Im_Botte1", 82, 86, 202, 23, 23, P::TwoColour),
    seg("Im_Gogo1_GsxG", 83, 82, 192, 13, 12, P::SixteenColour),
    seg("Im_Gogo1_GdxG", 84, 100, 192, 13, 12, P::SixteenColour),
    seg("Im_Gogo1_GsxS", 85, 75, 185, 15, 12, P::SixteenColour, kT),
    seg("Im_Gogo1_GdxS", 86, 105, 185, 15, 12, P::SixteenColour, kT),
    seg("Im_Botte2", 87, 139, 202, 24, 24, P::TwoColour),
    seg("Im_Gogo2_GsxG", 88, 136, 192, 12, 12, P::SixteenColour),
    seg("Im_Gogo2_GdxG", 89, 154, 192, 12, 12, P::SixteenColour),
    seg("Im_Gogo2_GsxS", 90, 128, 185, 15, 12, P::SixteenColour, kT),
    seg("Im_Gogo2_GdxS", 91, 159, 185, 15, 12, P::SixteenColour, kT),
    seg("Im_Botte3", 92, 193, 202, 24, 23, P::TwoColour),
    seg("Im_Gogo3_GsxG", 93, 191, 192, 12, 12, P::SixteenColour),
    seg("Im_Gogo3_GdxG", 94, 207, 192, 12, 12, P::SixteenColour),
    seg("Im_Gogo3_GsxS", 95, 183, 185, 15, 12, P::SixteenColour, kT),
    seg("Im_Gogo3_GdxS", 96, 212, 185, 15, 12, P::SixteenColour, kT),
    seg("Im_Botte4", 97, 247, 202, 23, 23, P::TwoColour),
    seg("Im_Gogo4_GsxG", 98, 245, 192, 12, 12, P::SixteenColour),
    seg("Im_Gogo4_GdxG", 99, 260, 192, 12, 12, P::SixteenColour),
    seg("Im_Gogo4_GsxS", 100, 237, 185, 15, 12, P::SixteenColour, kT),
    seg("Im_Gogo4_GdxS", 101, 265, 185, 15, 12, P::SixteenColour, kT),
    seg("Im_Pelzo1", 102, 297, 171, 26, 32, P::SixteenColour),
    seg("Im_Sbarra10", 103, 300, 204, 26, 11, P::TwoColour),
    part("Im_BaseTop", 104, 0, 0, 383, 342, kShown, P::Colour, {}, C::Normal, M::Drag),
    part("Puls_Open", 105, 151, 279, 81, 41, kShown, P::None, "Click to open game", C::Hand,
         M::Open),
    digit("Im_Num0", 0), digit("Im_Num1", 1), digit("Im_Num2", 2), digit("Im_Num3", 3),
    digit("Im_Num4", 4), digit("Im_Num5", 5), digit("Im_Num6", 6), digit("Im_Num7", 7),
    digit("Im_Num8", 8), digit("Im_Num9", 9),
    part("Im_NumBlank", 116, 150, 500, 9, 16, kHidden, P::None, {}, C::Normal, M::None),
    part("Puls_Sx", 117, 67, 395, 46, 45, kHidden, P::Colour, {}, C::Help, M::None),
    part("Puls_Dx", 118, 271, 395, 46, 44, kHidden, P::Colour, {}, C::Help, M::None),
    part("Sh_Puls_Sx", 119, 68, 394, 45, 45, kShown, P::None, "Use left arrow key", C::Help,
         M::Drag),
    part("Sh_Puls_Dx", 120, 272, 395, 44, 44, kShown, P::None, "Use right arrow key", C::Help,
         M::Drag),
    part("Im_BaseSchermo", 121, 48, 80, 289, 193, kShown, P::None, {}, C::Normal, M::Drag),
}};

} // namespace catalogue_rows

// Every element, indexed by ElementId (painting order − 1).
using catalogue_rows::kCatalogue;

const std::array<Element, kElementCount>& catalogue();

const Element& element(ElementId id);

// Looks an element up by its exact name: for names that come as input, such
// as a trace script's.
std::optional<ElementId> findElement(std::string_view name);

// As findElement, for names a test spells; an unknown name aborts. The
// program's own code names elements by the constants of display/elements.h,
// which a misspelling keeps from compiling.
ElementId elementId(std::string_view name);

} // namespace mombaro
