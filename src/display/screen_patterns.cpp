/*
 * Drives whole groups of segments on the caller's Screen, through fixed id lists for marks and
 * scenery and through SegmentTables for juggler, flames and pineapples. The clearing and filling
 * patterns share two helpers that differ only in the visible flag, so both cover the same
 * segments. The game-start pattern only adds scenery, so it relies on an earlier clear.
 */
#include "display/screen_patterns.h"

#include <initializer_list>

namespace mombaro {

using namespace el; // the patterns name their segments

namespace {

constexpr ElementId kMarks[] = {
    Im_Miss1, Im_Miss2, Im_Miss3, Im_GameA, Im_GameB, Im_TimeAM, Im_TimePM, Im_TimePP,
};

constexpr ElementId kScenery[] = {
    Im_Scaletta1, Im_Scaletta2, Im_Tanica1, Im_Tanica2, Im_Sbarra1, Im_Sbarra2,
    Im_Sbarra3,   Im_Sbarra4,   Im_Sbarra5, Im_Sbarra6, Im_Sbarra7, Im_Sbarra8,
    Im_Sbarra9,   Im_Sbarra10,  Im_Pelzo1,  Im_Pelzo2,  Im_Bell1,   Im_Bell2,
};

// The juggler at every position, then the flames and pineapples row by row.
void setPlayfield(Screen& screen, const SegmentTables& tables, bool visible)
{
    // Starts at 1 because entry 0 of these tables is never filled with a real segment.
    for (int n = 1; n <= kPositions; ++n) {
        for (ElementId id : tables.Tab_Posizioni[n].all())
            screen.setVisible(id, visible);
    }
    for (int r = 1; r <= kRows; ++r) {
        for (int s = 1; s <= kSides; ++s)
            screen.setVisible(tables.Tab_Fiamma[s][r], visible);
        for (int c = 1; c <= kColumns; ++c)
            screen.setVisible(tables.Tab_Anan[c][r], visible);
    }
}

void setScenery(Screen& screen, bool visible)
{
    for (ElementId id : kScenery)
        screen.setVisible(id, visible);
}

} // namespace

void Pulisci_Schermo(Screen& screen, const SegmentTables& tables)
{
    for (ElementId id : kMarks)
        screen.hide(id);
    for (int place = 1; place <= kDigitPlaces; ++place)
        screen.clearDigit(place);
    setScenery(screen, false);
    setPlayfield(screen, tables, false);
}

void Riempi_Schermo(Screen& screen, const SegmentTables& tables)
{
    for (ElementId id : {Im_Miss1, Im_Miss2, Im_Miss3, Im_GameA, Im_GameB, Im_TimeAM})
        screen.show(id);
    // Hidden explicitly so that AM and PM are not lit together, even if no clear came first.
    screen.hide(Im_TimePM);
    screen.setDigit(1, 1);
    screen.setDigit(2, 2);
    screen.show(Im_TimePP);
    screen.setDigit(3, 0);
    screen.setDigit(4, 0);
    setScenery(screen, true);
    setPlayfield(screen, tables, true);
}

void Prepara_Schermo(Screen& screen)
{
    // Unlike kScenery, this omits Im_Sbarra5, Im_Pelzo2 and both bells. The mark and best score
    // shown at button press survive, since nothing here is hidden.
    for (ElementId id : {Im_Scaletta1, Im_Scaletta2, Im_Tanica1, Im_Tanica2, Im_Sbarra1, Im_Sbarra2, Im_Sbarra3,
                         Im_Sbarra4, Im_Sbarra6, Im_Sbarra7, Im_Sbarra8, Im_Sbarra9, Im_Sbarra10, Im_Pelzo1})
        screen.show(id);
}

} // namespace mombaro
