/*
 * Resolves element names to ids while compiling and maps the game's own numbering onto those ids.
 * named() turns a name into its index in the catalogue, the constants in el hold the results, and
 * the tables in element_numbering arrange them by column, side, row, digit, place and position.
 * The constexpr functions below check their arguments first and then read a table, subtracting one
 * where the numbering starts at 1. Nothing here changes at run time, so the functions can be
 * called in any order. With arguments known at compile time, a bad one can stop the build;
 * otherwise it throws std::out_of_range.
 */
#pragma once
// Every element of the console window by name, for the program's own code:
// a constant per element and the helpers that number the game's segments.
// Each constant is looked up in the catalogue while compiling, so a misspelt
// name does not compile. (Names that come from outside, as input, are looked
// up with findElement at run time.)

#include "display/catalogue.h"

#include <array>
#include <stdexcept>

namespace mombaro {

// The element of that exact name; usable only where the name is known while
// compiling, so an unknown name is a compile error.
consteval ElementId named(std::string_view name)
{
    // The search stops at the first match, so if two entries shared a name, only the earlier one
    // could be reached. The linear scan costs nothing in the running program, because a consteval
    // function is evaluated wholly during compilation.
    for (int i = 0; i < kElementCount; ++i) {
        if (kCatalogue[static_cast<std::size_t>(i)].name == name)
            return i;
    }
    // A constant expression may not reach a throw, and that is what turns an unknown name into a
    // compile error. Returning some fallback id here would let a misspelling build and address the
    // wrong element.
    throw std::invalid_argument("no element of that name");
}

// One constant per element, in painting order.
namespace el {
// The values come from the catalogue and not from the order of these lines: moving a line changes
// no id, while reordering the catalogue renumbers the constants at the next build. The order of
// ids matters elsewhere: MouseRouter::elementAt scans from the highest id down and takes the first
// visible element that contains the point as the topmost.
inline constexpr ElementId Im_Base = named("Im_Base");
inline constexpr ElementId Puls_GameA = named("Puls_GameA");
inline constexpr ElementId Puls_GameB = named("Puls_GameB");
inline constexpr ElementId Puls_Time = named("Puls_Time");
inline constexpr ElementId Puls_ACL = named("Puls_ACL");
inline constexpr ElementId Puls_Alarm = named("Puls_Alarm");
inline constexpr ElementId Im_Miss1 = named("Im_Miss1");
inline constexpr ElementId Im_Miss2 = named("Im_Miss2");
inline constexpr ElementId Im_Miss3 = named("Im_Miss3");
inline constexpr ElementId Im_GameA = named("Im_GameA");
inline constexpr ElementId Im_GameB = named("Im_GameB");
inline constexpr ElementId Im_NumPos1 = named("Im_NumPos1");
inline constexpr ElementId Im_TimeAM = named("Im_TimeAM");
inline constexpr ElementId Im_TimePM = named("Im_TimePM");
inline constexpr ElementId Im_NumPos2 = named("Im_NumPos2");
inline constexpr ElementId Im_TimePP = named("Im_TimePP");
inline constexpr ElementId Im_NumPos3 = named("Im_NumPos3");
inline constexpr ElementId Im_NumPos4 = named("Im_NumPos4");
inline constexpr ElementId Im_Scaletta1 = named("Im_Scaletta1");
inline constexpr ElementId Im_Tanica1 = named("Im_Tanica1");
inline constexpr ElementId Im_Tanica2 = named("Im_Tanica2");
inline constexpr ElementId Im_Scaletta2 = named("Im_Scaletta2");
inline constexpr ElementId Im_Bell1 = named("Im_Bell1");
inline constexpr ElementId Im_Bell2 = named("Im_Bell2");
inline constexpr ElementId Im_Sbarra1 = named("Im_Sbarra1");
inline constexpr ElementId Im_Sbarra2 = named("Im_Sbarra2");
inline constexpr ElementId Im_Sbarra3 = named("Im_Sbarra3");
inline constexpr ElementId Im_Sbarra4 = named("Im_Sbarra4");
inline constexpr ElementId Im_Sbarra5 = named("Im_Sbarra5");
inline constexpr ElementId Im_AnanS1 = named("Im_AnanS1");
inline constexpr ElementId Im_AnanS2 = named("Im_AnanS2");
inline constexpr ElementId Im_AnanS3 = named("Im_AnanS3");
inline constexpr ElementId Im_FiammaS1 = named("Im_FiammaS1");
inline constexpr ElementId Im_FiammaS2 = named("Im_FiammaS2");
inline constexpr ElementId Im_FiammaS3 = named("Im_FiammaS3");
inline constexpr ElementId Im_AnanC1 = named("Im_AnanC1");
inline constexpr ElementId Im_AnanC2 = named("Im_AnanC2");
inline constexpr ElementId Im_AnanC3 = named("Im_AnanC3");
inline constexpr ElementId Im_FiammaD1 = named("Im_FiammaD1");
inline constexpr ElementId Im_FiammaD2 = named("Im_FiammaD2");
inline constexpr ElementId Im_FiammaD3 = named("Im_FiammaD3");
inline constexpr ElementId Im_AnanD1 = named("Im_AnanD1");
inline constexpr ElementId Im_AnanD2 = named("Im_AnanD2");
inline constexpr ElementId Im_AnanD3 = named("Im_AnanD3");
inline constexpr ElementId Im_Sbarra6 = named("Im_Sbarra6");
inline constexpr ElementId Im_Sbarra7 = named("Im_Sbarra7");
inline constexpr ElementId Im_Sbarra8 = named("Im_Sbarra8");
inline constexpr ElementId Im_Sbarra9 = named("Im_Sbarra9");
inline constexpr ElementId Im_AnanS4 = named("Im_AnanS4");
inline constexpr ElementId Im_AnanC4 = named("Im_AnanC4");
inline constexpr ElementId Im_AnanD4 = named("Im_AnanD4");
inline constexpr ElementId Im_Pelzo2 = named("Im_Pelzo2");
inline constexpr ElementId Im_Gogo1_BrG = named("Im_Gogo1_BrG");
inline constexpr ElementId Im_AnanS5 = named("Im_AnanS5");
inline constexpr ElementId Im_Gogo1 = named("Im_Gogo1");
inline constexpr ElementId Im_Gogo2 = named("Im_Gogo2");
// This row 5 flame comes before the row 4 one, Im_FiammaS4, and stands among juggler segments. Ids
// within a group are therefore neither consecutive nor sorted by row, so one cannot be computed by
// adding a row to the first id of its group.
inline constexpr ElementId Im_FiammaS5 = named("Im_FiammaS5");
inline constexpr ElementId Im_Gogo1_BrS = named("Im_Gogo1_BrS");
inline constexpr ElementId Im_Gogo2_BrS = named("Im_Gogo2_BrS");
inline constexpr ElementId Im_Gogo2_BrG = named("Im_Gogo2_BrG");
inline constexpr ElementId Im_Gogo3_BrG = named("Im_Gogo3_BrG");
inline constexpr ElementId Im_AnanC5 = named("Im_AnanC5");
inline constexpr ElementId Im_Gogo3 = named("Im_Gogo3");
inline constexpr ElementId Im_Gogo4 = named("Im_Gogo4");
inline constexpr ElementId Im_FiammaD5 = named("Im_FiammaD5");
inline constexpr ElementId Im_Gogo3_BrS = named("Im_Gogo3_BrS");
inline constexpr ElementId Im_FiammaS4 = named("Im_FiammaS4");
inline constexpr ElementId Im_FiammaD4 = named("Im_FiammaD4");
inline constexpr ElementId Im_Gogo4_BrG = named("Im_Gogo4_BrG");
inline constexpr ElementId Im_Gogo4_BrS = named("Im_Gogo4_BrS");
inline constexpr ElementId Im_AnanD5 = named("Im_AnanD5");
inline constexpr ElementId Im_AnanS6 = named("Im_AnanS6");
inline constexpr ElementId Im_AnanS7 = named("Im_AnanS7");
inline constexpr ElementId Im_FiammaS6 = named("Im_FiammaS6");
inline constexpr ElementId Im_FiammaS7 = named("Im_FiammaS7");
inline constexpr ElementId Im_AnanC6 = named("Im_AnanC6");
inline constexpr ElementId Im_AnanC7 = named("Im_AnanC7");
inline constexpr ElementId Im_FiammaD6 = named("Im_FiammaD6");
inline constexpr ElementId Im_FiammaD7 = named("Im_FiammaD7");
inline constexpr ElementId Im_AnanD6 = named("Im_AnanD6");
inline constexpr ElementId Im_AnanD7 = named("Im_AnanD7");
inline constexpr ElementId Im_Botte1 = named("Im_Botte1");
inline constexpr ElementId Im_Gogo1_GsxG = named("Im_Gogo1_GsxG");
inline constexpr ElementId Im_Gogo1_GdxG = named("Im_Gogo1_GdxG");
inline constexpr ElementId Im_Gogo1_GsxS = named("Im_Gogo1_GsxS");
inline constexpr ElementId Im_Gogo1_GdxS = named("Im_Gogo1_GdxS");
inline constexpr ElementId Im_Botte2 = named("Im_Botte2");
inline constexpr ElementId Im_Gogo2_GsxG = named("Im_Gogo2_GsxG");
inline constexpr ElementId Im_Gogo2_GdxG = named("Im_Gogo2_GdxG");
inline constexpr ElementId Im_Gogo2_GsxS = named("Im_Gogo2_GsxS");
inline constexpr ElementId Im_Gogo2_GdxS = named("Im_Gogo2_GdxS");
inline constexpr ElementId Im_Botte3 = named("Im_Botte3");
inline constexpr ElementId Im_Gogo3_GsxG = named("Im_Gogo3_GsxG");
inline constexpr ElementId Im_Gogo3_GdxG = named("Im_Gogo3_GdxG");
inline constexpr ElementId Im_Gogo3_GsxS = named("Im_Gogo3_GsxS");
inline constexpr ElementId Im_Gogo3_GdxS = named("Im_Gogo3_GdxS");
inline constexpr ElementId Im_Botte4 = named("Im_Botte4");
inline constexpr ElementId Im_Gogo4_GsxG = named("Im_Gogo4_GsxG");
inline constexpr ElementId Im_Gogo4_GdxG = named("Im_Gogo4_GdxG");
inline constexpr ElementId Im_Gogo4_GsxS = named("Im_Gogo4_GsxS");
inline constexpr ElementId Im_Gogo4_GdxS = named("Im_Gogo4_GdxS");
inline constexpr ElementId Im_Pelzo1 = named("Im_Pelzo1");
inline constexpr ElementId Im_Sbarra10 = named("Im_Sbarra10");
inline constexpr ElementId Im_BaseTop = named("Im_BaseTop");
inline constexpr ElementId Puls_Open = named("Puls_Open");
inline constexpr ElementId Im_Num0 = named("Im_Num0");
inline constexpr ElementId Im_Num1 = named("Im_Num1");
inline constexpr ElementId Im_Num2 = named("Im_Num2");
inline constexpr ElementId Im_Num3 = named("Im_Num3");
inline constexpr ElementId Im_Num4 = named("Im_Num4");
inline constexpr ElementId Im_Num5 = named("Im_Num5");
inline constexpr ElementId Im_Num6 = named("Im_Num6");
inline constexpr ElementId Im_Num7 = named("Im_Num7");
inline constexpr ElementId Im_Num8 = named("Im_Num8");
inline constexpr ElementId Im_Num9 = named("Im_Num9");
// digitPicture does not return this element: its table ends at 9 and it rejects kNoDigit (-1), so
// an empty digit place has to be handled before asking for a picture.
inline constexpr ElementId Im_NumBlank = named("Im_NumBlank");
inline constexpr ElementId Puls_Sx = named("Puls_Sx");
inline constexpr ElementId Puls_Dx = named("Puls_Dx");
inline constexpr ElementId Sh_Puls_Sx = named("Sh_Puls_Sx");
inline constexpr ElementId Sh_Puls_Dx = named("Sh_Puls_Dx");
inline constexpr ElementId Im_BaseSchermo = named("Im_BaseSchermo");
} // namespace el

// The game numbers its segments: columns 1..3 (S, C, D) and sides 1..2 (S, D)
// from the left, rows 1..7 from the top, juggler positions 1..4 from the left.
inline constexpr int kPositions = 4;
// These counts size the tables below and also bound the argument checks. Raising one without
// adding initialisers still compiles: the missing entries become 0, which is a valid id, so the
// functions would quietly return the wrong element.
inline constexpr int kColumns = 3;
inline constexpr int kSides = 2;
inline constexpr int kRows = 7;

namespace element_numbering {

// The first index is the column and the second the row, both one less than the game's numbers. The
// table is written out because the ids follow painting order, not position on the screen.
inline constexpr ElementId kPineapples[kColumns][kRows] = {
    {el::Im_AnanS1, el::Im_AnanS2, el::Im_AnanS3, el::Im_AnanS4, el::Im_AnanS5, el::Im_AnanS6, el::Im_AnanS7},
    {el::Im_AnanC1, el::Im_AnanC2, el::Im_AnanC3, el::Im_AnanC4, el::Im_AnanC5, el::Im_AnanC6, el::Im_AnanC7},
    {el::Im_AnanD1, el::Im_AnanD2, el::Im_AnanD3, el::Im_AnanD4, el::Im_AnanD5, el::Im_AnanD6, el::Im_AnanD7},
};

// Flames have no C group, so D is side 2 here but column 3 among the pineapples. For row 4,
// pineapple(3, 4) gives Im_AnanD4 while flame(2, 4) gives Im_FiammaD4; a column number must not be
// passed as a side.
inline constexpr ElementId kFlames[kSides][kRows] = {
    {el::Im_FiammaS1, el::Im_FiammaS2, el::Im_FiammaS3, el::Im_FiammaS4, el::Im_FiammaS5, el::Im_FiammaS6,
     el::Im_FiammaS7},
    {el::Im_FiammaD1, el::Im_FiammaD2, el::Im_FiammaD3, el::Im_FiammaD4, el::Im_FiammaD5, el::Im_FiammaD6,
     el::Im_FiammaD7},
};

inline constexpr ElementId kDigitPictures[10] = {
    el::Im_Num0, el::Im_Num1, el::Im_Num2, el::Im_Num3, el::Im_Num4,
    el::Im_Num5, el::Im_Num6, el::Im_Num7, el::Im_Num8, el::Im_Num9,
};

// This table shares its name with the int kDigitPlaces in screen.h. The nested namespace keeps
// them apart, so refer to the table by its qualified name; a using-directive for element_numbering
// inside mombaro would make the plain name ambiguous.
inline constexpr ElementId kDigitPlaces[4] = {el::Im_NumPos1, el::Im_NumPos2, el::Im_NumPos3, el::Im_NumPos4};

} // namespace element_numbering

// The pineapple of `column` at `row`: Im_AnanS1 .. Im_AnanD7.
constexpr ElementId pineapple(int column, int row)
{
    // The check must come before the subtraction below, since column 0 or row 0 would become index
    // -1 and read outside the table.
    if (column < 1 || column > kColumns || row < 1 || row > kRows)
        throw std::out_of_range("pineapple column or row outside the screen");
    // For example, pineapple(2, 5) reads kPineapples[1][4], which is Im_AnanC5.
    return element_numbering::kPineapples[column - 1][row - 1];
}

// The flame of `side` at `row`: Im_FiammaS1 .. Im_FiammaD7.
constexpr ElementId flame(int side, int row)
{
    if (side < 1 || side > kSides || row < 1 || row > kRows)
        throw std::out_of_range("flame side or row outside the screen");
    // For example, flame(2, 7) reads kFlames[1][6], which is Im_FiammaD7.
    return element_numbering::kFlames[side - 1][row - 1];
}

// The picture of a digit 0..9: Im_Num0 .. Im_Num9.
constexpr ElementId digitPicture(int digit)
{
    if (digit < 0 || digit > 9)
        throw std::out_of_range("digit picture outside 0..9");
    // Digits start at 0, so the digit is the index itself, unlike the other lookups, which
    // subtract one.
    return element_numbering::kDigitPictures[digit];
}

// Digit place 1..4 from the left: Im_NumPos1 .. Im_NumPos4.
constexpr ElementId digitPlace(int place)
{
    // The bound is a literal because the int kDigitPlaces is declared in screen.h, which includes
    // this header. The two have to stay equal, since Screen and digitPlaceNumber pass places up to
    // that count.
    if (place < 1 || place > 4)
        throw std::out_of_range("digit place outside 1..4");
    return element_numbering::kDigitPlaces[place - 1];
}

// The eight segments of one juggler position.
struct JugglerSegments {
    ElementId body;         // Im_Gogo<n>
    ElementId barrel;       // Im_Botte<n>
    // In the arm and leg names a final S means up and a final G means down. This S is unrelated to
    // the S in names such as Im_AnanS1, which marks the leftmost column.
    ElementId armUp;        // _BrS
    ElementId armDown;      // _BrG
    ElementId leftLegUp;    // _GsxS
    ElementId leftLegDown;  // _GsxG
    ElementId rightLegUp;   // _GdxS
    ElementId rightLegDown; // _GdxG

    // Returns a copy in field order, body first, for callers that treat all segments alike. This
    // is not painting order: at position 1 the lowered arm is painted before the body, and the
    // barrel after both. A new field must be added to the list here and to the array size.
    constexpr std::array<ElementId, 8> all() const
    {
        return {body, barrel, armUp, armDown, leftLegUp, leftLegDown, rightLegUp, rightLegDown};
    }
    friend constexpr bool operator==(const JugglerSegments&, const JugglerSegments&) = default;
};

namespace element_numbering {

// The initialisers are matched to the fields by position, and all fields have the same type, so
// two swapped entries would compile and light the wrong segment. Keep each row in the order body,
// barrel, arm up, arm down, left leg up, left leg down, right leg up, right leg down.
inline constexpr JugglerSegments kJuggler[kPositions] = {
    {el::Im_Gogo1, el::Im_Botte1, el::Im_Gogo1_BrS, el::Im_Gogo1_BrG, el::Im_Gogo1_GsxS, el::Im_Gogo1_GsxG,
     el::Im_Gogo1_GdxS, el::Im_Gogo1_GdxG},
    {el::Im_Gogo2, el::Im_Botte2, el::Im_Gogo2_BrS, el::Im_Gogo2_BrG, el::Im_Gogo2_GsxS, el::Im_Gogo2_GsxG,
     el::Im_Gogo2_GdxS, el::Im_Gogo2_GdxG},
    {el::Im_Gogo3, el::Im_Botte3, el::Im_Gogo3_BrS, el::Im_Gogo3_BrG, el::Im_Gogo3_GsxS, el::Im_Gogo3_GsxG,
     el::Im_Gogo3_GdxS, el::Im_Gogo3_GdxG},
    {el::Im_Gogo4, el::Im_Botte4, el::Im_Gogo4_BrS, el::Im_Gogo4_BrG, el::Im_Gogo4_GsxS, el::Im_Gogo4_GsxG,
     el::Im_Gogo4_GdxS, el::Im_Gogo4_GdxG},
};

} // namespace element_numbering

// The juggler at position 1..4.
constexpr JugglerSegments jugglerAt(int position)
{
    if (position < 1 || position > kPositions)
        throw std::out_of_range("juggler position outside 1..4");
    // Position 4 reads kJuggler[3], the Im_Gogo4 group. The struct is returned by value, so a
    // caller can alter its copy without touching the table.
    return element_numbering::kJuggler[position - 1];
}

} // namespace mombaro
