/*
 * Replaces one event by another, in place when stream and time stay the same, otherwise by
 * removing the old one and inserting the new one at the index its time calls for. Perform captures
 * the old event and both indexes; Undo and Redo run the same exchange in opposite directions with
 * those stored values. They therefore rely on the streams being as the action left them.
 */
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
    return PerformedOrNull(new CModifyEvent(oldStream, oldIndex, newStream, newEvent, afterEqualTimes),
                           [=](CModifyEvent* a) { return a->Perform(sender, newIndex); });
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
    // The sender is passed on for the old stream only; the tracks of a second stream are announced
    // without leaving out a view.
    NotifyStreamTracksChanged(sender, m_pOldStream);
    if (m_pNewStream != m_pOldStream)
        NotifyStreamTracksChanged(nullptr, m_pNewStream);
}

bool CModifyEvent::Perform(HWND sender, int* newIndex)
{
    if (m_nOldIndex < 0 || m_nOldIndex >= m_pOldStream->GetLength())
        return false;
    // Captured before needsPause and inPlace are asked, since both compare against the old event.
    m_oldEvent = m_pOldStream->GetAt(m_nOldIndex);
    CPlaybackPause pause(needsPause());
    if (inPlace())
    {
        m_nNewIndex = m_nOldIndex;
        m_pOldStream->SetAt(m_nOldIndex, m_newEvent);
    }
    else
    {
        // The removal comes before the search, so that the index fits the shortened stream: with
        // times 10, 20, 30 in one stream, moving the first event to 25 leaves 20, 30 and inserts
        // at 1, not 2.
        m_pOldStream->RemoveAt(m_nOldIndex, 1);
        const long time = m_newEvent.GetTime();
        // With events at 10, 20, 20, 30 and a new time of 20, GT gives 3, after the equal ones,
        // and GE gives 1, before them.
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

// Puts wanted at (toStream, toIndex) in place of present at (fromStream,
// fromIndex): set in place when both places are one, else removed and
// inserted; a failed insertion puts present back.
bool CModifyEvent::exchange(CStream* fromStream, int fromIndex, const CEvent& present, CStream* toStream, int toIndex,
                            const CEvent& wanted)
{
    CPlaybackPause pause(needsPause());
    // Equal places do not mean equal times: in 10, 20, 30, the middle event moved to 25 keeps
    // index 1 and is simply overwritten.
    if (fromStream == toStream && fromIndex == toIndex)
        toStream->SetAt(toIndex, wanted);
    else
    {
        // Both indexes count the stream without the event itself, so it has to be out before
        // toIndex means the right place.
        fromStream->RemoveAt(fromIndex, 1);
        if (!toStream->InsertAt(toIndex, wanted, 1))
        {
            fromStream->InsertAt(fromIndex, present, 1);
            return false;
        }
    }
    notify(nullptr);
    return true;
}

bool CModifyEvent::Undo()
{
    // The state changes only after the exchange has succeeded, so a failed Undo leaves the action
    // done.
    if (m_nState != StateDone ||
        !exchange(m_pNewStream, m_nNewIndex, m_newEvent, m_pOldStream, m_nOldIndex, m_oldEvent))
        return false;
    m_nState = StateUndone;
    return true;
}

bool CModifyEvent::Redo()
{
    if (m_nState != StateUndone ||
        !exchange(m_pOldStream, m_nOldIndex, m_oldEvent, m_pNewStream, m_nNewIndex, m_newEvent))
        return false;
    m_nState = StateDone;
    return true;
}
