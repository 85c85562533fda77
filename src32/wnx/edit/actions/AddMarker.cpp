/*
 * Adds a marker to the song's map and takes it out again by value. DoAndRecord performs the action
 * through Do and then hands it to the history; Redo is the same Do without a sender.
 */
#include "src32/wnx/edit/actions/MarkerActions.h"

#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/edit/undo/UndoIds.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "util/strings/ResourceStrings.h"

CAddMarker::CAddMarker(CSeq* song, const CMarker& marker) : m_pSeq(song), m_marker(marker) {}

bool CAddMarker::DoAndRecord(CSeq* song, const CMarker& marker, HWND sender)
{
    return DoAndRecordAction(new CAddMarker(song, marker), [=](CAddMarker* a) { return a->Do(sender); });
}

bool CAddMarker::Do(HWND sender)
{
    CMarkerMap* map = m_pSeq->GetMarkerMap();
    if (!map->Add(m_marker))
        return false;
    map->Sort(0);
    if (m_bNotify)
        UpdateAllViews(sender, HINT_MARKERS, map->GetTickTime(m_marker));
    m_nState = StateDone;
    return true;
}

const char* CAddMarker::GetName()
{
    return LoadStringPtr(g_hInstance, IDS_UNDO_ADD_MARKER);
}

bool CAddMarker::Undo()
{
    CMarkerMap* map = m_pSeq->GetMarkerMap();
    // No index is kept from Do, because the sort and later edits can move the marker; it is looked
    // up by its value instead.
    const int index = map->Locate(m_marker);
    // When the marker is no longer found, the map is left alone and the state stays done.
    if (index < 0)
        return false;
    map->RemoveAt(index);
    if (m_bNotify)
        UpdateAllViews(nullptr, HINT_MARKERS, map->GetTickTime(m_marker));
    m_nState = StateUndone;
    return true;
}

bool CAddMarker::Redo()
{
    return Do(nullptr);
}
