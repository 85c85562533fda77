/*
 * Holds the layout and kind tables of the event list, with the small functions that read them. The
 * left edges are filled in at run time, so InitEventListColumns has to run before they or
 * EventListRightEdge are used.
 */
#include "src32/wnx/views/eventlist/EventListColumns.h"

#include "seqeng/model/events/Event.h"
#include "src32/wnx/views/eventlist/EventListIds.h"

// Each entry gives number, width, header id and left edge; the zeros are placeholders until
// InitEventListColumns runs.
EventListColumn EventListColumns[kEventColumnCount] = {
    {0, 2, IDS_EV_COL_MARK, 0},     {1, 4, IDS_EV_COL_TRACK, 0},   {2, 12, IDS_EV_COL_SMPTE, 0},
    {3, 13, IDS_EV_COL_MBT, 0},     {4, 3, IDS_EV_COL_CHANNEL, 0}, {5, 8, IDS_EV_COL_KIND, 0},
    {6, 10, IDS_EV_COL_VALUES, 0},  {7, 5, IDS_EV_COL_VALUE2, 0},  {8, 8, IDS_EV_COL_VALUE3, 0},
};

// Colour elements of the kinds.
enum
{
    kColorNote = 7,
    kColorKeyAft = 8,
    kColorControl = 9,
    kColorPatch = 10,
    kColorChanAft = 11,
    kColorWheel = 12,
    kColorSysx = 13,
    kColorSpecial = 14
};

// The row order matters: the kind dialog's radio buttons follow it, and row 1 is the fallback of
// EventKindIndex.
const EventKindRow EventKindTable[kEventKindRowCount] = {
    {CEvent::Note, IDS_EV_KIND_NOTE, kColorNote},
    {CEvent::KeyAft, IDS_EV_KIND_KEYAFT, kColorKeyAft},
    {CEvent::Control, IDS_EV_KIND_CONTROL, kColorControl},
    {CEvent::Patch, IDS_EV_KIND_PATCH, kColorPatch},
    {CEvent::ChanAft, IDS_EV_KIND_CHANAFT, kColorChanAft},
    {CEvent::Wheel, IDS_EV_KIND_WHEEL, kColorWheel},
    {CEvent::SysxBank, IDS_EV_KIND_SYSXBANK, kColorSysx},
    {CEvent::Text, IDS_EV_KIND_TEXT, kColorSpecial},
    {CEvent::Lyric, IDS_EV_KIND_LYRIC, kColorSpecial},
    {CEvent::MCICmd, IDS_EV_KIND_MCICMD, kColorSpecial},
    {CEvent::Wave, IDS_EV_KIND_AUDIO, kColorSpecial},
    {CEvent::Expression, IDS_EV_KIND_EXPRESSION, kColorSpecial},
    {CEvent::Hairpin, IDS_EV_KIND_HAIRPIN, kColorSpecial},
    {CEvent::Chord, IDS_EV_KIND_CHORD, kColorSpecial},
    {CEvent::SysxData, IDS_EV_KIND_SYSXDATA, kColorSysx},
    {CEvent::RPN, IDS_EV_KIND_RPN, kColorControl},
    {CEvent::NRPN, IDS_EV_KIND_NRPN, kColorControl},
};

void InitEventListColumns()
{
    EventListColumns[0].left = 0;
    // Goes left to right because each edge builds on the one before: widths 2, 4 and 12 put
    // columns 1, 2 and 3 at 3, 8 and 21.
    for (int i = 1; i < kEventColumnCount; ++i)
        EventListColumns[i].left = EventListColumns[i - 1].left + EventListColumns[i - 1].width + 1;
}

int EventListRightEdge()
{
    // With the widths above, column 8 starts at 65 and ends at 73.
    return EventListColumns[kEventColumnValue3].left + EventListColumns[kEventColumnValue3].width;
}

int EventKindIndex(int kind)
{
    for (int row = 0; row < kEventKindRowCount; ++row)
        if (EventKindTable[row].kind == kind)
            return row;
    // Stays inside the table, so callers can index with the result directly.
    return 1;
}
