/*
 * Starts, redirects and ends recording, and turns the recorded streams into named takes with one
 * undo step. StartRecording arms the engine, prepares the destination tracks and starts playback
 * if needed; EndRecordingPass unmutes and closes the wipe range, and FinishRecording collects what
 * the engine recorded. The modes differ in when old material goes: auto punch empties its range
 * beforehand as its own undo step, while overwrite mode mutes the tracks and opens a wipe range
 * that FinishRecording applies. g_bRecording is set only after the whole start succeeded.
 */
#include "src32/wnx/shell/transport/Recording.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/transport/AudTransport.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/transport/Transport.h"
#include "src32/wnx/edit/actions/UndoComposite.h"
#include "src32/wnx/edit/snapshot/DuperSwapper.h"
#include "src32/wnx/edit/snapshot/UndoDupeAndSwap.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/edit/undo/UndoIds.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/clipboard/TrackHelpers.h"
#include "src32/wnx/shell/controlbar/ControlBar.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/errors/WaitCursor.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/transport/RecordDestinations.h"
#include "src32/wnx/shell/transport/RecordOptions.h"
#include "src32/wnx/shell/transport/SplitTakeByChannel.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/transport/UndoTakeStreams.h"
#include "src32/wnx/shell/transport/WipeRanges.h"
#include "src32/wnx/shell/transport/WipeStreamRange.h"

namespace {

const long kOpenRange = 0x7FFFFFFF;
// Raised before use, so the first take after a reset is "Take 1".
int s_takeCounter = 0;

bool overwriteMode()
{
    // Auto punch takes precedence: its range is already emptied before the take, so muting and
    // wipe ranges are left out.
    return g_bReplaceMode && !g_bAutoPunch;
}

void showTransportState()
{
    SetControlBarTransportState(g_bPlaying, g_bRecording);
}

long now()
{
    return CurrentSeq ? CurrentSeq->GetNow() : 0;
}

// Empties one track's punch range through a snapshot of it, added to the
// composite; false when a step fails (the composite keeps what was added).
bool preWipeTrack(CUndoComposite* composite, CTrack* track)
{
    CTrack* shadow = nullptr;
    CUndoDupeAndSwap* action = CUndoDupeAndSwap::ForTrack(IDS_UNDO_AUTO_PUNCH, track, &shadow);
    if (!action)
        return false;
    // The pointers are collected first, because emptied streams are destroyed inside the next
    // loop.
    std::vector<CStream*> streams;
    for (int i = 0; i < shadow->GetStreams()->GetCount(); ++i)
        streams.push_back(shadow->GetStreams()->GetAt(i));
    for (CStream* stream : streams)
    {
        WipeStreamRange(stream, g_tPunchFrom, g_tPunchThru);
        if (stream->GetLength() == 0)
        {
            // The snapshot has to let go of the stream while it still exists.
            action->GetSnapshot()->ForgetShadowStream(stream);
            CStream::Destroy(stream);
        }
    }
    if (!action->Commit())
    {
        delete action;
        return false;
    }
    if (!composite->Add(action))
    {
        // Commit had succeeded, so the track is put back before the action is deleted.
        action->Undo();
        delete action;
        return false;
    }
    return true;
}

// The "Auto Punch" step: the punch range of every destination track
// emptied in advance. True when it is in the undo history.
bool preWipePunchRange(int recordTrack)
{
    CWaitCursor wait;
    CUndoComposite* composite = new CUndoComposite(IDS_UNDO_AUTO_PUNCH);
    bool ok = true;
    for (int number : RecordDestinationTracks(CurrentSeq, recordTrack))
        if (CTrack* track = LookupTrack(number, CurrentSeq))
            if (!(ok = preWipeTrack(composite, track)))
                break;
    if (ok && AddUndoAction(composite))
        return true;
    // Tracks emptied before the failure get their contents back. The composite is deleted here
    // because the history did not take it.
    composite->UndoAndClear();
    delete composite;
    return false;
}

// The track of the stream the engine records into now, or of the last
// stream it recorded; -1 when there is none.
int currentRecordTrackNumber()
{
    CStream* stream = nullptr;
    if (CTransport::IsRecording() && CTransport::GetCurrentRecordStream(&stream) && stream &&
        stream->GetParentTrack())
        return stream->GetParentTrack()->GetTrackNumber();
    CStreamPtrList& last = CTransport::GetStreamsLastRecorded();
    if (last.GetCount() > 0)
    {
        CStream* lastStream = last.GetAt(last.GetCount() - 1);
        if (lastStream && lastStream->GetParentTrack())
            return lastStream->GetParentTrack()->GetTrackNumber();
    }
    return -1;
}

bool holdsAudioClip(const CStream* stream)
{
    for (int i = 0; i < stream->GetLength(); ++i)
        if (stream->GetRefAt(i, nullptr).GetType() == CEvent::Wave)
            return true;
    return false;
}

} // namespace

int GetTakeCounter()
{
    return s_takeCounter;
}

void ResetTakeCounter()
{
    s_takeCounter = 0;
}

void RecordCommand()
{
    // With auto punch the command stops playback as a whole, only beeps during plain playback, and
    // starts from standstill. Without it, the command switches recording on or off and leaves
    // running playback going.
    if (g_bAutoPunch)
    {
        if (g_bRecording)
            StopPlayback();
        else if (g_bPlaying)
            ::MessageBeep(0);
        else
            StartRecording(CurrentTrackNumber ? CurrentTrackNumber() : 0);
    }
    else if (g_bRecording)
        StopRecording();
    else
        StartRecording(CurrentTrackNumber ? CurrentTrackNumber() : 0);
    showTransportState();
}

int StartRecording(int recordTrack)
{
    if (g_bRecording || !CurrentSeq)
        return 0;
    if (g_bAutoPunch)
    {
        if (g_bPlaying)
            return 0;
        const long rate = CAudTransport::GetSampleRate();
        CTempoMap* tempo = CurrentSeq->GetTempoMap();
        // The end tick is included, so the punch ends where the next tick begins: a range of 960
        // to 1919 is converted from ticks 960 and 1920.
        CAudTransport::EnableAutoPunch(tempo->Tick2Sample(g_tPunchFrom, rate), tempo->Tick2Sample(g_tPunchThru + 1, rate));
    }
    if (!g_bPlaying)
        CTransport::SetPlaySeq(CurrentSeq);

    bool punchStepAdded = false;
    bool ok = CTransport::StartRecord() != 0;
    if (ok && g_bAutoPunch)
    {
        CTransport::EnableRecordTimeFilter(g_tPunchFrom, g_tPunchThru);
        // A failed pre-wipe counts as a failed start; punchStepAdded remembers whether the failure
        // path below has a history step to take back.
        ok = punchStepAdded = preWipePunchRange(recordTrack);
    }
    else if (ok)
        CTransport::DisableRecordTimeFilter();

    // In overwrite mode what is being replaced is not heard: the tracks are
    // muted before playback starts, so not even the first tick sounds.
    const std::vector<int> destinations = RecordDestinationTracks(CurrentSeq, recordTrack);
    if (ok && overwriteMode())
        MuteTracks(CurrentSeq, destinations, 1);
    // StartPlayback gets the address, so the wipe range opens at the time it leaves in start.
    // While already playing, it is the current time.
    long start = now();
    if (ok && !g_bPlaying)
        ok = StartPlayback(&start) != 0;

    if (!ok)
    {
        if (overwriteMode())
            MuteTracks(CurrentSeq, destinations, 0);
        // StartRecord may have succeeded before a later step failed.
        if (CTransport::IsRecording())
            CTransport::StopRecord();
        CTransport::DisableRecordTimeFilter();
        CAudTransport::DisableAutoPunch();
        FinishRecording();
        // Only with a punch step in the history; otherwise UndoOneStep would take back some
        // earlier step.
        if (punchStepAdded)
            UndoOneStep();
        showTransportState();
        return 0;
    }

    if (overwriteMode())
        OpenWipeRange(recordTrack, start);
    g_bRecording = 1;
    showTransportState();
    return 1;
}

void EndRecordingPass(int stop)
{
    // This runs before StopRecord, while the engine can still name its current record stream,
    // since SetRecordTrack may have moved recording to another track than it began on.
    if (overwriteMode() && CurrentSeq)
    {
        MuteTracks(CurrentSeq, RecordDestinationTracks(CurrentSeq, currentRecordTrackNumber()), 0);
        CloseLastWipeRange(now());
    }
    // With stop 0 the engine goes on recording, and g_bRecording stays set.
    if (stop)
    {
        CTransport::StopRecord();
        CTransport::DisableRecordTimeFilter();
        g_bRecording = 0;
        showTransportState();
    }
}

void StopRecording()
{
    if (g_bRecording)
        EndRecordingPass(1);
}

void SetRecordTrack(int trackNumber)
{
    if (!g_bPlaying || !CurrentSeq)
        return;
    if (g_bRecording)
    {
        CStream* stream = nullptr;
        CTrack* current = nullptr;
        if (CTransport::GetCurrentRecordStream(&stream) && stream)
            current = stream->GetParentTrack();
        // Choosing the same track again must not split the wipe range.
        if (current && current->GetTrackNumber() == trackNumber)
            return;
        CTrack* track = LookupTrack(trackNumber, CurrentSeq);
        if (!track)
        {
            track = CTrack::Create(CurrentSeq, trackNumber);
            if (!track)
                return;
            if (current)
                current->CopyPropsTo(track);
            UpdateAllViews(nullptr, HINT_TRACK_EVENTS, trackNumber);
        }
        if (overwriteMode())
        {
            // The old track is heard again, and its wipe range ends as the new track's begins:
            // switching from track 1 to 4 leaves one range on each.
            if (current)
                current->SetIsMute(0);
            track->SetIsMute(1);
            CloseLastWipeRange(now());
            OpenWipeRange(trackNumber, now());
        }
    }
    CTransport::SetRecordTrack(trackNumber);
}

void FinishRecording()
{
    if (CurrentSeq && CurrentSeq->GetClockSource() == CSeq::ClockAudio)
    {
        long hr = 0;
        AudGetLastError(nullptr, &hr);
        if (hr == AUD_E_WRITE)
            ErrorBoxId(IDS_RECORDING_NOT_SAVED);
    }

    // The engine keeps its list until the next start: take it over, so a
    // second call (a failed start runs both the playback's and the
    // recording's unwinding) finds nothing to do again.
    CStreamPtrList list;
    CStreamPtrList& recorded = CTransport::GetStreamsLastRecorded();
    for (int i = 0; i < recorded.GetCount(); ++i)
        list.InsertAt(-1, recorded.GetAt(i));
    recorded.RemoveAll();

    // The old material is wiped first, while list still holds the takes unsplit.
    if (WipeRanges().GetCount() > 0)
        WipeRecordedRanges(list);

    const int count = list.GetCount();
    // A copy of the list, since splitting may change it: any stream that SplitTakeByChannel adds
    // to list is neither numbered nor split again.
    std::vector<CStream*> takes;
    for (int i = 0; i < count; ++i)
        takes.push_back(list.GetAt(i));
    for (CStream* take : takes)
    {
        char name[32];
        std::snprintf(name, sizeof name, "Take %d", ++s_takeCounter);
        take->SetName(name);
        CSeq* song = take->GetParentSeq();
        // One wave event is enough to keep a take whole; a split take has still used up its
        // number.
        if (song && song->GetChan2Track()->m_bEnabled && !holdsAudioClip(take))
        {
            // A take that could not be split whole keeps the rest of its
            // events and stays a take of the recording.
            if (SplitTakeByChannel(take, list))
                list.Remove(take);
        }
    }

    if (list.GetCount() == 0)
        return;
    // A set, so a track with several takes is refreshed once.
    std::set<int> numbers;
    for (int i = 0; i < list.GetCount(); ++i)
        if (CTrack* track = list.GetAt(i)->GetParentTrack())
            numbers.insert(track->GetTrackNumber());
    for (int number : numbers)
        UpdateAllViews(nullptr, HINT_TRACK_EVENTS, number);
    CUndoRecording* action = new CUndoRecording(list);
    if (!AddUndoAction(action))
        delete action;
}
