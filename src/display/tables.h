#pragma once
// The tables by which the game addresses segments by number. Indices follow
// the game's own numbering: positions 1..4, columns 1..3 (S, C, D), sides
// 1..2 (S, D), rows 1..7, digits 0..9, places 1..4; index 0 of a 1-based
// table is unused.

#include "display/elements.h"

#include <array>

namespace mombaro {

struct SegmentTables {
    std::array<JugglerSegments, kPositions + 1> Tab_Posizioni{};
    std::array<std::array<ElementId, kRows + 1>, kColumns + 1> Tab_Anan{};
    std::array<std::array<ElementId, kRows + 1>, kSides + 1> Tab_Fiamma{};
    std::array<ElementId, 10> Tab_Cifre{};
    std::array<ElementId, 5> Tab_PosCifre{};

    // Every table filled from the catalogue's numbered segments.
    static SegmentTables fill();
};

} // namespace mombaro
