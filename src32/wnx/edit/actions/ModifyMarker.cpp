/*
 * Replaces a marker in the song's map and swaps the two values back and forth. Perform takes the
 * old marker from the given index; Undo and Redo go through replace, which looks up the marker
 * that should be present now and overwrites it with the other. The hints carry -1 in place of a
 * marker's time.
 */
#include "src32/wnx/edit/actions/MarkerActions.h"

#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/edit/undo/UndoIds.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "util/strings/ResourceStrings.h"

CModifyMarker::CModifyMarker(CSeq* song, int index, const CMarker& newMarker)
    : m_pSeq(song), m_newMarker(newMarker), m_nIndex(index)
{
}

CModifyMarker* CModifyMarker::Do(CSeq* song, int index, const CMarker& newMarker, HWND sender)
{
    return PerformedOrNull(new CModifyMarker(song, index, newMarker),
                           [=](CModifyMarker* a) { return a->Perform(sender); });
}

bool CModifyMarker::DoAndRecord(CSeq* song, int index, const CMarker& newMarker, HWND sender)
{
    CModifyMarker* action = Do(song, index, newMarker, sender);
    return action && RecordOrTakeBack(action);
}

bool CModifyMarker::Perform(HWND sender)
{
    CMarkerMap* map = m_pSeq->GetMarkerMap();
    if (m_nIndex < 0 || m_nIndex >= map->GetLength())
        return false;
    // Taken before SetAt, as this is the copy from which Undo restores the old marker.
    m_oldMarker = map->GetAt(m_nIndex);
    if (!map->SetAt(m_nIndex, m_newMarker, 1))
        return false;
    if (m_bNotify)
        UpdateAllViews(sender, HINT_MARKERS, -1);
    m_nState = StateDone;
    return true;
}

// Finds present again (the map is sorted after every set, so its index may
// have changed) and puts wanted in its place.
bool CModifyMarker::replace(const CMarker& present, const CMarker& wanted)
{
    // m_nIndex still holds the index from before the change and serves as a first guess; a marker
    // moved by the sort is found by value.
    const int index = FindMarkerAgain(m_pSeq, m_nIndex, present);
    if (index < 0 || !m_pSeq->GetMarkerMap()->SetAt(index, wanted, 1))
        return false;
    if (m_bNotify)
        UpdateAllViews(nullptr, HINT_MARKERS, -1);
    return true;
}

const char* CModifyMarker::GetName()
{
    return LoadStringPtr(g_hInstance, IDS_UNDO_CHANGE_MARKER);
}

bool CModifyMarker::Undo()
{
    // A second Undo in a row stops at the state check, before the map is touched.
    if (m_nState != StateDone || !replace(m_newMarker, m_oldMarker))
        return false;
    m_nState = StateUndone;
    return true;
}

bool CModifyMarker::Redo()
{
    if (m_nState != StateUndone || !replace(m_oldMarker, m_newMarker))
        return false;
    m_nState = StateDone;
    return true;
}
