// "Auto Shuttle": where the current song rewinds to, where it stops and
// whether it starts again, and the audio transport's loop that follows
// from them.
#include "src32/wnx/shell/settingsdlg/SettingsDialogs.h"

#include <memory>

#include "audio/engine/transport/AudTransport.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/realtime/transport/Pauser.h"
#include "src32/wnx/shell/controlbar/ControlBar.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/errors/GuardedDialogProc.h"
#include "src32/wnx/shell/settingsdlg/SettingsDialogIds.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/ui/ShellHooks.h"

namespace {

// Indexes into the field array that AutoShuttleCommand builds; its rows must stay in this order.
enum
{
    RewindOn,
    RewindTime,
    StopOn,
    StopTime,
    RestartOn,
    AutoShuttleFieldCount
};

// An external clock decides where the song is: only the restart is the
// user's then.
bool externalClock()
{
    const CSeq* song = CurrentSeq;
    return song &&
           (song->GetClockSource() == CSeq::ClockMidiSync || song->GetClockSource() == CSeq::ClockSmpte);
}

bool autoShuttleChecked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

void enableTimes(HWND dialog)
{
    // Under an external clock initDialog has disabled both times, and a click must not enable them
    // again.
    if (externalClock())
        return;
    EnableWindow(GetDlgItem(dialog, IDC_SHUTTLE_REWIND_TIME), autoShuttleChecked(dialog, IDC_SHUTTLE_REWIND));
    EnableWindow(GetDlgItem(dialog, IDC_SHUTTLE_STOP_TIME), autoShuttleChecked(dialog, IDC_SHUTTLE_STOP));
}

// Under an external clock the rewind and stop controls are disabled and only the restart box is
// left to the user. Otherwise each time edit follows its check box from the start.
void initDialog(HWND dialog)
{
    if (!externalClock())
    {
        enableTimes(dialog);
        return;
    }
    const int ids[] = {IDC_SHUTTLE_REWIND, IDC_SHUTTLE_REWIND_TIME, IDC_SHUTTLE_STOP, IDC_SHUTTLE_STOP_TIME};
    for (int id : ids)
        EnableWindow(GetDlgItem(dialog, id), FALSE);
    // Posted, not sent, so that the focus moves after the dialog has finished its own start-up.
    // TRUE says that wParam is the handle of the control to focus.
    PostMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, IDC_SHUTTLE_RESTART)), TRUE);
}

// The stop time may equal the rewind time but not come before it.
bool timesInOrder(HWND dialog)
{
    DialogFieldSet* set = GetFieldSet(dialog);
    // Without a field set there is nothing to compare, so OK goes through.
    if (!set)
        return true;
    const DialogField& rewind = set->fields[RewindTime];
    const DialogField& stop = set->fields[StopTime];
    // Reads what the edits hold at this moment, using each field's own kind and range, so the
    // check works on the text the user is about to confirm.
    const long from = GetDlgItemValue(dialog, rewind.id, nullptr, rewind.kind, rewind.min, rewind.max);
    const long to = GetDlgItemValue(dialog, stop.id, nullptr, stop.kind, stop.min, stop.max);
    return to >= from;
}

// Adds the enabling of the times and the order check in front of CommonDlgHandler, which still
// receives each message except an OK that is refused here.
INT_PTR autoShuttleHandle(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        initDialog(dialog);
    else if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED)
    {
        if (LOWORD(wParam) == IDC_SHUTTLE_REWIND || LOWORD(wParam) == IDC_SHUTTLE_STOP)
            enableTimes(dialog);
        else if (LOWORD(wParam) == IDOK && !timesInOrder(dialog))
        {
            ShellErrorBoxId(dialog, IDS_REWIND_AFTER_STOP);
            FocusDialogField(dialog, IDC_SHUTTLE_REWIND_TIME);
            // Returning here keeps this OK from CommonDlgHandler, so the dialog stays open with
            // the focus on the rewind time.
            return 0;
        }
    }
    return CommonDlgHandler(dialog, message, wParam, lParam);
}

// Loops the audio transport only when restart is on and the song runs on the audio clock; in all
// other cases the loop is switched off, so one set earlier does not linger.
void applyLoop(CSeq* song, const CSeqShuttleProps& shuttle)
{
    if (shuttle.m_bRestartOn && song->GetClockSource() == CSeq::ClockAudio)
    {
        const CTempoMap* tempos = song->GetTempoMap();
        const long rate = CAudTransport::GetSampleRate();
        // Ticks become samples at the current rate. The end is the tick after the stop time, so
        // the stop tick itself is covered, and equal times still give a span: 960 and 960 become
        // ticks 960 and 961.
        CAudTransport::EnableLoopPlay(tempos->Tick2Sample(shuttle.m_lRewindToTime, rate),
                                      tempos->Tick2Sample(shuttle.m_lStopAtTime + 1, rate));
    }
    else
    {
        CAudTransport::DisableLoopPlay();
    }
}

} // namespace

void AutoShuttleCommand()
{
    CSeq* song = CurrentSeq;
    if (!song)
        return;
    // Works on a copy, so a cancelled dialog leaves the song untouched and the properties without
    // a field here keep their values.
    CSeqShuttleProps shuttle = *song->GetShuttleProps();
    DialogField fields[AutoShuttleFieldCount] = {
        {IDC_SHUTTLE_REWIND, Check, shuttle.m_bRewindToOn ? 1 : 0, 0, 1},
        {IDC_SHUTTLE_REWIND_TIME, Time, shuttle.m_lRewindToTime, 0, 0},
        {IDC_SHUTTLE_STOP, Check, shuttle.m_bStopAtOn ? 1 : 0, 0, 1},
        {IDC_SHUTTLE_STOP_TIME, Time, shuttle.m_lStopAtTime, 0, 0},
        {IDC_SHUTTLE_RESTART, Check, shuttle.m_bRestartOn ? 1 : 0, 0, 1},
    };
    if (DoFieldDialog(SettingsDialogOwner(), "Shuttle", fields, AutoShuttleFieldCount, GuardedDialogProc<autoShuttleHandle>) != 1)
        return;
    shuttle.m_bRewindToOn = static_cast<int>(fields[RewindOn].value);
    shuttle.m_lRewindToTime = static_cast<long>(fields[RewindTime].value);
    shuttle.m_bStopAtOn = static_cast<int>(fields[StopOn].value);
    shuttle.m_lStopAtTime = static_cast<long>(fields[StopTime].value);
    shuttle.m_bRestartOn = static_cast<int>(fields[RestartOn].value);
    {
        // The audio transport's loop may only change while the song stands.
        const bool audioRunning = song->GetClockSource() == CSeq::ClockAudio && (g_bPlaying || g_bRecording);
        // The pauser lives to the end of this block, so it covers both the new properties and the
        // loop change. When the audio is not running the pointer stays null and nothing is paused.
        std::unique_ptr<CPauser> pauser(audioRunning ? new CPauser(song) : nullptr);
        song->SetShuttleProps(shuttle);
        applyLoop(song, shuttle);
    }
    SetLoopButton(shuttle.m_bStopAtOn, shuttle.m_bRewindToOn, shuttle.m_bRestartOn);
    CountSongChange();
}
