// What the control bar's controls do: the transport buttons run the
// Realtime commands, the displays post the frame's Go To, Select and
// Insert commands, the Now scroll bar moves Now, the tempo spin edits the
// tempo at Now, the ratio displays and buttons edit and choose the tempo
// ratio, and the Loop button turns the auto shuttle into a loop over the
// selection.
#include "src32/wnx/shell/controlbar/ControlBar.h"

#include "audio/engine/transport/AudTransport.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/realtime/transport/Pauser.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/commands/FrameCommands.h"
#include "src32/wnx/shell/controlbar/ControlBarState.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/ui/PromptBox.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "src32/wnx/shell/values/ValueKind.h"

namespace {

enum Notification
{
    Clicked = 0,
    DoubleClicked = 5,
    RightClicked = 8
};

HWND control(int id)
{
    return ControlBar().controls[id];
}

// Posted rather than sent, so the bar finishes handling its own message before the frame runs the
// command.
void postCommand(UINT id, HWND from)
{
    if (FrameWindow)
        ::PostMessageA(FrameWindow, WM_COMMAND, MAKEWPARAM(id, 0), reinterpret_cast<LPARAM>(from));
}

void uncheck(int id)
{
    ::SendMessageA(control(id), BM_SETCHECK, BST_UNCHECKED, 0);
}

bool checked(int id)
{
    return ::SendMessageA(control(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// The Loop button's state into the song's shuttle: checked loops over the
// active selection, unchecked turns the three switches off (the times
// stay).
void applyLoopButton()
{
    if (!CurrentSeq)
        return;
    const bool audioClock = CurrentSeq->GetClockSource() == CSeq::ClockAudio;
    // The pauser is made only for an audio clock that is playing or recording. It lives across the
    // changes below and is deleted once they are done; otherwise it is null, and deleting null
    // does nothing.
    CPauser* pauser = audioClock && (g_bPlaying || g_bRecording) ? new CPauser(CurrentSeq) : nullptr;
    // A copy, changed and set back as a whole, so the fields not touched here keep their values.
    CSeqShuttleProps shuttle = *CurrentSeq->GetShuttleProps();
    if (checked(CB_LOOP))
    {
        long from = 0, thru = 0;
        const ShellHooks& hooks = GetShellHooks();
        if (!hooks.selectionTimes || !hooks.selectionTimes(&from, &thru))
            from = thru = 0;
        shuttle.m_bStopAtOn = shuttle.m_bRewindToOn = shuttle.m_bRestartOn = 1;
        shuttle.m_lRewindToTime = from;
        shuttle.m_lStopAtTime = thru;
        CurrentSeq->SetShuttleProps(shuttle);
        if (audioClock)
        {
            const CTempoMap* tempos = CurrentSeq->GetTempoMap();
            const long rate = CAudTransport::GetSampleRate();
            // Ticks are converted at the current sample rate, and the end passed is one sample
            // past thru: a thru at sample 88200 gives 88201.
            CAudTransport::EnableLoopPlay(tempos->Tick2Sample(from, rate), tempos->Tick2Sample(thru, rate) + 1);
        }
        else
            CAudTransport::DisableLoopPlay();
    }
    else
    {
        shuttle.m_bStopAtOn = shuttle.m_bRewindToOn = shuttle.m_bRestartOn = 0;
        CurrentSeq->SetShuttleProps(shuttle);
        CAudTransport::DisableLoopPlay();
    }
    delete pauser;
    ++ChangeCounter;
}

// The box starts from the present value and writes the choice back into value, within 1 to 255.
// Any answer but 1 leaves the tempo map alone.
void promptRatio(HWND bar, int index)
{
    if (!CurrentSeq || !IsCommandEnabled(CMD_TEMPO_RATIO_1))
        return;
    CTempoMap* tempos = CurrentSeq->GetTempoMap();
    long value = tempos->GetTempoRatioValue(static_cast<CTempoMap::TempoRatio>(index));
    if (DoPromptBoxIds(bar, IDS_CB_RATIO_CAPTION, IDS_CB_RATIO_LABEL, &value, Sixtyfourths, 1, 255, 0) != 1)
        return;
    tempos->SetTempoRatioValue(static_cast<CTempoMap::TempoRatio>(index), static_cast<int>(value));
    ControlBarRefreshNow(CurrentSeq->GetNow());
    ++ChangeCounter;
}

void promptSmpteNow(HWND bar)
{
    if (!CurrentSeq)
        return;
    long now = CurrentSeq->GetNow();
    if (DoPromptBoxIds(bar, IDS_CB_GOTO_CAPTION, IDS_CB_GOTO_LABEL, &now, SmpteTime, 0, 0x7FFFFFFF, 0,
                       SetNowAndShowIt) == 1)
        SetNowAndShowIt(now);
}

} // namespace

// Setting the check from code brings no click notification, so the new state is applied by hand.
// Without the button there is no state to flip.
void ToggleLoopButton()
{
    if (!control(CB_LOOP))
        return;
    ::SendMessageA(control(CB_LOOP), BM_SETCHECK, checked(CB_LOOP) ? BST_UNCHECKED : BST_CHECKED, 0);
    applyLoopButton();
}

// Ids and notification codes come straight from the bar's WM_COMMAND. Commands that belong to the
// frame are posted, mostly with the control's window as sender; the others run here. An id outside
// the control table gets a null window.
void OnControlBarCommand(HWND bar, int id, int code)
{
    HWND from = id >= 0 && id < CB_CONTROL_COUNT ? control(id) : nullptr;
    const bool click = code == Clicked;
    // The second press of a quick pair arrives as a double click, so buttons that must react to
    // each press take both codes.
    const bool clickOrDouble = click || code == DoubleClicked;
    switch (id)
    {
    case CB_NOW_MBT:
        if (click)
        {
            if (g_bPlaying)
                ::MessageBeep(0);
            else
                postCommand(CMD_GOTO_TIME, from);
        }
        break;
    case CB_NOW_SMPTE:
        if (click)
        {
            if (g_bPlaying)
                ::MessageBeep(0);
            else
                promptSmpteNow(bar);
        }
        break;
    case CB_REWIND:
        if (clickOrDouble)
        {
            RewindCommand();
            uncheck(CB_REWIND);
        }
        break;
    case CB_PLAY:
        if (clickOrDouble)
            PlayStop();
        break;
    case CB_RECORD:
        if (clickOrDouble)
            postCommand(CMD_RECORD, from);
        break;
    case CB_LOOP:
        if (!IsCommandEnabled(CMD_AUTO_SHUTTLE))
            break;
        // A single click applies the check as it now stands, while a double click flips it first.
        if (click)
            applyLoopButton();
        else if (code == DoubleClicked)
            ToggleLoopButton();
        else if (code == RightClicked)
            postCommand(CMD_AUTO_SHUTTLE, from);
        break;
    case CB_RECORD_MODE:
        if (clickOrDouble)
        {
            ::SendMessageA(from, BM_SETCHECK, checked(CB_RECORD_MODE) ? BST_UNCHECKED : BST_CHECKED, 0);
            ::InvalidateRect(from, nullptr, FALSE);
            postCommand(CMD_RECORD_MODE, from);
        }
        break;
    case CB_STEP:
        if (click)
        {
            // Released whether or not the command goes out, so the button does not stay down after
            // a refusal.
            uncheck(CB_STEP);
            if (g_bPlaying)
                ::MessageBeep(0);
            else
                postCommand(CMD_STEP_RECORD, from);
        }
        break;
    case CB_QUICK_START:
        if (click)
        {
            uncheck(CB_QUICK_START);
            postCommand(CMD_QUICK_START, nullptr);
        }
        break;
    case CB_FROM:
        if (click)
            postCommand(CMD_SELECT_BY_TIME_FROM, from);
        break;
    case CB_THRU:
        if (click)
            postCommand(CMD_SELECT_BY_TIME_THRU, from);
        break;
    case CB_TEMPO:
        if (click)
            postCommand(CMD_INSERT_TEMPO, from);
        break;
    // The three ids are consecutive, so the difference is the ratio's index, 0 to 2.
    case CB_RATIO_VALUE_1:
    case CB_RATIO_VALUE_1 + 1:
    case CB_RATIO_VALUE_1 + 2:
        if (click)
            promptRatio(bar, id - CB_RATIO_VALUE_1);
        break;
    case CB_RATIO_SELECT_1:
    case CB_RATIO_SELECT_1 + 1:
    case CB_RATIO_SELECT_1 + 2:
        if (click && IsCommandEnabled(CMD_TEMPO_RATIO_1))
        {
            ::SendMessageA(from, BM_SETCHECK, BST_CHECKED, 0);
            SelectTempoRatio(id - CB_RATIO_SELECT_1);
        }
        break;
    case CB_METER:
        if (code == BN_CLICKED)
        {
            if (g_bPlaying)
                ::MessageBeep(0);
            else
                postCommand(CMD_INSERT_METER, from);
        }
        break;
    case CB_PANIC:
        if (code == BN_CLICKED)
            Panic();
        break;
    default:
        break;
    }
}

// Does nothing while the song plays. Codes not listed, such as SB_THUMBPOSITION and SB_ENDSCROLL,
// return before the refresh; SB_THUMBTRACK has already moved Now during the drag.
void OnControlBarNowScroll(int code, int thumb)
{
    if (g_bPlaying || !CurrentSeq)
        return;
    const CMeterMap* meters = CurrentSeq->GetMeterMap();
    const long now = CurrentSeq->GetNow();
    switch (code)
    {
    case SB_LINELEFT: CurrentSeq->SetNow(meters->TickPrevBeat(now)); break;
    case SB_LINERIGHT: CurrentSeq->SetNow(meters->TickNextBeat(now)); break;
    case SB_PAGELEFT: CurrentSeq->SetNow(meters->TickPrevMeas(now)); break;
    case SB_PAGERIGHT: CurrentSeq->SetNow(meters->TickNextMeas(now)); break;
    // The thumb position is a measure number: thumb 5 means measure 5, beat 1, tick 0.
    case SB_THUMBTRACK: CurrentSeq->SetNow(meters->Mbt2Tick(thumb, 1, 0)); break;
    case SB_TOP: CurrentSeq->Rewind(); break;
    case SB_BOTTOM: CurrentSeq->SetNow(CurrentSeq->GetLastEventStartTime()); break;
    default: return;
    }
    ControlBarRefreshNow(CurrentSeq->GetNow());
}

// Changes the tempo entry found for Now by 1 or 10 beats per minute. Tempos are counted in
// hundredths, so SB_LINEUP takes 12000 to 12100. The edit applies at once; stretching audio waits
// for the timer.
void OnControlBarTempoStep(int code)
{
    if (!CurrentSeq)
        return;
    int step = 0;
    switch (code)
    {
    case SB_LINEUP: step = 100; break;
    case SB_LINEDOWN: step = -100; break;
    case SB_PAGEUP: step = 1000; break;
    case SB_PAGEDOWN: step = -1000; break;
    default: return;
    }
    CTempoMap* tempos = CurrentSeq->GetTempoMap();
    const long now = CurrentSeq->GetNow();
    const int index = tempos->IndexForTime(now);
    if (index < 0 || index >= tempos->GetLength())
        return;
    CTempo tempo = tempos->GetAt(index);
    const int bpm = tempo.GetBPM() + step;
    // A step that would leave the range is dropped, not cut to the limit: from 24950 a step of 100
    // would give 25050, so the tempo stays at 24950.
    if (bpm < ControlBarMinTempo || bpm > ControlBarMaxTempo)
        return;
    ControlBarState& s = ControlBar();
    // Taken before SetAt and only for the first step of a run, so the stretch gets the tempos from
    // before the whole run. The copy belongs to the state until the timer or WM_DESTROY destroys
    // it.
    if (ControlBarStretchAudio && !s.tempoBeforeEdit)
        s.tempoBeforeEdit = tempos->CreateCopy(CurrentSeq);
    tempo.SetBPM(bpm);
    if (tempos->SetAt(index, tempo, TRUE))
    {
        ControlBarRefreshNow(now);
        ::UpdateWindow(control(CB_TEMPO));
        UpdateAllViews(ControlBarWindow, HINT_TEMPO, now);
    }
    // Each step puts the timer back, so ten quick steps lead to one stretch, 500 ms after the
    // last.
    if (s.stretchTimer)
    {
        ::KillTimer(ControlBarWindow, 1);
        s.stretchTimer = 0;
    }
    if (ControlBarStretchAudio)
        s.stretchTimer = ::SetTimer(ControlBarWindow, 1, 500, nullptr);
}

// A Windows timer repeats until killed, so it is stopped first to make this a single run. The hook
// gets the old map and the song's present one; the copy is then destroyed even when no hook is set
// or no song is open.
void OnControlBarStretchTimer(HWND bar)
{
    ControlBarState& s = ControlBar();
    ::KillTimer(bar, 1);
    s.stretchTimer = 0;
    if (!s.tempoBeforeEdit || !ControlBarStretchAudio)
        return;
    if (StretchAudioForTempoEdit && CurrentSeq)
        StretchAudioForTempoEdit(s.tempoBeforeEdit, CurrentSeq->GetTempoMap());
    CTempoMap::Destroy(s.tempoBeforeEdit);
    s.tempoBeforeEdit = nullptr;
}
