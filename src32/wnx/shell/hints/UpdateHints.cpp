#include "src32/wnx/shell/hints/UpdateHints.h"

unsigned long ChangeCounter = 0;

// So far only the change count: no view receives hints yet.
void UpdateAllViews(HWND, unsigned code, long)
{
    switch (code & 0xFFFF)
    {
    case HINT_INSTRUMENTS:
    case HINT_SELECTION:
    case HINT_NOW:
    case HINT_COLORS:
    case HINT_SONG_NEW:
    case HINT_REFRESH:
        return;
    default:
        ++ChangeCounter;
    }
}
