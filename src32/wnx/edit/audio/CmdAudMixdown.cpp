/*
 * Records the output mixes during playback and places them on tracks as new clips. Prompt installs
 * the stop hook and runs the dialog, whose OK button first starts capture and playback and then
 * stops them; a transport stop posts the same OK. After that Prepare copies the destination tracks
 * and DoIt fetches the mixes and places them through placeClip. The dialog procedure, the hook and
 * the edit share g_state, g_dialog and g_startTime.
 */
#include "src32/wnx/edit/audio/CmdAudMixdown.h"

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/transport/AudChannels.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/ports/TheOutPorts.h"
#include "src32/wnx/edit/audio/AudioAnalysisIds.h"
#include "src32/wnx/edit/audio/AudioIds.h"
#include "src32/wnx/edit/catalogue/CommandCatalogue.h"
#include "src32/wnx/edit/selection/Selection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/snapshot/DuperSwapper.h"
#include "src32/wnx/edit/tracks/CurrentTrack.h"
#include "src32/wnx/shell/commands/CommandRules.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/program/FrameServices.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "util/strings/ResourceStrings.h"

namespace {

const int kPanLeft = 0;
const int kPanRight = 127;

DialogField g_audMixdownFields[CCmdAudMixdown::FieldCount] = {{IDC_AUDCMD_MIXDOWN_TRACK, Track, 0, 0, 0},
                                                    {IDC_AUDCMD_MIXDOWN_PER_DEVICE, Check, 0, 0, 0}};
// Target of the messages OnTransportStop posts; set at WM_INITDIALOG and null again once Prompt's
// dialog has ended.
HWND g_dialog = nullptr;
int g_state = CCmdAudMixdown::Idle;
long g_startTime = 0;

// Index -1 stands for the single mix of all outputs. Both kinds are switched off, so the caller
// need not know which one was chosen.
void DisableAllMixdowns()
{
    const int outputs = CAudChannels::GetOutputCount();
    for (int i = 0; i < outputs; ++i)
        CAudChannels::EnableMixdown(i, 0);
    CAudChannels::EnableMixdown(-1, 0);
}

// Start: capture every output's mix, or one mix of all of them, then play.
void StartCapture(HWND dialog)
{
    bool enabled = true;
    if (IsDlgButtonChecked(dialog, IDC_AUDCMD_MIXDOWN_PER_DEVICE) == BST_CHECKED)
    {
        const int outputs = CAudChannels::GetOutputCount();
        // Stops at the first output that refuses. The dialog then ends with IDCANCEL, and Prompt
        // switches off those already enabled.
        for (int i = 0; i < outputs && enabled; ++i)
            enabled = CAudChannels::EnableMixdown(i, 1) != 0;
    }
    else
        enabled = CAudChannels::EnableMixdown(-1, 1) != 0;
    if (!enabled)
    {
        ErrorBoxId(IDS_AUDCMD_MIXDOWN_FAILED);
        EndDialog(dialog, IDCANCEL);
        return;
    }
    // Read before PlaySong, because playback moves the current position. Without a song the start
    // is 0.
    g_startTime = CurrentSeq ? CurrentSeq->GetNow() : 0;
    // Set before PlaySong, since the dialog can still get messages while playback waits to start.
    // In this state OK is ignored and Cancel cancels the wait.
    g_state = CCmdAudMixdown::Starting;
    if (PlaySong())
    {
        SetDlgItemTextA(dialog, IDOK, LoadStringPtr(g_hInstance, IDS_AUDCMD_MIXDOWN_STOP));
        g_state = CCmdAudMixdown::Capturing;
        return;
    }
    // Playback did not start: going back to Idle before the dialog ends keeps a late stop notice
    // from posting to it.
    g_state = CCmdAudMixdown::Idle;
    EndDialog(dialog, IDCANCEL);
}

INT_PTR CALLBACK MixdownDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    try
    {
        if (message == WM_INITDIALOG)
        {
            g_dialog = dialog;
            // The current track replaces the last destination each time the dialog opens, before
            // the common handler sees the message.
            g_audMixdownFields[CCmdAudMixdown::FieldDestination].value = GetCurrentTrackNumber();
            return CommonDlgHandler(dialog, message, wParam, lParam);
        }
        if (message == WM_COMMAND && LOWORD(wParam) == IDOK)
        {
            // The meaning of OK depends on the state: Idle starts the capture, Starting swallows
            // the click, and Capturing stops playback and falls through to the common handler to
            // end the dialog.
            if (g_state == CCmdAudMixdown::Idle)
            {
                StartCapture(dialog);
                return TRUE;
            }
            if (g_state == CCmdAudMixdown::Starting)
                return TRUE;
            // Stop: the clips are taken once the dialog has ended with OK.
            // Idle first, so that the stop notice posts nothing more.
            g_state = CCmdAudMixdown::Idle;
            StopPlayback();
        }
        if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL)
        {
            if (g_state == CCmdAudMixdown::Capturing)
            {
                g_state = CCmdAudMixdown::Idle;
                StopPlayback();
            }
            else if (g_state == CCmdAudMixdown::Starting && StatusCancelModeActive())
            {
                // Playback waits, cancellably, to start: cancel the wait;
                // the dialog ends when the start gives up.
                CancelStatusWait();
                return TRUE;
            }
            g_state = CCmdAudMixdown::Idle;
        }
        return CommonDlgHandler(dialog, message, wParam, lParam);
    }
    catch (...)
    {
        return FALSE;
    }
}

} // namespace

DialogField* CCmdAudMixdown::GetFields()
{
    return g_audMixdownFields;
}

long CCmdAudMixdown::GetStartTime()
{
    return g_startTime;
}

void CCmdAudMixdown::SetStartTime(long tick)
{
    g_startTime = tick;
}

int CCmdAudMixdown::GetCaptureState()
{
    return g_state;
}

int CCmdAudMixdown::OnTransportStop()
{
    // Posting lets the transport's stop call return before the dialog acts. While capturing, the
    // posted IDOK takes the same path as a click on the Stop button. The Idle state posts nothing,
    // so a stop that the dialog itself asked for does not come back.
    if (!g_dialog || !IsWindow(g_dialog))
        return 0;
    if (g_state == Capturing)
        return PostMessageA(g_dialog, WM_COMMAND, IDOK, 0);
    if (g_state == Starting)
        return PostMessageA(g_dialog, WM_COMMAND, IDCANCEL, 0);
    return 0;
}

int MixdownOnTransportStop()
{
    return CCmdAudMixdown::OnTransportStop();
}

CUndoAction* PromptAudMixdown(CTrkEvtSelection* selection)
{
    return PromptCommand(new CCmdAudMixdown, selection);
}

int MixdownEnabled(UINT id)
{
    return EnabledWhenStopped(id) && CAudChannels::IsMixdownSupported();
}

bool CCmdAudMixdown::Prompt(CSelection* selection)
{
    if (!CAudChannels::IsMixdownSupported())
        return false;
    g_state = Idle;
    // The earlier hook is put back as soon as the dialog returns, whatever its result.
    int (*previousHook)() = PlaybackStoppedHook;
    PlaybackStoppedHook = MixdownOnTransportStop;
    const INT_PTR result = DoFieldDialog(FrameWindow, "MIXDOWN", g_audMixdownFields, FieldCount, MixdownDialogProc);
    PlaybackStoppedHook = previousHook;
    g_dialog = nullptr;
    g_state = Idle;
    if (result == 1)
        return Execute(selection);
    // Without OK no mix is fetched, so the capture must be switched off here.
    DisableAllMixdowns();
    return false;
}

bool CCmdAudMixdown::Prepare(CSelection* selection, CDuperSwapper* snapshot)
{
    const int destination = static_cast<int>(g_audMixdownFields[FieldDestination].value);
    // Two tracks for each output, left and right, is the upper limit, as placeClip uses no track
    // for an empty clip. Track numbers end at 255: destination 250 with four outputs asks for
    // eight tracks but copies only 250 to 255. Tracks that do not exist have nothing to copy and
    // are skipped.
    const int count = 2 * CAudChannels::GetOutputCount();
    CSeq* song = selection->GetSeq();
    for (int i = 0; i < count && destination + i <= 255; ++i)
    {
        CTrack* shadow = nullptr;
        if (LookupTrack(song, destination + i) && !snapshot->DupeTrack(destination + i, &shadow))
            return false;
    }
    return true;
}

// One number runs through all the clips: from destination 4, two outputs fill tracks 4 to 7 as
// left, right, left, right. After a failed placement the loop goes on only to fetch and destroy
// the remaining clips.
bool CCmdAudMixdown::DoIt(CSelection* mirror)
{
    CSeq* song = mirror->GetSeq();
    int number = static_cast<int>(g_audMixdownFields[FieldDestination].value);
    const int outputs = CAudChannels::GetOutputCount();
    bool ok = true;
    for (int i = 0; i < outputs; ++i)
    {
        CAudEvent* left = nullptr;
        CAudEvent* right = nullptr;
        if (!CAudChannels::GetMixdownEvents(i, &left, &right))
        {
            ErrorBoxId(IDS_AUDCMD_MIXDOWN_FAILED);
            ok = false;
            break;
        }
        CAudChannels::EnableMixdown(i, 0);
        // Each clip is placed, or let go, even after a failure, so that no
        // captured file stays behind.
        if (ok && !placeClip(song, left, i, kPanLeft, &number))
            ok = false;
        else if (!ok)
            CAudEvent::Destroy(left);
        // If placeClip fails it has already destroyed its clip, so the else branch handles only
        // clips that follow an earlier failure; none is destroyed twice.
        if (ok && !placeClip(song, right, i, kPanRight, &number))
            ok = false;
        else if (!ok)
            CAudEvent::Destroy(right);
    }
    if (!ok)
        DisableAllMixdowns();
    return ok;
}

// The clip (captured, owned here) as a new clip of track number, made for
// the output when missing; the next clip goes to the next track.
bool CCmdAudMixdown::placeClip(CSeq* song, CAudEvent* clip, int output, int pan, int* number)
{
    if (!clip)
        return true;
    // An empty clip is dropped without advancing the number, so the next clip takes this track.
    // Its pan comes from the argument, not from the track's position.
    if (clip->GetDuration() == 0)
    {
        CAudEvent::Destroy(clip);
        return true;
    }
    CTrack* track = LookupTrack(song, *number);
    // An existing track keeps its properties: the song's audio side would
    // make a MIDI track an audio track on its own output when the clip goes
    // into a clip of its own there.
    const bool existing = track != nullptr;
    const int keptPort = existing ? track->GetPort() : 0;
    const int keptPan = existing ? track->GetPan() : 0;
    const int keptMute = existing ? track->GetIsMute() : 0;
    if (!track && *number <= 255)
    {
        track = CTrack::Create(song, *number);
        if (track)
        {
            AddCreatedTrack(track);
            track->SetPort(CTheOutPorts::ConvertAudioChannelToPortNumber(output));
            track->SetVolume(127);
            track->SetPan(pan);
        }
    }
    // A null track gives a null stream and a null clone, so one check below covers all three
    // failures.
    CStream* stream = track ? CStream::Create(track, 1, CStream::RecordInTrack) : nullptr;
    if (stream)
        AddCreatedStream(stream);
    CAudEvent* clone = stream ? clip->CreateClone() : nullptr;
    // The captured clip is finished with whether or not the clone was made, which keeps the error
    // return from leaking it.
    CAudEvent::Destroy(clip);
    if (!clone)
    {
        ErrorBoxId(IDS_AUDCMD_OUT_OF_MEMORY);
        return false;
    }
    CEvent event(clone);
    event.SetTime(g_startTime);
    if (!stream->InsertAt(0, event))
    {
        ErrorBoxId(IDS_AUDCMD_OUT_OF_MEMORY);
        return false;
    }
    // A changed port is the sign that the insertion altered an existing track; port, pan and mute
    // then go back to the values saved above.
    if (existing && track->GetPort() != keptPort)
    {
        track->SetPort(keptPort);
        track->SetPan(keptPan);
        track->SetIsMute(keptMute);
    }
    // Advances only after a clip was placed.
    ++*number;
    return true;
}
