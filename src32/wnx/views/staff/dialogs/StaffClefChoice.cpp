/*
 * Maps the dialog's clef choices to staff records and back, and applies a choice to a page and its
 * track together. The page keeps its staves in one packed array and a track entry names its first
 * staff there, so gaining or losing a second staff shifts the records behind it and the firstStaff
 * of later entries. A nonzero splitKey marks an entry that owns two staves. SetTrackClefChoice
 * keeps that mark, the array and the track's stave configuration in step; SetTrackSplitKey moves
 * the split without touching the staves.
 */
#include "src32/wnx/views/staff/dialogs/StaffClefChoice.h"

#include <cstring>

#include "seqeng/model/tracks/PercLayout.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/views/staff/engine/StaffPage.h"
#include "src32/wnx/views/staff/view/StaffTrackSet.h"

namespace {

struct ClefOfChoice
{
    int clef;
    int percKind; // 0: no percussion layout
};

// Indexed by StaffClefChoice, so the rows must keep that enum's order. The Treble/Bass row is not
// read, as SetTrackClefChoice handles that choice before it uses the table.
const ClefOfChoice kClefs[ClefChoiceCount] = {
    {10, 0}, {-2, 0}, {10, 0}, {4, 0}, {2, 0}, {3, 0}, {127, StaffPercLayoutFiveLine}, {126, StaffPercLayoutOneLine},
};

// Ordinary clef numbers are themselves the distance in steps from middle C to the top line: 10 for
// treble, -2 for bass. The two percussion numbers lie outside that scheme and get distances of
// their own.
int topLineStep(int clef, int middleCStep)
{
    if (clef == 126)
        return middleCStep + 2;
    if (clef == 127)
        return middleCStep + 10;
    return middleCStep + clef;
}

void setStaff(StaffRecord& staff, int clef, int middleCStep)
{
    staff.clef = clef;
    staff.topLineStep = topLineStep(clef, middleCStep);
}

// Room for one more staff after the entry's first one.
void insertStaffAfter(StaffPage& page, int entry)
{
    // The caller has checked that staffCount is below StaffMaxStaves. For the last entry the move
    // covers no records.
    const int at = page.tracks[entry].firstStaff + 1;
    std::memmove(&page.staves[at + 1], &page.staves[at], sizeof(StaffRecord) * (page.staffCount - at));
    std::memset(&page.staves[at], 0, sizeof(StaffRecord));
    ++page.staffCount;
    for (int e = entry + 1; e < page.trackCount; ++e)
        ++page.tracks[e].firstStaff;
}

void removeStaffAfter(StaffPage& page, int entry)
{
    // Needs a split entry: otherwise the record removed would belong to the next entry.
    const int at = page.tracks[entry].firstStaff + 1;
    std::memmove(&page.staves[at], &page.staves[at + 1], sizeof(StaffRecord) * (page.staffCount - at - 1));
    --page.staffCount;
    std::memset(&page.staves[page.staffCount], 0, sizeof(StaffRecord));
    for (int e = entry + 1; e < page.trackCount; ++e)
        --page.tracks[e].firstStaff;
}

void replacePercLayout(CTrack* track, int kind)
{
    // The track destroys the layout it had.
    if (track)
        track->SetPercLayout(kind ? MakeDefaultPercLayout(kind) : nullptr);
}

} // namespace

int ClefChoiceOfEntry(const StaffPage& page, int entry)
{
    if (page.tracks[entry].splitKey != 0)
        return ClefChoiceTrebleBass;
    switch (page.staves[page.tracks[entry].firstStaff].clef)
    {
    case 2: return ClefChoiceTenor;
    case 3: return ClefChoiceOctaveTreble;
    case 4: return ClefChoiceAlto;
    case 126: return ClefChoicePercussionLine;
    case 127: return ClefChoicePercussion;
    case -2: return ClefChoiceBass;
    default: return ClefChoiceTreble;
    }
}

int SetTrackClefChoice(StaffPage& page, int entry, int choice, CTrack* track, int middleCStep)
{
    StaffTrackEntry& e = page.tracks[entry];
    if (choice == ClefChoiceTrebleBass)
    {
        if (e.splitKey != 0)
            return ClefChoiceUnchanged;
        if (page.staffCount >= StaffMaxStaves)
            return ClefChoiceNoRoom;
        insertStaffAfter(page, entry);
        e.splitKey = 60;
        setStaff(page.staves[e.firstStaff], 10, middleCStep);
        setStaff(page.staves[e.firstStaff + 1], -2, middleCStep);
        if (track)
        {
            CStaveConfig config;
            config.SetSplitKey(60);
            track->SetStaveConfig(config);
        }
        replacePercLayout(track, 0);
        return ClefChoiceChanged;
    }
    if (choice < 0 || choice >= ClefChoiceCount)
        return ClefChoiceUnchanged;
    const ClefOfChoice& c = kClefs[choice];
    setStaff(page.staves[e.firstStaff], c.clef, middleCStep);
    replacePercLayout(track, c.percKind);
    if (track)
    {
        CStaveConfig config;
        config.SetClef(c.clef);
        track->SetStaveConfig(config);
    }
    if (e.splitKey != 0)
    {
        removeStaffAfter(page, entry);
        e.splitKey = 0;
    }
    return ClefChoiceChanged;
}

int SetTrackSplitKey(StaffPage& page, int entry, int key, CTrack* track)
{
    StaffTrackEntry& e = page.tracks[entry];
    if (e.splitKey == 0)
        return -1;
    // Zero would mean no split, so the lowest key stored is 1: 0 becomes 1 and 200 becomes 127.
    if (key < 2)
        key = 1;
    if (key > 127)
        key = 127;
    e.splitKey = key;
    if (track)
    {
        CStaveConfig config;
        config.SetSplitKey(key);
        track->SetStaveConfig(config);
    }
    return key;
}
