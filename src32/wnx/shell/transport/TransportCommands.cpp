/*
 * Drives playback for the shell and keeps its flags in step with the engine. PlaySong settles the
 * clock and the position, then StartPlayback hands the song to CTransport and blocks until the
 * start succeeds or is given up. Playback ends on one of two paths: StopPlayback on command, or
 * TransportIdle when it finds that the engine has stopped. Both close the recording pass, clear
 * the flags, finish the recording and then tell the hooks, in that order.
 */
#include "src32/wnx/shell/transport/TransportCommands.h"

#include "audio/engine/transport/AudTransport.h"
#include "seqeng/model/audio/AudioRecordMapper.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/transport/Transport.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/controlbar/ControlBar.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/errors/WaitCursor.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/IniSettings.h"
#include "src32/wnx/shell/transport/Recording.h"
#include "src32/wnx/shell/transport/StartPlayAdvise.h"

int g_bPlaying = 0;
int g_bRecording = 0;
// Stays set just while the song may still end by itself: a failed start and StopPlayback both
// clear it, so neither leads to the program closing later.
int g_bPlayAndExit = 0;
int g_bRewindAtEnd = 1;
int g_bNoPatchCache = 0;

namespace {

int lowestTrackNumber()
{
    if (!CurrentSeq)
        return 0;
    const CIntToTrackPtrDict* tracks = CurrentSeq->GetTracks();
    int lowest = 0;
    bool any = false;
    for (int i = 0; i < tracks->GetCount(); ++i)
    {
        int number = 0;
        CTrack* track = nullptr;
        tracks->GetAt(i, &number, &track);
        // The dictionary's order is not relied on. any marks that a first track was found, since
        // lowest starts at 0, which would beat higher numbers: tracks 5, 3 and 8 give 3.
        if (track && (!any || number < lowest))
        {
            lowest = number;
            any = true;
        }
    }
    return lowest;
}

// True for the two clocks that PlaySong may swap for each other. The automatic rewinds at the end
// of playback also depend on it: with another clock source the position is left alone.
bool internalOrAudioClock(const CSeq* song)
{
    const CSeq::Clock clock = song->GetClockSource();
    return clock == CSeq::ClockInternal || clock == CSeq::ClockAudio;
}

// Audio to play: an audio track (negative port) that is not archived with
// a clip in one of its streams; audio to record: an audio input routed to
// a track.
bool songHasAudio(CSeq* song)
{
    CIntToTrackPtrDict* tracks = song->GetTracks();
    for (int i = 0; i < tracks->GetCount(); ++i)
    {
        const CTrack* track = tracks->GetAt(i);
        if (!track || track->GetPort() >= 0 || track->GetIsArchived())
            continue;
        const CStreamPtrArray* streams = track->GetStreams();
        for (int s = 0; s < streams->GetCount(); ++s)
        {
            const CStream* stream = streams->GetAt(s);
            for (int e = 0; stream && e < stream->GetLength(); ++e)
                if (stream->GetAt(e).GetType() == CEvent::Wave)
                    return true;
        }
    }
    for (int input = 0; input < CAudioRecordMapper::GetInputCount(); ++input)
        if (CAudioRecordMapper::GetDestinationTrackForInput(input) != -1)
            return true;
    return false;
}

void transportCommandsShowTransportState()
{
    SetControlBarTransportState(g_bPlaying, g_bRecording);
}

void transportCommandsStatusLine(const char* text)
{
    if (TransportStatusLine)
        TransportStatusLine(text);
}

} // namespace

void (*TransportStatusLine)(const char* text) = nullptr;
int (*PlaybackStoppedHook)() = nullptr;
void (*EndPanelRecordingsHook)() = nullptr;
void (*StaffViewsTransportHook)(int started) = nullptr;
void (*TransportMetersHook)(unsigned code) = nullptr;
int (*CurrentTrackNumber)() = lowestTrackNumber;

void LoadTransportSettings()
{
    g_bRewindAtEnd = GetIniInt(nullptr, "RewindAtEnd", 1) != 0;
    // Stored inverted: CachePatches=1, or no entry, gives 0 here and leaves caching on.
    g_bNoPatchCache = GetIniInt(nullptr, "CachePatches", 1) == 0;
}

int PlaySong()
{
    if (g_bPlaying || !CurrentSeq)
        return 0;
    // Chosen anew at each PlaySong, because clips or input routings may have come or gone since
    // the last one. A song on another clock source keeps it.
    if (internalOrAudioClock(CurrentSeq))
        CurrentSeq->SetClockSource(songHasAudio(CurrentSeq) ? CSeq::ClockAudio : CSeq::ClockInternal);
    // The comparison is strict: with the end at 1920, a position of 2000 goes back to 0, while
    // 1920 itself stays.
    if (g_bRewindAtEnd && CurrentSeq->GetEndTime() < CurrentSeq->GetNow())
        CurrentSeq->SetNow(0);
    return StartPlayback(nullptr);
}

int StartPlayback(long* startTime)
{
    if (g_bPlaying || !CurrentSeq)
        return 0;
    // The song and the record track are set before Start, which gets neither as an argument.
    CTransport::SetPlaySeq(CurrentSeq);
    CTransport::SetNextSeq(nullptr);
    CTransport::SetRecordTrack(CurrentTrackNumber ? CurrentTrackNumber() : 0);
    if (TransportMetersHook)
        TransportMetersHook(0x09);
    {
        // The block ends the sink's life as soon as Start returns, so a waiting text is cleared
        // before the meters, the buttons and the views are updated.
        IOurStartPlayAdvise advise;
        g_bPlaying = CTransport::Start(&advise, startTime) ? 1 : 0;
    }
    if (TransportMetersHook)
        TransportMetersHook(!g_bPlaying ? 0x04 : (g_bRecording || CTransport::IsRecording()) ? 0x18 : 0x28);
    transportCommandsShowTransportState();
    if (g_bPlaying)
    {
        if (CMarkerMap* markers = CurrentSeq->GetMarkerMap())
            markers->InitPass();
        if (StaffViewsTransportHook)
            StaffViewsTransportHook(1);
    }
    else
    {
        FinishRecording();
        // The song the command line asked to play did not start: a later
        // playback the user starts must not close the program.
        g_bPlayAndExit = 0;
    }
    if (CurrentSeq->GetTrackMuteChanged())
        UpdateAllViews(nullptr, HINT_TRACK_PROPS, -1);
    return g_bPlaying;
}

int StopPlayback()
{
    if (!g_bPlaying)
        return 0;
    // Runs while g_bRecording is still set and before the engine is stopped. The argument 1 also
    // ends the engine's recording; TransportIdle passes 0 because the engine has stopped by then.
    if (g_bRecording)
        EndRecordingPass(1);
    CTransport::Stop(0);
    g_bPlayAndExit = 0;
    g_bRecording = 0;
    // The flags are cleared before FinishRecording and the hooks run, so code called from there
    // sees a stopped transport, and a nested StopPlayback returns at once.
    g_bPlaying = 0;
    if (TransportMetersHook)
        TransportMetersHook(0x06);
    transportCommandsShowTransportState();
    FinishRecording();
    CAudTransport::DisableAutoPunch();
    if (EndPanelRecordingsHook)
        EndPanelRecordingsHook();
    if (StaffViewsTransportHook)
        StaffViewsTransportHook(0);
    if (CurrentSeq && CurrentSeq->GetShuttleProps()->m_bRewindToOn && internalOrAudioClock(CurrentSeq))
        CurrentSeq->Rewind();
    if (PlaybackStoppedHook)
        PlaybackStoppedHook();
    return 0;
}

int PlayStop()
{
    return g_bPlaying ? StopPlayback() : PlaySong();
}

void TransportIdle()
{
    const CTransport::IdleResult result = CTransport::Idle();
    // The engine has stopped but g_bPlaying is still set: playback ended without StopPlayback. As
    // the flag is cleared below, later polls skip this block and just refresh the control bar,
    // unless a restart sets it again.
    if (result == CTransport::IdleStopped && g_bPlaying)
    {
        if (g_bRecording)
            EndRecordingPass(0);
        g_bRecording = 0;
        g_bPlaying = 0;
        if (TransportMetersHook)
            TransportMetersHook(0x07);
        FinishRecording();
        if (EndPanelRecordingsHook)
            EndPanelRecordingsHook();
        if (StaffViewsTransportHook)
            StaffViewsTransportHook(0);
        if (PlaybackStoppedHook)
            PlaybackStoppedHook();
        // With a nonzero ChangeCounter the program stays open and the song takes the normal rewind
        // and restart path instead. SendMessageA returns after WM_CLOSE has been handled, and this
        // branch does not touch the song afterwards.
        if (g_bPlayAndExit && ChangeCounter == 0)
        {
            if (FrameWindow)
                ::SendMessageA(FrameWindow, WM_CLOSE, 0, 0);
        }
        else if (CurrentSeq)
        {
            // A copy, so that the tests below use the settings as they were before Rewind.
            const CSeqShuttleProps shuttle = *CurrentSeq->GetShuttleProps();
            const bool clockOurs = internalOrAudioClock(CurrentSeq);
            if (shuttle.m_bRewindToOn && clockOurs)
                CurrentSeq->Rewind();
            // An empty loop (rewind and stop at the same time) would end
            // again at once, for ever.
            const bool emptyLoop = clockOurs && shuttle.m_bRewindToOn && shuttle.m_bStopAtOn &&
                                   shuttle.m_lRewindToTime == shuttle.m_lStopAtTime;
            // With rewind to 960 and stop at 960, both on, the song rewinds but does not restart;
            // with stop at 1920 it plays again. On another clock source emptyLoop is false and the
            // restart happens without a rewind.
            if (shuttle.m_bRestartOn && !emptyLoop)
                StartPlayback(nullptr);
        }
    }
    if (result == CTransport::IdleStopped)
        transportCommandsShowTransportState();
}

void RewindCommand()
{
    // Returns at once when nothing plays, so the song is rewound in either case. CurrentSeq is
    // tested after it.
    StopPlayback();
    if (!CurrentSeq)
        return;
    CurrentSeq->Rewind();
    // The high bit of GetKeyState means the key is down: the restart needs Shift as well as the
    // song's restart setting.
    if (CurrentSeq->GetShuttleProps()->m_bRestartOn && (::GetKeyState(VK_SHIFT) & 0x8000))
        StartPlayback(nullptr);
}

void RejectLoopTake()
{
    if (CTransport::CanCancelLoopRecordTake())
    {
        CTransport::CancelLoopRecordTake();
        transportCommandsStatusLine("Zapped last Loop Record take.");
    }
    else
        ::MessageBeep(0);
}

void UpdatePatchCache()
{
    if (g_bNoPatchCache || !CurrentSeq || !CurrentSeq->RequiresPatchCaching())
        return;
    int cached = 0;
    {
        // The block restores the cursor before an error box can open.
        CWaitCursor wait;
        transportCommandsStatusLine("Updating the patches on your sound card...");
        cached = CurrentSeq->CachePatches();
    }
    if (!cached)
        ErrorBoxId(IDS_PATCH_CACHE_FAILED);
    transportCommandsStatusLine(nullptr);
}

void SetMidiEchoTrack(CTrack* track)
{
    if (!track || !CurrentSeq)
        return;
    CMidiEcho* echo = CurrentSeq->GetMidiEcho();
    // In the other modes the echo keeps its own port and channel. In automatic mode the four
    // values are copied now, so a later change to the track reaches the echo with the next call.
    if (echo->GetMode() != CMidiEcho::ModeAuto)
        return;
    echo->SetPort(track->GetPort());
    echo->SetChan(track->GetChan());
    echo->SetKeyPlus(track->GetKeyPlus());
    echo->SetVelPlus(track->GetVelPlus());
}
