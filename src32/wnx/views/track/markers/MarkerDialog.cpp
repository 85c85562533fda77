/*
 * Fills a static field table from a marker, runs the shared field dialog on it and writes the
 * result back, and builds the add, move, edit and remove operations on top. Adding, moving and
 * editing work on a CMarker copy that is handed to an undoable action, so the map's own entries
 * change only when that action runs. Indexes are checked against the map's current length first,
 * and without a current song the operations return 0.
 */
#include "src32/wnx/views/track/markers/MarkerDialog.h"

#include <cstring>

#include "seqeng/model/maps/Marker.h"
#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/edit/actions/MarkerActions.h"
#include "src32/wnx/shell/menuhelp/HelpTopics.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/views/track/markers/MarkerIds.h"

namespace {

// The name buffer holds at most 127 characters and the terminator.
const int kNameBufferSize = 128;

// One dialog runs at a time; the table is filled before each run.
char nameBuffer[kNameBufferSize];
DialogField markerFields[] = {
    {IDC_MARKER_NAME, Text, 0, 0, kNameBufferSize},
    {IDC_MARKER_TIME, MbtTime, 0, 0, 0},
    {IDC_MARKER_LOCK, Check, 0, 0, 0},
};
// Row numbers of markerFields. Keep both in the same order, since the code below reaches the
// table's rows only through these names.
enum
{
    NameRow,
    TimeRow,
    LockRow
};

// Ticking the lock box keeps the time where it is and changes its unit on
// screen: measure:beat:tick unlocked, SMPTE locked.
void switchTimeKind(HWND dialog)
{
    const int newKind = ::IsDlgButtonChecked(dialog, IDC_MARKER_LOCK) == BST_CHECKED ? SmpteTime : MbtTime;
    const int oldKind = newKind == SmpteTime ? MbtTime : SmpteTime;
    // The row's kind has to follow the box, or the table would still describe the edit as holding
    // the unit it has just left.
    markerFields[TimeRow].kind = newKind;
    // The edit still shows the old unit here, so it is read with oldKind into ticks before being
    // rewritten. Reading it with newKind would parse a measure:beat:tick text as SMPTE, or the
    // reverse.
    const long ticks = GetDlgItemValue(dialog, IDC_MARKER_TIME, nullptr, oldKind, 0, 0);
    SetDlgItemValue(dialog, IDC_MARKER_TIME, ticks, newKind, 0);
}

INT_PTR CALLBACK markerDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Exceptions stop here because they must not unwind through the Windows code that calls a
    // dialog procedure. The message then counts as not handled.
    try
    {
        if (message == WM_COMMAND && LOWORD(wParam) == IDC_MARKER_LOCK)
        {
            switchTimeKind(dialog);
            return TRUE;
        }
        return CommonDlgHandler(dialog, message, wParam, lParam);
    }
    catch (...)
    {
        return 0;
    }
}

CMarkerMap* currentMarkers()
{
    return CurrentSeq ? CurrentSeq->GetMarkerMap() : nullptr;
}

} // namespace

int DoMarkerDialog(CMarker* marker)
{
    CMarkerMap* markers = currentMarkers();
    if (!marker || !markers)
        return 0;
    const char* name = marker->GetName();
    // strncpy adds no terminator when the name has 127 characters or more, hence the explicit one
    // in the last byte.
    std::strncpy(nameBuffer, name ? name : "", kNameBufferSize - 1);
    nameBuffer[kNameBufferSize - 1] = '\0';
    markerFields[NameRow].value = reinterpret_cast<INT_PTR>(nameBuffer);
    markerFields[TimeRow].value = markers->GetTickTime(*marker);
    markerFields[TimeRow].kind = marker->GetIsLocked() ? SmpteTime : MbtTime;
    markerFields[LockRow].value = marker->GetIsLocked() ? 1 : 0;

    const unsigned long previousContext = SetHelpContext(HELP_MARKER_DIALOG);
    const INT_PTR result = DoFieldDialog(FrameWindow, "Marker", markerFields, 3, markerDialogProc);
    SetHelpContext(previousContext);
    // Up to here the dialog's values are only in nameBuffer and the table, so returning now keeps
    // the caller's marker as it was.
    if (result != 1)
        return 0;
    // The lock flag goes first: it decides whether the time is kept in
    // ticks or in frames.
    marker->SetName(nameBuffer);
    marker->SetIsLocked(markerFields[LockRow].value ? 1 : 0);
    markers->SetTickTime(*marker, static_cast<long>(markerFields[TimeRow].value));
    return 1;
}

int AddMarkerAtTime(long tick, const CMarker* templateMarker)
{
    CMarkerMap* markers = currentMarkers();
    if (!markers)
        return 0;
    CMarker marker(0, 0, "");
    if (templateMarker)
    {
        // The flag has to be copied before SetTickTime below, which stores the tick in the unit
        // that the flag selects.
        marker.SetIsLocked(templateMarker->GetIsLocked());
        marker.SetName(templateMarker->GetName());
    }
    markers->SetTickTime(marker, tick);
    if (g_bPlaying)
    {
        // Markers dropped while the song plays are named by the pass
        // counter so the player's hands stay on the keys.
        char name[24];
        marker.SetName(markers->GenMarkerName(name));
    }
    else if (!DoMarkerDialog(&marker))
    {
        return 0;
    }
    return CAddMarker::DoAndRecord(CurrentSeq, marker, nullptr) ? 1 : 0;
}

int AddMarkerLike(long tick, int templateIndex)
{
    CMarkerMap* markers = currentMarkers();
    if (!markers)
        return 0;
    if (templateIndex >= 0 && templateIndex < markers->GetLength())
    {
        // A copy rather than a reference, because the add changes the map that the template lives
        // in.
        const CMarker copy = markers->GetAt(templateIndex);
        return AddMarkerAtTime(tick, &copy);
    }
    return AddMarkerAtTime(tick, nullptr);
}

int MoveMarkerAt(int index, long tick)
{
    CMarkerMap* markers = currentMarkers();
    if (!markers || index < 0 || index >= markers->GetLength())
        return 0;
    CMarker moved = markers->GetAt(index);
    // Only the copy moves. The map's entry keeps its old time until CModifyMarker runs, so the
    // action still finds the earlier state there.
    markers->SetTickTime(moved, tick);
    return CModifyMarker::DoAndRecord(CurrentSeq, index, moved, nullptr) ? 1 : 0;
}

int RemoveMarkerAt(int index)
{
    CMarkerMap* markers = currentMarkers();
    if (!markers || index < 0 || index >= markers->GetLength())
        return 0;
    return CRemoveMarker::DoAndRecord(CurrentSeq, index, nullptr) ? 1 : 0;
}

int EditMarkerAt(int index)
{
    CMarkerMap* markers = currentMarkers();
    if (!markers || index < 0 || index >= markers->GetLength())
        return 0;
    CMarker copy = markers->GetAt(index);
    if (!DoMarkerDialog(&copy))
        return 0;
    return CModifyMarker::DoAndRecord(CurrentSeq, index, copy, nullptr) ? 1 : 0;
}

int AddMarkerAtNow()
{
    if (!CurrentSeq)
        return 0;
    return AddMarkerAtTime(CurrentSeq->GetNow(), nullptr);
}

void InsertMarkerAtNow()
{
    AddMarkerAtNow();
}

int TransportPhaseHook(int)
{
    return 0;
}
