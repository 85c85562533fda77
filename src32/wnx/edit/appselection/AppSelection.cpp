/*
 * Keeps the program-wide selection of the current song, a copy of the track numbers selected in a
 * view, and a record of the last two selection states. The selection object is built on first
 * demand and dropped when the song is closed or replaced. After a change, NotifySelectionChanged
 * shifts the record, sends it to the views and then reloads the track numbers from the active
 * view. Hints about the song come in through AppSelectionOnHint, which keeps the selection in step
 * with its tracks and timebase.
 */
#include "src32/wnx/edit/appselection/AppSelection.h"

#include <new>

#include "seqeng/model/song/Seq.h"
#include "src32/wnx/edit/selection/TrackNumberSets.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/controlbar/ControlBar.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/views/AppView.h"
#include "src32/wnx/shell/views/AppViews.h"

namespace
{
CTrkEvtSelection* g_pAppSelection = nullptr;
CSet<int> g_selectedTracks;
// The address of this one record travels in the hint, so its contents hold only until the next
// NotifySelectionChanged.
SelectionChangeRecord g_record;

void copyTracks(const CSet<int>& from, CSet<int>& to)
{
    to.RemoveAll();
    for (int i = 0; i < from.GetCount(); ++i)
        to.Include(from.GetAt(i));
}
} // namespace

CTrkEvtSelection* GetAppSelection()
{
    if (!g_pAppSelection)
        CreateAppSelection();
    return g_pAppSelection;
}

// Unlike GetAppSelection, this does not create the selection, so null is an ordinary answer.
CTrkEvtSelection* FindAppSelection()
{
    return g_pAppSelection;
}

int CreateAppSelection()
{
    // Without a song, or when memory runs out, the pointer stays null and the result is 0.
    if (!g_pAppSelection && CurrentSeq)
        g_pAppSelection = new (std::nothrow) CTrkEvtSelection(CurrentSeq, CurrentSeq->GetTracks());
    return g_pAppSelection != nullptr;
}

void DestroyAppSelection()
{
    delete g_pAppSelection;
    g_pAppSelection = nullptr;
    g_record.previous.tracks.RemoveAll();
    g_record.current.tracks.RemoveAll();
}

void NotifySelectionChanged(HWND hwndSender)
{
    // The current state moves to previous before it is overwritten: after a selection of 0 to 480
    // and then one of 480 to 960, previous holds 0 to 480 and current 480 to 960.
    g_record.previous.from = g_record.current.from;
    g_record.previous.thru = g_record.current.thru;
    copyTracks(g_record.current.tracks, g_record.previous.tracks);
    g_record.current.tracks.RemoveAll();
    // When there is no selection object, the record goes out with zero times and an empty track
    // set.
    g_record.current.from = g_record.current.thru = 0;
    if (CTrkEvtSelection* sel = g_pAppSelection)
    {
        g_record.current.from = sel->GetFrom();
        g_record.current.thru = sel->GetThru();
        // A copy of the numbers: the check drops tracks the song lost.
        CIntToTrackPtrDict* tracks = sel->GetSeq() ? sel->GetSeq()->GetTracks() : nullptr;
        CSet<int> numbers;
        for (int i = 0; tracks && i < tracks->GetCount(); ++i)
        {
            int number;
            tracks->GetAt(i, &number, nullptr);
            numbers.Include(number);
        }
        for (int i = 0; i < numbers.GetCount(); ++i)
            if (sel->CheckTrackSelected(numbers.GetAt(i), 0))
                g_record.current.tracks.Include(numbers.GetAt(i));
    }
    UpdateAllViews(hwndSender, HINT_SELECTION, reinterpret_cast<LPARAM>(&g_record));
    LoadSelectedTracksFromView(ActiveViewWindow);
    UpdateControlBarFromThru();
}

void LoadSelectedTracksFromView(HWND hwndView)
{
    g_selectedTracks.RemoveAll();
    if (CAppView* view = GetAppView(hwndView))
        view->GetSelectedTrackNumbers(0, &g_selectedTracks);
}

void AppSelectionOnHint(unsigned code, LPARAM value)
{
    code &= 0xFFFF;
    if (code == HINT_SONG_CLOSED)
    {
        DestroyAppSelection();
        return;
    }
    if (code == HINT_SONG_NEW)
    {
        // The old selection was built on the former song's tracks, and CreateAppSelection does
        // nothing while one exists, so it has to be destroyed first.
        DestroyAppSelection();
        CreateAppSelection();
        return;
    }
    CTrkEvtSelection* sel = g_pAppSelection;
    if (!sel)
        return;
    switch (code)
    {
    case HINT_TIMEBASE:
        sel->RescaleTimebase(LOWORD(value), HIWORD(value));
        break;
    case HINT_TRACK_REMOVED:
        sel->RemoveTrack(static_cast<int>(value));
        break;
    case HINT_TRACKS_INSERTED:
    {
        // Both halves are read as signed 16-bit values, so 0xFFFF means -1 and not 65535.
        const int first = static_cast<short>(LOWORD(value));
        const int count = static_cast<short>(HIWORD(value));
        sel->ShiftTrackNumbers(first, count);
        ShiftTrackNumberSet(g_selectedTracks, first, count);
        break;
    }
    case HINT_TRACKS_RENUMBERED:
    {
        const unsigned short* table = reinterpret_cast<const unsigned short*>(value);
        if (!table)
            break;
        sel->RenumberTracks(table);
        RenumberTrackNumberSet(g_selectedTracks, table);
        break;
    }
    default:
        break;
    }
}

const CSet<int>& GetAppSelectedTracks()
{
    return g_selectedTracks;
}

const SelectionChangeRecord& GetSelectionChangeRecord()
{
    return g_record;
}
