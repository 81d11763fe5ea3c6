#include "display/tables.h"

#include <string>

namespace mombaro {

SegmentTables SegmentTables::fill()
{
    SegmentTables t;
    for (int n = 1; n <= kPositions; ++n) {
        const std::string body = "Im_Gogo" + std::to_string(n);
        t.Tab_Posizioni[n] = {
            elementId(body),
            elementId("Im_Botte" + std::to_string(n)),
            elementId(body + "_BrS"),
            elementId(body + "_BrG"),
            elementId(body + "_GsxS"),
            elementId(body + "_GsxG"),
            elementId(body + "_GdxS"),
            elementId(body + "_GdxG"),
        };
    }
    const char columns[] = {'S', 'C', 'D'};
    for (int c = 1; c <= kColumns; ++c) {
        for (int r = 1; r <= kRows; ++r)
            t.Tab_Anan[c][r] = elementId(std::string("Im_Anan") + columns[c - 1] + std::to_string(r));
    }
    const char sides[] = {'S', 'D'};
    for (int s = 1; s <= kSides; ++s) {
        for (int r = 1; r <= kRows; ++r)
            t.Tab_Fiamma[s][r] = elementId(std::string("Im_Fiamma") + sides[s - 1] + std::to_string(r));
    }
    for (int d = 0; d <= 9; ++d)
        t.Tab_Cifre[d] = elementId("Im_Num" + std::to_string(d));
    for (int p = 1; p <= 4; ++p)
        t.Tab_PosCifre[p] = elementId("Im_NumPos" + std::to_string(p));
    return t;
}

} // namespace mombaro
