/*
 * Works out the Draw tool's snap grid and button states from plain numbers, without touching a
 * window.
 */
#include "src32/wnx/views/staff/view/StaffNoteEntry.h"

int ComputeSnap(int noteAlign, int noteLength, int ppq, int noteGrid)
{
    // The 8 caps the grid at a quarter note (eight thirty-seconds).
    unsigned d = static_cast<unsigned>(noteAlign | noteLength | 8);
    // Starts at a thirty-second and doubles per trailing zero bit, as the lowest set bit is the
    // largest division both values share. Position 4, length 2 and ppq 96 give 14, one doubling
    // and 24 ticks, or 16 on the triplet grid.
    int ticks = ppq >> 3;
    while ((d & 1) == 0)
    {
        d >>= 1;
        ticks *= 2;
    }
    return noteGrid == 32 ? ticks : ticks * 2 / 3;
}

StaffNoteValue NoteValueOf(int noteLength)
{
    switch (noteLength)
    {
    case 48: return {SvWholeButton, true};
    case 32: return {SvWholeButton, false};
    case 24: return {SvHalfButton, true};
    case 16: return {SvHalfButton, false};
    case 12: return {SvQuarterButton, true};
    case 8: return {SvQuarterButton, false};
    case 6: return {SvEighthButton, true};
    case 4: return {SvEighthButton, false};
    case 3: return {SvSixteenthButton, true};
    case 2: return {SvSixteenthButton, false};
    case 1: return {SvThirtySecondButton, false};
    default: return {SvEighthButton, false};
    }
}

StaffEntryButtons EntryButtonStates(int resolution, int buttonOn, bool showPedalEvents)
{
    StaffEntryButtons states{};
    // Resolution 1 gives 18, so buttons 15 to 18 are enabled.
    const int shortest = SvQuarterButton + resolution;
    int on = -1;
    for (int id = SvWholeButton; id <= SvThirtySecondButton; ++id)
    {
        states.valueEnabled[id - SvWholeButton] = id <= shortest;
        // A pressed button too short for the resolution counts as none.
        if (id == buttonOn && id <= shortest)
            on = id;
    }
    // The whole note allows a dot but no triplet.
    states.tripletEnabled = !(on == shortest || on == SvWholeButton || on == -1);
    states.dotEnabled = !(on == shortest || on == -1);
    states.pedalEnabled = showPedalEvents;
    return states;
}
