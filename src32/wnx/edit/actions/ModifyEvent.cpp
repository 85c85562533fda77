#include "src32/wnx/edit/actions/EventActions.h"

#include "seqeng/model/streams/Stream.h"
#include "src32/wnx/edit/actions/NotifyStreamTracks.h"
#include "src32/wnx/edit/actions/PlaybackPause.h"
#include "src32/wnx/edit/undo/UndoIds.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "util/strings/ResourceStrings.h"

CModifyEvent::CModifyEvent(CStream* oldStream, int oldIndex, CStream* newStream, const CEvent& newEvent,
                           int afterEqualTimes)
    : m_pOldStream(oldStream), m_nOldIndex(oldIndex), m_pNewStream(newStream), m_newEvent(newEvent),
      m_bAfterEqualTimes(afterEqualTimes)
{
}

CModifyEvent* CModifyEvent::Do(CStream* oldStream, int oldIndex, CStream* newStream, const CEvent& newEvent,
                               HWND sender, int afterEqualTimes, int* newIndex)
{
    CModifyEvent* action = new CModifyEvent(oldStream, oldIndex, newStream, newEvent, afterEqualTimes);
    if (!action->Perform(sender, newIndex))
    {
        delete action;
        return nullptr;
    }
    return action;
}

bool CModifyEvent::DoAndRecord(CStream* oldStream, int oldIndex, CStream* newStream, const CEvent& newEvent,
                               HWND sender, int afterEqualTimes, int* newIndex)
{
    CModifyEvent* action = Do(oldStream, oldIndex, newStream, newEvent, sender, afterEqualTimes, newIndex);
    return action && RecordOrTakeBack(action);
}

bool CModifyEvent::inPlace() const
{
    return m_pNewStream == m_pOldStream && m_newEvent.GetTime() == m_oldEvent.GetTime();
}

// Only an audio clip moved in time changes what the play thread reads.
bool CModifyEvent::needsPause() const
{
    return m_oldEvent.GetType() == CEvent::Wave && m_newEvent.GetTime() != m_oldEvent.GetTime();
}

void CModifyEvent::notify(HWND sender)
{
    if (!m_bNotify)
        return;
    NotifyStreamTracksChanged(sender, m_pOldStream);
    if (m_pNewStream != m_pOldStream)
        NotifyStreamTracksChanged(nullptr, m_pNewStream);
}

bool CModifyEvent::Perform(HWND sender, int* newIndex)
{
    if (m_nOldIndex < 0 || m_nOldIndex >= m_pOldStream->GetLength())
        return false;
    m_oldEvent = m_pOldStream->GetAt(m_nOldIndex);
    CPlaybackPause pause(needsPause());
    if (inPlace())
    {
        m_nNewIndex = m_nOldIndex;
        m_pOldStream->SetAt(m_nOldIndex, m_newEvent);
    }
    else
    {
        m_pOldStream->RemoveAt(m_nOldIndex, 1);
        const long time = m_newEvent.GetTime();
        m_nNewIndex = m_bAfterEqualTimes ? m_pNewStream->IndexForTimeGT(time) : m_pNewStream->IndexForTimeGE(time);
        if (!m_pNewStream->InsertAt(m_nNewIndex, m_newEvent, 1))
        {
            // Nothing may be lost: the old event goes back where it was.
            m_pOldStream->InsertAt(m_nOldIndex, m_oldEvent, 1);
            return false;
        }
    }
    if (newIndex)
        *newIndex = m_nNewIndex;
    notify(sender);
    m_nState = StateDone;
    return true;
}

const char* CModifyEvent::GetName()
{
    return LoadStringPtr(g_hInstance, IDS_UNDO_MODIFY_EVENT);
}

bool CModifyEvent::Undo()
{
    if (m_nState != StateDone)
        return false;
    CPlaybackPause pause(needsPause());
    if (m_pNewStream == m_pOldStream && m_nNewIndex == m_nOldIndex)
        m_pOldStream->SetAt(m_nOldIndex, m_oldEvent);
    else
    {
        m_pNewStream->RemoveAt(m_nNewIndex, 1);
        if (!m_pOldStream->InsertAt(m_nOldIndex, m_oldEvent, 1))
        {
            m_pNewStream->InsertAt(m_nNewIndex, m_newEvent, 1);
            return false;
        }
    }
    notify(nullptr);
    m_nState = StateUndone;
    return true;
}

bool CModifyEvent::Redo()
{
    if (m_nState != StateUndone)
        return false;
    CPlaybackPause pause(needsPause());
    if (m_pNewStream == m_pOldStream && m_nNewIndex == m_nOldIndex)
        m_pOldStream->SetAt(m_nOldIndex, m_newEvent);
    else
    {
        m_pOldStream->RemoveAt(m_nOldIndex, 1);
        if (!m_pNewStream->InsertAt(m_nNewIndex, m_newEvent, 1))
        {
            m_pOldStream->InsertAt(m_nOldIndex, m_oldEvent, 1);
            return false;
        }
    }
    notify(nullptr);
    m_nState = StateDone;
    return true;
}
