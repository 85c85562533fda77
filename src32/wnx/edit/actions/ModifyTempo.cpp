/*
 * Overwrites the tempo at a fixed index and keeps what stood there for the way back. Do, Undo and
 * Redo all end in replace, which sets one value and hands the other out; apply adds the done state
 * for Do and Redo. The recording check is made in Do alone.
 */
#include "src32/wnx/edit/actions/TempoActions.h"

#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/realtime/transport/Transport.h"
#include "src32/wnx/edit/actions/PlaybackPause.h"
#include "src32/wnx/edit/undo/UndoIds.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "util/strings/ResourceStrings.h"

CModifyTempo::CModifyTempo(CSeq* song, int index, const CTempo& newTempo)
    : m_pSeq(song), m_nIndex(index), m_newTempo(newTempo)
{
}

bool CModifyTempo::DoAndRecord(CSeq* song, int index, const CTempo& newTempo, HWND sender)
{
    return DoAndRecordAction(new CModifyTempo(song, index, newTempo), [=](CModifyTempo* a) { return a->Do(sender); });
}

// Only a song that follows an outside or audio clock has its playback
// paused for a tempo change, and refuses one while recording.
bool CModifyTempo::internalClock() const
{
    return m_pSeq->GetClockSource() == CSeq::ClockInternal;
}

// Sets wanted at the index, keeping what was there in replaced.
bool CModifyTempo::replace(const CTempo& wanted, CTempo* replaced, HWND sender)
{
    CTempoMap* map = m_pSeq->GetTempoMap();
    if (m_nIndex < 0 || m_nIndex >= map->GetLength())
        return false;
    // The pause lasts until replace returns, thus over both the set and the hint; on the internal
    // clock none is taken.
    CPlaybackPause pause(!internalClock());
    *replaced = map->GetAt(m_nIndex);
    // wanted is used only here, after replaced was written, so the two must not be the same
    // object.
    if (!map->SetAt(m_nIndex, wanted, 1))
        return false;
    UpdateAllViews(sender, HINT_TEMPO, -1);
    return true;
}

bool CModifyTempo::apply(HWND sender)
{
    if (!replace(m_newTempo, &m_oldTempo, sender))
        return false;
    m_nState = StateDone;
    return true;
}

bool CModifyTempo::Do(HWND sender)
{
    if (!internalClock() && CTransport::IsRecording())
        return false;
    return apply(sender);
}

const char* CModifyTempo::GetName()
{
    return LoadStringPtr(g_hInstance, IDS_UNDO_MODIFY_TEMPO);
}

bool CModifyTempo::Undo()
{
    // The present tempo goes into m_newTempo, so a tempo changed at this index since Do is what
    // Redo brings back.
    if (!replace(m_oldTempo, &m_newTempo, nullptr))
        return false;
    m_nState = StateUndone;
    return true;
}

bool CModifyTempo::Redo()
{
    return apply(nullptr);
}
