#pragma once
// The tables by which the game addresses segments by number. Indices follow
// the game's own numbering: positions 1..4, columns 1..3 (S, C, D), sides
// 1..2 (S, D), rows 1..7, digits 0..9, places 1..4; index 0 of a 1-based
// table is unused.

#include "display/catalogue.h"

#include <array>

namespace mombaro {

// The eight segments of one juggler position, in the table's field order.
struct JugglerSegments {
    ElementId body;         // Im_Gogo<n>
    ElementId barrel;       // Im_Botte<n>
    ElementId armUp;        // _BrS
    ElementId armDown;      // _BrG
    ElementId leftLegUp;    // _GsxS
    ElementId leftLegDown;  // _GsxG
    ElementId rightLegUp;   // _GdxS
    ElementId rightLegDown; // _GdxG

    std::array<ElementId, 8> all() const
    {
        return {body, barrel, armUp, armDown, leftLegUp, leftLegDown, rightLegUp, rightLegDown};
    }
};

inline constexpr int kPositions = 4;
inline constexpr int kColumns = 3;
inline constexpr int kSides = 2;
inline constexpr int kRows = 7;

struct SegmentTables {
    std::array<JugglerSegments, kPositions + 1> Tab_Posizioni{};
    std::array<std::array<ElementId, kRows + 1>, kColumns + 1> Tab_Anan{};
    std::array<std::array<ElementId, kRows + 1>, kSides + 1> Tab_Fiamma{};
    std::array<ElementId, 10> Tab_Cifre{};
    std::array<ElementId, 5> Tab_PosCifre{};

    // Fills every table from the catalogue.
    static SegmentTables fill();
};

} // namespace mombaro
