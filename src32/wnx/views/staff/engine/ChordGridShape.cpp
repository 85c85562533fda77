/*
 * Decides whether a chord grid needs a fret number, from the lowest and highest fret among its
 * fingered strings.
 */
#include "src32/wnx/views/staff/engine/ChordGridShape.h"

#include "seqeng/model/events/Event.h"

bool ChordGridShowsFretNumber(const CEvent& chord)
{
    const int strings = chord.GetGridStringCount();
    int low = 0, high = 0;
    bool any = false;
    for (int i = 0; i < strings; ++i)
    {
        if (chord.GetFinger(i) < 1)
            continue;
        const int fret = chord.GetFret(i);
        if (fret <= 0)
            continue;
        if (!any || fret < low)
            low = fret;
        if (!any || fret > high)
            high = fret;
        any = true;
    }
    // Frets 5 to 7 give true, 1 to 5 and 2 to 4 false.
    return any && high >= 5 && low != 1;
}
