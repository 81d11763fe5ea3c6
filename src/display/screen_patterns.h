#pragma once
// The three screen patterns: everything off, everything on, and the scenery
// of a game. Each sets the segments in a fixed order.

#include "display/screen.h"
#include "display/tables.h"

namespace mombaro {

// Every segment off and the four digit places empty.
void Pulisci_Schermo(Screen& screen, const SegmentTables& tables);

// Every segment on but the PM mark: the screen reads 12:00 AM.
void Riempi_Schermo(Screen& screen, const SegmentTables& tables);

// The fixed scenery of a game: ladders, cans, girders but the bell's bar, and
// Pelzo standing. Hides nothing.
void Prepara_Schermo(Screen& screen);

} // namespace mombaro
