/*
 * Carries a command through its first run, undo, redo and audition, with m_snapshot and m_state
 * telling which of these is possible. Execute takes a fresh snapshot, lets Prepare and then DoIt
 * work on it, and swaps the copies in only when both succeed. Audition wraps the same path: it
 * narrows the selection, sets the mutes, loops the passage, then undoes the edit and restores what
 * it changed.
 */
#include "src32/wnx/edit/command/Command.h"

#include "audio/engine/transport/AudTransport.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/transport/Transport.h"
#include "src32/wnx/edit/clipboard/AudioSplit.h"
#include "src32/wnx/edit/command/AuditionLoop.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/snapshot/DuperSwapper.h"
#include "src32/wnx/shell/errors/WaitCursor.h"
#include "src32/wnx/shell/menuhelp/MenuText.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/transport/TransportCommands.h"

#include <vector>

namespace {

// Stops recording for the length of an edit, so that no recorded data
// arrives in streams that are being copied, and starts it again.
class CRecordingPause
{
public:
    CRecordingPause() : m_wasRecording(CTransport::m_bRec != 0)
    {
        // Remembering the earlier state keeps the destructor from starting a recording that was
        // not running.
        if (m_wasRecording)
            CTransport::StopRecord();
    }
    ~CRecordingPause()
    {
        if (m_wasRecording)
            CTransport::StartRecord();
    }
    CRecordingPause(const CRecordingPause&) = delete;
    CRecordingPause& operator=(const CRecordingPause&) = delete;

private:
    bool m_wasRecording;
};

// The selection's mute-per-track and range, put back after an audition.
struct AuditionSaved
{
    // The old flag is kept per track, because a track may have been muted before the audition and
    // a plain unmute would lose that.
    std::vector<std::pair<CTrack*, int>> mutes;
    long fromSample = 0;
    long thruSample = 0;
};

} // namespace

CCommand::~CCommand()
{
    freeSnapshot();
}

void CCommand::freeSnapshot()
{
    DeleteDuperSwapper(m_snapshot);
    // Cleared so that Undo, Redo and the next freeSnapshot do not reach the deleted object.
    m_snapshot = nullptr;
}

const char* CCommand::GetName()
{
    return GetCommandMenuText(GetCommandId());
}

bool CCommand::Undo()
{
    if (!m_snapshot || m_state != StateDone)
        return false;
    SwapDuperSwapper(m_snapshot, false);
    m_state = StateUndone;
    return true;
}

bool CCommand::Redo()
{
    // After an audition the state is StateUndone but the snapshot is gone, so the pointer test is
    // what makes Redo answer false there.
    if (!m_snapshot || m_state != StateUndone)
        return false;
    SwapDuperSwapper(m_snapshot, false);
    m_state = StateDone;
    return true;
}

bool CCommand::Execute(CSelection* selection)
{
    CWaitCursor wait;
    // Lives until Execute returns or throws, so recording resumes only after the swap or the
    // failure.
    CRecordingPause recording;
    if (!selection)
        return false;
    // A fresh run (after an audition, or a retry) takes a fresh snapshot.
    freeSnapshot();
    // Set before anything can fail: each early return below then leaves a command that offers
    // neither undo nor redo.
    m_state = StateNew;
    CSelection* mirror = nullptr;
    if (!selection->MakeSnapshot(&m_snapshot, &mirror))
    {
        m_snapshot = nullptr;
        return false;
    }
    bool ok = false;
    try
    {
        // DoIt runs only when Prepare agreed, so a refusal there means that no edit is attempted.
        ok = Prepare(selection, m_snapshot) && DoIt(mirror);
    }
    catch (...)
    {
        delete mirror;
        throw;
    }
    delete mirror;
    if (!ok)
        return false;
    // Reached only on success. The first swap passes true, where Undo and Redo pass false.
    SwapDuperSwapper(m_snapshot, true);
    m_state = StateDone;
    return true;
}

ScriptValue CCommand::RunFromScript(CSelection* selection, const IScriptArgs&)
{
    Execute(selection);
    return QslEmptyValue();
}

bool CCommand::Audition(HWND window, CSelection* selection)
{
    CTrkEvtSelection* trkEvt = dynamic_cast<CTrkEvtSelection*>(selection);
    CSeq* song = selection ? selection->GetSeq() : nullptr;
    if (!trkEvt || !song)
        return false;

    // At most 3 seconds of the selection.
    const long rate = CAudTransport::GetSampleRate();
    const long from = selection->GetFromSample();
    const long thru = selection->GetThruSample();
    // With 44100 samples a second, a selection from 0 to 441000 is cut to end at 132300, while one
    // ending at 100000 keeps its end.
    const long end = thru > from + 3 * rate ? from + 3 * rate : thru;
    const long fromTick = song->GetTempoMap()->Sample2Tick(from, rate);
    const long endTick = song->GetTempoMap()->Sample2Tick(end, rate);

    // Only the selected tracks sound.
    AuditionSaved saved;
    CIntToTrackPtrDict* tracks = song->GetTracks();
    for (int i = 0; i < tracks->GetCount(); ++i)
    {
        CTrack* track = tracks->GetAt(i);
        saved.mutes.emplace_back(track, track->GetIsMute());
    }
    // A selected track is unmuted even when it was muted before, and the others are muted.
    for (auto& [track, mute] : saved.mutes)
        track->SetIsMute(trkEvt->CheckTrackSelected(track->GetTrackNumber(), 0) ? 0 : 1);
    // Narrowed before Execute, so that the snapshot and the edit are made with the short range.
    // The ticks are then brought in line with the new samples.
    trkEvt->SetSampleRange(from, end);
    trkEvt->SyncTicksFromSamples();

    // Playback needs an edit that can be taken back, hence the second test.
    const bool ok = Execute(selection) && CanUndo();
    if (ok)
    {
        const CSeq::Clock clock = song->GetClockSource();
        song->SetClockSource(clock == CSeq::ClockAudio || SelectionHasAudioEvents(selection) ? CSeq::ClockAudio
                                                                                              : CSeq::ClockInternal);
        const long now = song->GetNow();
        song->SetNow(fromTick);
        CSeq* current = CurrentSeq;
        // A copy, not the pointer, since the song's own properties are overwritten below and
        // restored from this.
        const CSeqShuttleProps shuttle = *current->GetShuttleProps();
        CSeqShuttleProps loop = shuttle;
        loop.m_bStopAtOn = loop.m_bRewindToOn = loop.m_bRestartOn = 1;
        loop.m_lRewindToTime = fromTick;
        loop.m_lStopAtTime = endTick;
        current->SetShuttleProps(loop);
        CAudTransport::DisableLoopPlay();

        PlaySong();
        ::PostMessageA(window, 0x8004, 0, 0);
        // The loop's answer is not used, so the steps below also run when WM_QUIT ended it.
        RunAuditionLoop([] { return g_bPlaying != 0; }, [] { TransportIdle(); });

        // The swap back needs the snapshot, so Undo has to come before it is freed.
        Undo();
        freeSnapshot();

        current->SetShuttleProps(shuttle);
        CAudTransport::DisableLoopPlay();
        song->SetNow(now);
        song->SetClockSource(clock);
    }

    // Outside the block above, because mutes and range were changed before Execute and must return
    // even when it failed.
    for (auto& [track, mute] : saved.mutes)
        track->SetIsMute(mute);
    trkEvt->SetSampleRange(from, thru);
    trkEvt->SyncTicksFromSamples();
    return ok;
}

void CCommand::AddCreatedTrack(CTrack* track)
{
    if (m_snapshot)
        m_snapshot->AddCreatedTrack(track);
}

void CCommand::AddCreatedStream(CStream* stream)
{
    if (m_snapshot)
        m_snapshot->AddCreatedStream(stream);
}

void CCommand::ForgetShadowStream(CStream* stream)
{
    if (m_snapshot)
        m_snapshot->ForgetShadowStream(stream);
}

void CCommand::ForgetShadowTrack(CTrack* track)
{
    if (m_snapshot)
        m_snapshot->ForgetShadowTrack(track);
}
