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

// Every element, indexed by ElementId (painting order − 1).
const std::array<Element, kElementCount>& catalogue();

const Element& element(ElementId id);

// Looks an element up by its exact name.
std::optional<ElementId> findElement(std::string_view name);

// As findElement, for names the program itself spells; an unknown name is a
// programming fault and aborts.
ElementId elementId(std::string_view name);

} // namespace mombaro
