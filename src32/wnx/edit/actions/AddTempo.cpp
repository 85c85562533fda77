/*
 * Adds a tempo change to the song's tempo map and removes it again by the index that the map
 * reported. Do and Redo share add, which holds a pause around the change and its hint; only Do
 * asks first whether the transport records.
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

CAddTempo::CAddTempo(CSeq* song, const CTempo& tempo) : m_pSeq(song), m_tempo(tempo) {}

bool CAddTempo::DoAndRecord(CSeq* song, const CTempo& tempo, HWND sender)
{
    return DoAndRecordAction(new CAddTempo(song, tempo), [=](CAddTempo* a) { return a->Do(sender); });
}

bool CAddTempo::Do(HWND sender)
{
    return !CTransport::IsRecording() && add(sender);
}

bool CAddTempo::add(HWND sender)
{
    {
        CPlaybackPause pause(true);
        // The map reports through m_nIndex where the tempo landed. Undo removes whatever stands
        // there, so later edits that shift the map must be undone first.
        if (!m_pSeq->GetTempoMap()->Add(m_tempo, &m_nIndex))
            return false;
        UpdateAllViews(sender, HINT_TEMPO, m_tempo.GetTime());
    }
    m_nState = StateDone;
    return true;
}

const char* CAddTempo::GetName()
{
    return LoadStringPtr(g_hInstance, IDS_UNDO_ADD_TEMPO);
}

bool CAddTempo::Undo()
{
    {
        CPlaybackPause pause(true);
        m_pSeq->GetTempoMap()->RemoveAt(m_nIndex);
        UpdateAllViews(nullptr, HINT_TEMPO, m_tempo.GetTime());
    }
    m_nState = StateUndone;
    return true;
}

bool CAddTempo::Redo()
{
    return add(nullptr);
}
