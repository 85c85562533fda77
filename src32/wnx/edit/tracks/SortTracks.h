// Sort: reorders every track slot of the current song by a key, closing
// the gaps between track numbers, as one undo step.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "src32/wnx/edit/actions/StatedUndoAction.h"

struct DialogField;

enum TrackSortKey
{
    SortByName = 0,
    SortByMuted = 1,
    SortByArchived = 2,
    SortBySelected = 3,
    SortBySize = 4,
    SortByPort = 5,
    SortByChannel = 6
};

enum TrackSortOrder
{
    SortDescending = 0,
    SortAscending = 1
};

// A renumbering of the song's 256 slots: entry i is the new number of the
// track now in slot i. Undo applies the inverse.
class CSortTracks : public CStatedUndoAction
{
public:
    explicit CSortTracks(const short* map);
    const char* GetName() override;
    bool Do();
    bool Undo() override;
    bool Redo() override { return m_nState == StateUndone && Do(); }

private:
    void apply(const short* map);
    short m_map[256];
};

// The order of the slots after sorting: perm[i] is the slot whose track
// goes to number i. Empty slots always come after every track.
void ComputeTrackSortOrder(int key, int order, short perm[256]);
// Sorts the current song's tracks and records the step; false (and "Out of
// memory." shown) when that fails.
bool SortTracks(int key, int order);
// The dialog "TrackSort" and then SortTracks; false on Cancel.
bool TrackSort();
void RunTrackSortCommand(HWND frame, UINT id);
DialogField* GetSortFields();
