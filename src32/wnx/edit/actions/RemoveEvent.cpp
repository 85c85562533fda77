/*
 * Takes one event out of a stream and puts it back at the same index. Do checks the index and
 * removeCaptured copies the event before removing it; Undo inserts that copy, and Redo runs Do
 * again without a sender.
 */
#include "src32/wnx/edit/actions/EventActions.h"

#include "seqeng/model/streams/Stream.h"
#include "src32/wnx/edit/actions/NotifyStreamTracks.h"
#include "src32/wnx/edit/actions/PlaybackPause.h"
#include "src32/wnx/edit/undo/UndoIds.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "util/strings/ResourceStrings.h"

CRemoveEvent::CRemoveEvent(CStream* stream, int index) : m_pStream(stream), m_nIndex(index) {}

bool CRemoveEvent::DoAndRecord(CStream* stream, int index, HWND sender)
{
    return DoAndRecordAction(new CRemoveEvent(stream, index), [=](CRemoveEvent* a) { return a->Do(sender); });
}

void CRemoveEvent::removeCaptured(HWND sender)
{
    // Copied afresh on each run, so that Redo captures the event as it is then; the copy's type
    // also decides on the pause before the removal.
    m_event = m_pStream->GetAt(m_nIndex);
    CPlaybackPause pause(m_event.GetType() == CEvent::Wave);
    m_pStream->RemoveAt(m_nIndex, 1);
    if (m_bNotify)
        NotifyStreamTracksChanged(sender, m_pStream);
    m_nState = StateDone;
}

bool CRemoveEvent::Do(HWND sender)
{
    if (m_nIndex < 0 || m_nIndex >= m_pStream->GetLength())
        return false;
    removeCaptured(sender);
    return true;
}

const char* CRemoveEvent::GetName()
{
    return LoadStringPtr(g_hInstance, IDS_UNDO_DELETE_EVENT);
}

bool CRemoveEvent::Undo()
{
    CPlaybackPause pause(m_event.GetType() == CEvent::Wave);
    // A failed insertion leaves the state done, so CanUndo still answers true.
    if (!m_pStream->InsertAt(m_nIndex, m_event, 1))
        return false;
    if (m_bNotify)
        NotifyStreamTracksChanged(nullptr, m_pStream);
    m_nState = StateUndone;
    return true;
}

bool CRemoveEvent::Redo()
{
    return Do(nullptr);
}
