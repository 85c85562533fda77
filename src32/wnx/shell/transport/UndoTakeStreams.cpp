/*
 * Takes recorded streams out of the song and puts them back by changing their parent track;
 * nothing is copied, so the pointers in m_streams stay the same throughout. m_state says which
 * side the streams are on and lets Undo and Redo run just in turn. A CPauser on the current song
 * lives through each move, and views are told about every stream.
 */
#include "src32/wnx/shell/transport/UndoTakeStreams.h"

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/transport/Pauser.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/undo/UndoIds.h"
#include "src32/wnx/shell/clipboard/TrackHelpers.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "util/strings/ResourceStrings.h"

CUndoTakeStreams::CUndoTakeStreams(int nameId, const CStreamPtrList& streams) : m_nameId(nameId)
{
    for (int i = 0; i < streams.GetCount(); ++i)
        m_streams.InsertAt(-1, streams.GetAt(i));
}

CUndoTakeStreams::CUndoTakeStreams(int nameId, CStream* stream) : m_nameId(nameId)
{
    m_streams.InsertAt(-1, stream);
}

CUndoTakeStreams::~CUndoTakeStreams()
{
    // Null until the first Undo. After a Redo the takes belong to the song's tracks again, so
    // destroying the holding song does not take them along.
    if (m_holding)
        CSeq::Destroy(m_holding);
}

const char* CUndoTakeStreams::GetName()
{
    return LoadStringPtr(g_hInstance, m_nameId);
}

bool CUndoTakeStreams::Undo()
{
    if (m_state != 0)
        return false;
    CPauser pause(CurrentSeq);
    if (!m_holding && !(m_holding = CSeq::Create()))
        return false;
    CTrkEvtSelection* selection = GetActiveSelection();
    for (int i = 0; i < m_streams.GetCount(); ++i)
    {
        CStream* stream = m_streams.GetAt(i);
        // The holding track gets the number of the track the stream came from: a take from track 5
        // waits in holding track 5. Redo reads the number back from there, as it is stored nowhere
        // else.
        const int number = stream->GetParentTrack()->GetTrackNumber();
        CTrack* holder = LookupTrack(number, m_holding);
        if (!holder && !(holder = CTrack::Create(m_holding, number)))
            return false;
        // The selection and the views must let go of the stream while it is still in the song, so
        // both steps come before the change of parent.
        if (selection)
            selection->DeselectStream(stream);
        UpdateAllViews(nullptr, HINT_STREAM_REMOVING, reinterpret_cast<LPARAM>(stream));
        stream->SetParentTrack(holder, 1);
    }
    m_state = 1;
    return true;
}

bool CUndoTakeStreams::Redo()
{
    if (m_state != 1 || !m_holding || !CurrentSeq)
        return false;
    CPauser pause(CurrentSeq);
    for (int i = 0; i < m_streams.GetCount(); ++i)
    {
        CStream* stream = m_streams.GetAt(i);
        const int number = stream->GetParentTrack()->GetTrackNumber();
        CTrack* track = LookupTrack(number, CurrentSeq);
        // Redo makes no track: if the song has none of this number, it gives up and the state
        // stays undone.
        if (!track)
            return false;
        stream->SetParentTrack(track, 1);
        UpdateAllViews(nullptr, HINT_TRACK_EVENTS, number);
    }
    m_state = 0;
    return true;
}

CUndoRecording::CUndoRecording(const CStreamPtrList& streams) : CUndoTakeStreams(IDS_UNDO_RECORDING, streams) {}

CUndoStepRecording::CUndoStepRecording(CStream* take) : CUndoTakeStreams(IDS_UNDO_STEP_RECORD, take) {}
