/*
 * Removes a marker from the song's map by index and adds it back by value. FindMarkerAgain, which
 * the marker change uses too, lets Redo refresh m_nIndex before it runs Perform, the same path as
 * the first removal.
 */
#include "src32/wnx/edit/actions/MarkerActions.h"

#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/edit/undo/UndoIds.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "util/strings/ResourceStrings.h"

int FindMarkerAgain(const CSeq* song, int index, const CMarker& marker)
{
    const CMarkerMap* map = song->GetMarkerMap();
    // The stored index is tried first. The range check must precede GetAt, since the map may have
    // become shorter in the meantime.
    if (index >= 0 && index < map->GetLength() && map->GetAt(index) == marker)
        return index;
    return map->Locate(marker);
}

CRemoveMarker::CRemoveMarker(CSeq* song, int index) : m_pSeq(song), m_nIndex(index) {}

CRemoveMarker* CRemoveMarker::Do(CSeq* song, int index, HWND sender)
{
    return PerformedOrNull(new CRemoveMarker(song, index), [=](CRemoveMarker* a) { return a->Perform(sender); });
}

bool CRemoveMarker::DoAndRecord(CSeq* song, int index, HWND sender)
{
    CRemoveMarker* action = Do(song, index, sender);
    return action && RecordOrTakeBack(action);
}

bool CRemoveMarker::Perform(HWND sender)
{
    CMarkerMap* map = m_pSeq->GetMarkerMap();
    if (m_nIndex < 0 || m_nIndex >= map->GetLength())
        return false;
    // Copied before RemoveAt, because Undo adds back this copy.
    m_marker = map->GetAt(m_nIndex);
    map->RemoveAt(m_nIndex);
    if (m_bNotify)
        UpdateAllViews(sender, HINT_MARKERS, -1);
    m_nState = StateDone;
    return true;
}

const char* CRemoveMarker::GetName()
{
    return LoadStringPtr(g_hInstance, IDS_UNDO_DELETE_MARKER);
}

bool CRemoveMarker::Undo()
{
    // Add is given no index, so the marker may come to stand elsewhere than at m_nIndex; Redo
    // therefore searches for it.
    if (!m_pSeq->GetMarkerMap()->Add(m_marker))
        return false;
    if (m_bNotify)
        UpdateAllViews(nullptr, HINT_MARKERS, -1);
    m_nState = StateUndone;
    return true;
}

bool CRemoveMarker::Redo()
{
    // Markers added or removed since may have moved it: found by value.
    const int index = FindMarkerAgain(m_pSeq, m_nIndex, m_marker);
    if (index < 0)
        return false;
    m_nIndex = index;
    return Perform(nullptr);
}
