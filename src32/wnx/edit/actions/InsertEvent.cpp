#include "src32/wnx/edit/actions/EventActions.h"

#include "seqeng/model/streams/Stream.h"
#include "src32/wnx/edit/actions/NotifyStreamTracks.h"
#include "src32/wnx/edit/actions/PlaybackPause.h"
#include "src32/wnx/edit/undo/UndoIds.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "util/strings/ResourceStrings.h"

CInsertEvent::CInsertEvent(CStream* stream, int index, const CEvent& event)
    : m_pStream(stream), m_nIndex(index), m_event(event)
{
}

bool CInsertEvent::DoAndRecord(CStream* stream, int index, const CEvent& event, HWND sender)
{
    return DoAndRecordAction(new CInsertEvent(stream, index, event), [=](CInsertEvent* a) { return a->Do(sender); });
}

bool CInsertEvent::Do(HWND sender)
{
    // An index past the clip's end (or before its start) is refused, as an
    // insertion there would write outside the clip's events.
    if (!m_pStream || m_nIndex < 0 || m_nIndex > m_pStream->GetLength())
        return false;
    CPlaybackPause pause(m_event.GetType() == CEvent::Wave);
    if (!m_pStream->InsertAt(m_nIndex, m_event, 1))
        return false;
    if (m_bNotify)
        NotifyStreamTracksChanged(sender, m_pStream);
    m_nState = StateDone;
    return true;
}

const char* CInsertEvent::GetName()
{
    return LoadStringPtr(g_hInstance, IDS_UNDO_INSERT_EVENT);
}

bool CInsertEvent::Undo()
{
    if (m_nIndex < 0 || m_nIndex >= m_pStream->GetLength())
        return false;
    // The event may have been edited in place since: what Redo puts back is
    // what is there now.
    m_event = m_pStream->GetAt(m_nIndex);
    CPlaybackPause pause(m_event.GetType() == CEvent::Wave);
    m_pStream->RemoveAt(m_nIndex, 1);
    if (m_bNotify)
        NotifyStreamTracksChanged(nullptr, m_pStream);
    m_nState = StateUndone;
    return true;
}

bool CInsertEvent::Redo()
{
    return Do(nullptr);
}
