/*
 * Builds the number-to-segment tables by asking the catalogue for each valid index, and returns
 * them by value.
 */
#include "display/tables.h"

namespace mombaro {

SegmentTables SegmentTables::fill()
{
    // Members start value-initialised, and the 1-based loops below leave index 0 that way.
    SegmentTables t;
    for (int n = 1; n <= kPositions; ++n)
        t.Tab_Posizioni[n] = jugglerAt(n);
    for (int c = 1; c <= kColumns; ++c) {
        for (int r = 1; r <= kRows; ++r)
            t.Tab_Anan[c][r] = pineapple(c, r);
    }
    for (int s = 1; s <= kSides; ++s) {
        for (int r = 1; r <= kRows; ++r)
            t.Tab_Fiamma[s][r] = flame(s, r);
    }
    for (int d = 0; d <= 9; ++d)
        t.Tab_Cifre[d] = digitPicture(d);
    for (int p = 1; p <= 4; ++p)
        t.Tab_PosCifre[p] = digitPlace(p);
    return t;
}

} // namespace mombaro
