// The "MIXING" page that the property-pages dialog may add after a plug-in
// filter's pages: how the processed audio is written back (in place, as
// stereo output tracks, or as a send submix on a pair of return tracks) and
// whether the source audio is kept. Its values live in one process-wide
// table, so they last while the program runs.
#pragma once

#include <windows.h>

#include "src32/wnx/shell/ui/MixingPageIds.h"

class CGenPropPage;

struct MixingValues
{
    int mode = 0;        // 0 in place, 1 stereo output tracks, 2 send submix
    int returnTrack = 0; // first track (0-based) of the submix pair
    int keepOriginal = 0;
};

// A new page over the table (owned by the caller).
CGenPropPage* CreateMixingPage(HWND parent);
// The table's values: the page stores them when it is applied.
MixingValues GetMixingValues();
// Puts the table back to its first values (for tests).
void ResetMixingValues();
