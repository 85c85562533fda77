/*
 * Sorts the song's slots by giving tracks new numbers. ComputeTrackSortOrder lists the old slots
 * in their new order, SortTracks turns that list into a map from old slot to new number, and
 * CSortTracks applies the map and can apply its inverse. The clips and properties are not touched
 * here; only track numbers change.
 */
#include "src32/wnx/edit/tracks/SortTracks.h"

#include <climits>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/transport/Pauser.h"
#include "src32/wnx/edit/EditIds.h"
#include "src32/wnx/edit/catalogue/CommandCatalogue.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/tracks/CurrentTrack.h"
#include "src32/wnx/edit/tracks/TrackIds.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/errors/WaitCursor.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/views/AppViews.h"

namespace {

const int kSortTracksSlots = 256;
const int kSortCommandId = 388;

enum
{
    FieldKey,
    FieldOrder,
    SortTracksFieldCount
};

// TrackSort passes these values on unconverted as TrackSortKey and TrackSortOrder, so the buttons
// must stay in the order of those enums.
DialogField g_sortTracksFields[SortTracksFieldCount] = {
    {0, Radio, 0, IDC_SORT_NAME, IDC_SORT_CHANNEL},
    {0, Radio, 1, IDC_SORT_DESCENDING, IDC_SORT_ASCENDING},
};

// The numeric key of a track; an empty slot sorts after every track in
// either order.
long numericKey(const CTrack* track, int key, int number, bool ascending)
{
    // The extreme flips with the order because a descending sort picks the largest key: LONG_MIN
    // then puts the empty slot last, as LONG_MAX does when ascending.
    if (!track)
        return ascending ? LONG_MAX : LONG_MIN;
    switch (key)
    {
    case SortByMuted: return track->GetIsMute();
    case SortByArchived: return track->GetIsArchived();
    case SortBySelected:
    {
        // Selection is asked of the active selection by slot number, not of the track; without a
        // selection every track has key 0.
        CTrkEvtSelection* selection = GetActiveSelection();
        return selection && selection->IsTrackSelected(number) ? 1 : 0;
    }
    case SortBySize: return track->GetLength();
    case SortByPort: return track->GetPort();
    case SortByChannel: return track->GetChan();
    default: return 0;
    }
}

// Byte by byte as unsigned values, so upper-case letters come first; a
// prefix compares lower.
int compareNames(const char* a, const char* b)
{
    const unsigned char* x = reinterpret_cast<const unsigned char*>(a ? a : "");
    const unsigned char* y = reinterpret_cast<const unsigned char*>(b ? b : "");
    while (*x && *x == *y)
        ++x, ++y;
    return static_cast<int>(*x) - static_cast<int>(*y);
}

// Below 0 when the candidate sorts lower than the best so far.
int compareSlots(const CSeq* song, int candidate, int best, int key, bool ascending)
{
    const CTrack* a = LookupTrack(song, candidate);
    const CTrack* b = LookupTrack(song, best);
    if (key == SortByName)
    {
        if (a && b)
            return compareNames(a->GetName(), b->GetName());
        if (!a && !b)
            return 0;
        // The present one comes first in either order.
        const int presentFirst = a ? -1 : 1;
        // The caller looks for c > 0 when descending, so the sign is turned: a present candidate
        // against an empty best gives 1 and still wins.
        return ascending ? presentFirst : -presentFirst;
    }
    const long x = numericKey(a, key, candidate, ascending);
    const long y = numericKey(b, key, best, ascending);
    return x < y ? -1 : x > y ? 1 : 0;
}

} // namespace

CSortTracks::CSortTracks(const short* map)
{
    // Copied because the map SortTracks passes is a local array, while the action outlives that
    // call in the undo history.
    for (int i = 0; i < kSortTracksSlots; ++i)
        m_map[i] = map[i];
}

const char* CSortTracks::GetName()
{
    return CatalogueUndoName(kSortCommandId);
}

void CSortTracks::apply(const short* map)
{
    CSeq* song = CurrentSeq;
    if (!song)
        return;
    // Lives until the function returns, so it spans both passes and the hint.
    CPauser pauser(song);
    // Every moving track parks above the slots first, so that no move
    // lands on a number still taken.
    for (int i = 0; i < kSortTracksSlots; ++i)
        if (map[i] != i)
            if (CTrack* track = LookupTrack(song, i))
                track->SetTrackNumber(i + kSortTracksSlots);
    for (int i = 0; i < kSortTracksSlots; ++i)
    {
        CTrack* track = nullptr;
        // Looks in the track list directly, since LookupTrack refuses numbers above 255. To swap 0
        // and 1, the first pass moves them to 256 and 257, and this one moves 256 to 1 and 257 to
        // 0. Empty slots parked nothing and are passed over.
        if (map[i] != i && song->GetTracks()->Lookup(i + kSortTracksSlots, &track))
            track->SetTrackNumber(map[i]);
    }
    // The hint carries the map's address; Undo passes a local array, so a view must not keep the
    // pointer.
    UpdateAllViews(nullptr, HINT_TRACKS_RENUMBERED, reinterpret_cast<LPARAM>(map));
}

bool CSortTracks::Do()
{
    if (!CurrentSeq)
        return false;
    apply(m_map);
    m_nState = StateDone;
    return true;
}

bool CSortTracks::Undo()
{
    if (m_nState != StateDone || !CurrentSeq)
        return false;
    short inverse[kSortTracksSlots];
    // If slot 5 went to 2, m_map[5] is 2 and inverse[2] becomes 5. This fills every entry only
    // because the map is a permutation.
    for (int i = 0; i < kSortTracksSlots; ++i)
        inverse[m_map[i]] = static_cast<short>(i);
    apply(inverse);
    m_nState = StateUndone;
    return true;
}

void ComputeTrackSortOrder(int key, int order, short perm[256])
{
    const bool ascending = order == SortAscending;
    for (int i = 0; i < kSortTracksSlots; ++i)
        perm[i] = static_cast<short>(i);
    // A selection sort by exchange: tracks with equal keys may change their
    // relative order.
    for (int i = 0; i < kSortTracksSlots; ++i)
    {
        int best = i;
        for (int j = i + 1; j < kSortTracksSlots; ++j)
        {
            const int c = compareSlots(CurrentSeq, perm[j], perm[best], key, ascending);
            // Both tests are strict, so among equal keys the first one found stays the best.
            if (ascending ? c < 0 : c > 0)
                best = j;
        }
        const short t = perm[i];
        perm[i] = perm[best];
        perm[best] = t;
    }
}

bool SortTracks(int key, int order)
{
    CWaitCursor wait;
    short perm[kSortTracksSlots];
    ComputeTrackSortOrder(key, order, perm);
    short map[kSortTracksSlots];
    // Turns the list around: perm[0] = 7 says slot 7 comes first, so map[7] becomes 0.
    for (int i = 0; i < kSortTracksSlots; ++i)
        map[perm[i]] = static_cast<short>(i);
    CSortTracks* action = new CSortTracks(map);
    if (!action->Do())
    {
        delete action;
        ErrorBoxId(IDS_EDIT_OUT_OF_MEMORY);
        return false;
    }
    if (!AddUndoAction(action))
    {
        // The tracks are already renumbered here, so the order is put back before the action that
        // holds the map is deleted.
        action->Undo();
        delete action;
        ErrorBoxId(IDS_EDIT_OUT_OF_MEMORY);
        return false;
    }
    return true;
}

DialogField* GetSortFields()
{
    return g_sortTracksFields;
}

bool TrackSort()
{
    if (DoFieldDialog(MessageOwner(), "TrackSort", g_sortTracksFields, SortTracksFieldCount, nullptr) != 1)
        return false;
    return SortTracks(static_cast<int>(g_sortTracksFields[FieldKey].value), static_cast<int>(g_sortTracksFields[FieldOrder].value));
}

void RunTrackSortCommand(HWND, UINT)
{
    TrackSort();
}
