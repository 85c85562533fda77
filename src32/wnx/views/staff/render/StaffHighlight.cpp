/*
 * Picks an element's colour by the first rule that applies: printing, the dragged event, all
 * sounding, sounding at T, selected, else black.
 */
#include "src32/wnx/views/staff/render/StaffHighlight.h"

#include <algorithm>

#include "src32/wnx/edit/selection/Selection.h"

COLORREF EventHiliteColor(const StaffHighlightState& h, CStream* stream, int index, long S, bool isNote, long duration,
                          long E, long T)
{
    if (h.printing)
        return 0;
    if (stream && stream == h.hiliteStream && index == h.hiliteIndex)
        return RGB(0x80, 0x80, 0x80);
    if (h.allSounding)
        return h.soundingColour;
    if (h.playing || h.scrubbing)
    {
        long end = E;
        if (isNote)
        {
            // With ppq 480 and resolution 2 this is (480 >> 3) + 1 = 61, so a 10-tick note at 100
            // stays lit through 160.
            const long minimum = h.minHiliteTicks ? h.minHiliteTicks : (h.ppq >> (h.resolution + 1)) + 1;
            end = S + std::max(duration, minimum);
        }
        if (S <= T && T < end)
            return h.soundingColour;
    }
    if (h.selection && stream && h.selection->IsEventSelected(stream, index, 0, nullptr, nullptr))
        return h.selectedColour;
    return 0;
}
