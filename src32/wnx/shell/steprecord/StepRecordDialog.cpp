/*
 * Runs the step recording dialog: the engine appends played notes to a stream, the take, while the
 * dialog decides where the next step goes and how long it is. StepRecordCommand fills
 * s_stepRecordRun and opens the dialog; its initialisation creates the take and starts the
 * engine's step input. Each StepRecordMessage reaches onStep, which moves the step time on and
 * notes which events the step added, so that Delete can remove them. Changes of time, size or
 * duration go back to the engine through sendPropsToEngine. The run ends in keep, which turns the
 * take into an undo action, or in cancel, which destroys it.
 */
#include "src32/wnx/shell/steprecord/StepRecordDialog.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/transport/Transport.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/clipboard/TrackHelpers.h"
#include "src32/wnx/shell/controlbar/ControlBarState.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/steprecord/StepRecordIds.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/transport/UndoTakeStreams.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/ui/PromptBox.h"
#include "src32/wnx/shell/values/StepRecordValues.h"

namespace {

// Window property in which each filtered control keeps the window procedure it had before
// keyFilter took over.
const char kOldProcProperty[] = "StepRecordOldProc";

// Kept between openings.
struct StepSettings
{
    // Both indices are offsets of the chosen radio button from the first one of its group, as
    // command() computes them; StepOther marks the button whose value the user types.
    int stepIndex = 2;
    int durationIndex = 11;
    int dotted = 0;
    int autoAdvance = 1;
    uint16_t otherStep = 120;
    uint16_t otherDuration = 120;
    char pattern[StepPatternMax + 1] = "";
};
StepSettings s_settings;

// One run of the dialog.
struct Run
{
    HWND dialog = nullptr;
    long values[StepValueCount] = {};
    // Effective step and duration, worked out from the settings by recompute().
    long step = 0;
    long duration = 0;
    long stepTime = 0;
    // The step time set before the current one; a new time below it means the take is no longer in
    // time order.
    long lastStepTime = 0;
    long savedNow = 0;
    int recordTrack = 0;
    // Owned by the run until keep() hands it to the undo action or it is destroyed; null
    // afterwards, which makes late step messages and Delete do nothing.
    CStream* take = nullptr;
    // firstEvent is the index where the events that Delete removes begin, endEvent the length of
    // the take after the last step. With 3 events in the take and a chord of 2 added under
    // auto-advance, they become 3 and 5, and Delete takes out events 3 and 4.
    int firstEvent = 0;
    int endEvent = 0;
    int patternPosition = 0;
    bool firstPatternChange = true;
    // Once set it stays set for the run, so that keep() sorts the take.
    bool needsSort = false;
    bool stepped = false;
    // Set while the dialog itself writes a field, so its change
    // notification does not come back as the user's.
    bool updating = false;
};
Run s_stepRecordRun;

std::string pattern()
{
    return s_settings.pattern;
}

bool otherChosen()
{
    return s_settings.stepIndex == StepOther || s_settings.durationIndex == StepOther;
}

void sendPropsToEngine()
{
    // With auto-advance off the step is passed as 0. Whatever changes the step time, step,
    // duration or auto-advance has to come through here, or the engine goes on with the old
    // values.
    CTransport::SetStepRecordProps(s_stepRecordRun.stepTime, static_cast<unsigned short>(s_stepRecordRun.duration), 0,
                                   s_settings.autoAdvance ? s_stepRecordRun.step : 0);
}

void recompute()
{
    // The step comes first because the duration is calculated with it as an input.
    s_stepRecordRun.step = EffectiveStep(s_stepRecordRun.values, s_settings.stepIndex, s_settings.dotted != 0, s_settings.otherStep);
    s_stepRecordRun.duration = EffectiveDuration(s_stepRecordRun.values, s_settings.durationIndex, s_settings.dotted != 0,
                                       s_settings.otherDuration, s_stepRecordRun.step);
    // The duration is passed to the engine as an unsigned short; the cap keeps that cast from
    // cutting off high bits.
    if (s_stepRecordRun.duration > 0x7FFF)
        s_stepRecordRun.duration = 0x7FFF;
    sendPropsToEngine();
}

void enableDotted(HWND dialog)
{
    ::EnableWindow(::GetDlgItem(dialog, IDC_STEP_DOTTED), !otherChosen());
}

int measureOf(long tick)
{
    return CurrentSeq ? CurrentSeq->GetMeterMap()->Tick2Meas(tick) : 1;
}

long measureStart(int measure)
{
    // Measures count from 1, and anything lower is raised to 1, so paging left from the first
    // measure ends at its start.
    return CurrentSeq ? CurrentSeq->GetMeterMap()->Mbt2Tick(measure < 1 ? 1 : measure, 1, 0) : 0;
}

void resetScrollBar(HWND dialog)
{
    HWND bar = ::GetDlgItem(dialog, IDC_STEP_SCROLL);
    // The range reaches one measure past the last, while the thumb is held at the last at most,
    // even when the step time lies beyond it.
    const int last = ControlBarLastMeasure();
    ::SetScrollRange(bar, SB_CTL, 1, last + 1, FALSE);
    const int measure = measureOf(s_stepRecordRun.stepTime);
    ::SetScrollPos(bar, SB_CTL, measure < last ? measure : last, TRUE);
}

void selectPatternCharacter(HWND dialog)
{
    ::SendDlgItemMessageA(dialog, IDC_STEP_PATTERN, EM_SETSEL, s_stepRecordRun.patternPosition, s_stepRecordRun.patternPosition + 1);
}

void disableDelete(HWND dialog)
{
    HWND button = ::GetDlgItem(dialog, IDC_STEP_DELETE);
    // The focus has to move before the button is disabled, since a disabled window that keeps the
    // focus leaves the dialog without keyboard input.
    if (::GetFocus() == button)
        ::SetFocus(::GetDlgItem(dialog, IDC_STEP_SIZE_FIRST + s_settings.stepIndex));
    ::EnableWindow(button, FALSE);
}

// The step time as the user or the dialog set it: Now follows, and the
// engine writes the next step there.
void applyStepTime(HWND dialog, long time)
{
    s_stepRecordRun.stepTime = time;
    if (CurrentSeq)
        CurrentSeq->SetNow(time);
    resetScrollBar(dialog);
    // The engine appends to the take in the order of playing. After a step at 480 a move back to 0
    // puts later entries at earlier times, so the take needs sorting.
    if (time < s_stepRecordRun.lastStepTime)
        s_stepRecordRun.needsSort = true;
    s_stepRecordRun.lastStepTime = time;
    sendPropsToEngine();
    // Moving the time closes the last step: the range for Delete becomes empty and its button goes
    // off until the next step arrives.
    s_stepRecordRun.firstEvent = s_stepRecordRun.endEvent;
    disableDelete(dialog);
}

// Shows the step time in the time field, which applies it.
void showStepTime(HWND dialog, long time)
{
    // The flag makes command() ignore the EN_CHANGE that this write causes; the time is then
    // applied once, by the direct call below.
    s_stepRecordRun.updating = true;
    SetDlgItemValue(dialog, IDC_STEP_TIME, time, MbtTime, 0);
    s_stepRecordRun.updating = false;
    applyStepTime(dialog, time);
}

// While the dialog changes the take on its own thread, the engine's input
// thread must not append to it: step input is stopped for that time and
// taken up again with the same settings.
class StepInputHold
{
public:
    // Remembers whether input was running, so the destructor restarts only what this object
    // stopped.
    StepInputHold() : m_wasOn(CTransport::IsStepRecording() != 0)
    {
        if (m_wasOn)
            CTransport::StopStepRecording();
    }
    ~StepInputHold()
    {
        // The restarted input gets the same take and dialog, and needs the time, duration and step
        // sent again.
        if (m_wasOn && CTransport::StartStepRecording(s_stepRecordRun.take, s_stepRecordRun.dialog))
            sendPropsToEngine();
    }
    StepInputHold(const StepInputHold&) = delete;
    StepInputHold& operator=(const StepInputHold&) = delete;

private:
    bool m_wasOn;
};

void showTrack(HWND dialog)
{
    std::string text = std::to_string(s_stepRecordRun.recordTrack + 1);
    CTrack* track = CurrentSeq ? LookupTrack(s_stepRecordRun.recordTrack, CurrentSeq) : nullptr;
    if (track && track->GetName() && *track->GetName())
        text += std::string(" - ") + track->GetName();
    ::SetDlgItemTextA(dialog, IDC_STEP_TRACK, text.c_str());
}

void setDefaultButton(HWND dialog, int id, int other)
{
    ::SendMessageA(dialog, DM_SETDEFID, id, 0);
    ::SendDlgItemMessageA(dialog, id, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    ::SendDlgItemMessageA(dialog, other, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
}

void showOtherValues(HWND dialog)
{
    ::SetDlgItemInt(dialog, IDC_STEP_SIZE_OTHER_VALUE, s_settings.otherStep, FALSE);
    ::SetDlgItemInt(dialog, IDC_DURATION_OTHER_VALUE, s_settings.otherDuration, FALSE);
}

LRESULT CALLBACK keyFilter(HWND control, UINT message, WPARAM wParam, LPARAM lParam);

bool stepRecordInitDialog(HWND dialog)
{
    s_stepRecordRun.dialog = dialog;
    bool created = false;
    CTrack* track = nullptr;
    // The take needs a track to live in, so the track is made sure of first; if that fails, take
    // stays null and the failure branch below ends the dialog.
    if (EnsureTrack(s_stepRecordRun.recordTrack, false, &created))
        track = LookupTrack(s_stepRecordRun.recordTrack, CurrentSeq);
    if (track)
        s_stepRecordRun.take = CStream::Create(track, 1, CStream::RecordInTrack);
    if (!s_stepRecordRun.take || !CTransport::StartStepRecording(s_stepRecordRun.take, dialog))
    {
        // The stream made for the take must not stay behind empty.
        if (s_stepRecordRun.take)
            CStream::Destroy(s_stepRecordRun.take);
        s_stepRecordRun.take = nullptr;
        ErrorBoxId(IDS_OUT_OF_MEMORY);
        ::EndDialog(dialog, 0);
        return false;
    }
    sendPropsToEngine();
    ::SendDlgItemMessageA(dialog, IDC_STEP_PATTERN, WM_SETFONT,
                          reinterpret_cast<WPARAM>(::GetStockObject(SYSTEM_FIXED_FONT)), FALSE);
    ::SendDlgItemMessageA(dialog, IDC_STEP_PATTERN, EM_LIMITTEXT, StepPatternMax, 0);
    const int ids[] = {IDOK, IDCANCEL};
    // Puts keyFilter in front of each control in this id range; ids without a control are skipped.
    // The old procedure is stored with the control because keyFilter passes on to it what it does
    // not handle itself.
    for (int id = IDC_STEP_SIZE_FIRST; id <= IDC_STEP_TIME + 0; ++id)
        if (HWND control = ::GetDlgItem(dialog, id))
            ::SetPropA(control, kOldProcProperty,
                       reinterpret_cast<HANDLE>(::SetWindowLongPtrA(control, GWLP_WNDPROC,
                                                                    reinterpret_cast<LONG_PTR>(keyFilter))));
    for (int id : ids)
        if (HWND control = ::GetDlgItem(dialog, id))
            ::SetPropA(control, kOldProcProperty,
                       reinterpret_cast<HANDLE>(::SetWindowLongPtrA(control, GWLP_WNDPROC,
                                                                    reinterpret_cast<LONG_PTR>(keyFilter))));
    enableDotted(dialog);
    ::EnableWindow(::GetDlgItem(dialog, IDC_STEP_DELETE), FALSE);
    showOtherValues(dialog);
    ::EnableWindow(::GetDlgItem(dialog, IDOK), FALSE);
    ::SetDlgItemTextA(dialog, IDCANCEL, LoadProgramString(IDS_STEP_CLOSE).c_str());
    // Nothing is recorded yet, so Keep is disabled and Enter closes the dialog; the first step in
    // onStep turns this round.
    setDefaultButton(dialog, IDCANCEL, IDOK);
    resetScrollBar(dialog);
    showTrack(dialog);
    return true;
}

void onStep(HWND dialog)
{
    // A step message may still arrive after the take has been given up.
    if (!s_stepRecordRun.take)
        return;
    // Only the first step does this: from now on there is something to keep, so Keep becomes the
    // default button and Close turns into Cancel.
    if (!s_stepRecordRun.stepped)
    {
        s_stepRecordRun.stepped = true;
        ::EnableWindow(::GetDlgItem(dialog, IDOK), TRUE);
        setDefaultButton(dialog, IDOK, IDCANCEL);
        ::SetDlgItemTextA(dialog, IDCANCEL, LoadProgramString(IDS_STEP_CANCEL).c_str());
    }
    const int oldEnd = s_stepRecordRun.endEvent;
    if (s_settings.autoAdvance)
    {
        long time = s_stepRecordRun.stepTime;
        // The pattern position and the time move together, and StepBack in deleteLastStep is the
        // counterpart of this call.
        AdvanceStep(pattern(), &s_stepRecordRun.patternPosition, &time, s_stepRecordRun.step);
        showStepTime(dialog, time);
        selectPatternCharacter(dialog);
        // The step just played starts where the take ended before it. Without auto-advance
        // firstEvent stays put, so chords entered at the same time add up and Delete removes them
        // together.
        s_stepRecordRun.firstEvent = oldEnd;
    }
    // Must follow showStepTime, which sets firstEvent from the old endEvent and disables Delete;
    // the button is therefore enabled last.
    s_stepRecordRun.endEvent = s_stepRecordRun.take->GetLength();
    ::EnableWindow(::GetDlgItem(dialog, IDC_STEP_DELETE), TRUE);
}

void deleteLastStep(HWND dialog)
{
    if (!s_stepRecordRun.take)
        return;
    {
        // Holds the engine's input off just for this block; its destructor starts it again before
        // the time and the fields are updated.
        StepInputHold hold;
        if (StepRecordTakeChanging)
            StepRecordTakeChanging();
        const int length = s_stepRecordRun.take->GetLength();
        // Removes everything from firstEvent to the real end of the take, which is read while the
        // input is held. An empty range is skipped.
        if (s_stepRecordRun.firstEvent < length)
            s_stepRecordRun.take->RemoveAt(s_stepRecordRun.firstEvent, length - s_stepRecordRun.firstEvent);
    }
    // Set before showStepTime, which copies endEvent into firstEvent; a stale value would point
    // past the shortened take.
    s_stepRecordRun.endEvent = s_stepRecordRun.firstEvent;
    disableDelete(dialog);
    if (s_settings.autoAdvance)
    {
        long time = s_stepRecordRun.stepTime;
        StepBack(pattern(), &s_stepRecordRun.patternPosition, &time, s_stepRecordRun.step);
        showStepTime(dialog, time);
        selectPatternCharacter(dialog);
    }
}

void keep(HWND dialog)
{
    // The engine must stop appending before the take is sorted, handed over or destroyed.
    CTransport::StopStepRecording();
    CStream* take = s_stepRecordRun.take;
    s_stepRecordRun.take = nullptr;
    // An empty take makes no undo step and is destroyed, though the dialog still ends with 1.
    if (take && take->GetLength() > 0)
    {
        if (s_stepRecordRun.needsSort)
        {
            if (StepRecordTakeChanging)
                StepRecordTakeChanging();
            take->TemporalSort();
        }
        CUndoStepRecording* action = new CUndoStepRecording(take);
        // If the history does not accept the action, the action and the take are both released
        // here and the user is told.
        if (!AddUndoAction(action))
        {
            delete action;
            CStream::Destroy(take);
            ErrorBoxId(IDS_OUT_OF_MEMORY);
        }
    }
    else if (take)
        CStream::Destroy(take);
    ::EndDialog(dialog, 1);
}

void cancel(HWND dialog)
{
    // Input stops first, so the engine no longer writes to the take when it is destroyed.
    CTransport::StopStepRecording();
    if (s_stepRecordRun.take)
        CStream::Destroy(s_stepRecordRun.take);
    s_stepRecordRun.take = nullptr;
    ::EndDialog(dialog, 0);
}

void readPattern(HWND dialog)
{
    // Has room for one character more than the limit; any excess is cut off below.
    char text[StepPatternMax + 2] = "";
    ::GetDlgItemTextA(dialog, IDC_STEP_PATTERN, text, sizeof text);
    std::string typed(text);
    if (typed.size() > StepPatternMax)
        typed.resize(StepPatternMax);
    // On the first change of a run the character at the current position is selected, which is the
    // first one, as no step has been played.
    if (s_stepRecordRun.firstPatternChange)
    {
        s_stepRecordRun.firstPatternChange = false;
        selectPatternCharacter(dialog);
    }
    const bool changed = NormaliseStepPattern(typed);
    // Cut again after normalising, so that the text put back into the field is the same as the
    // stored one.
    if (typed.size() > StepPatternMax)
        typed.resize(StepPatternMax);
    lstrcpynA(s_settings.pattern, typed.c_str(), sizeof s_settings.pattern);
    // An edited pattern starts again from its first character.
    s_stepRecordRun.patternPosition = 0;
    if (changed)
    {
        // Replacing the text loses the caret, so the selection is saved and restored around the
        // write, and updating keeps the write from calling this function again.
        DWORD start = 0, end = 0;
        ::SendDlgItemMessageA(dialog, IDC_STEP_PATTERN, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                              reinterpret_cast<LPARAM>(&end));
        s_stepRecordRun.updating = true;
        ::SetDlgItemTextA(dialog, IDC_STEP_PATTERN, s_settings.pattern);
        s_stepRecordRun.updating = false;
        ::SendDlgItemMessageA(dialog, IDC_STEP_PATTERN, EM_SETSEL, start, end);
    }
}

void promptOther(HWND dialog, bool forStep)
{
    const int radio = forStep ? IDC_STEP_SIZE_OTHER : IDC_DURATION_OTHER;
    ::CheckRadioButton(dialog, forStep ? IDC_STEP_SIZE_FIRST : IDC_DURATION_FIRST,
                       forStep ? IDC_STEP_SIZE_OTHER : IDC_DURATION_FOLLOWS, radio);
    ::SetFocus(::GetDlgItem(dialog, radio));
    if (forStep)
        s_settings.stepIndex = StepOther;
    else
        s_settings.durationIndex = StepOther;
    // Dotted does not go with a typed value, so the flag and the check box are cleared together;
    // enableDotted below greys the box.
    s_settings.dotted = 0;
    ::CheckDlgButton(dialog, IDC_STEP_DOTTED, BST_UNCHECKED);
    uint16_t value = forStep ? s_settings.otherStep : s_settings.otherDuration;
    const WORD label = forStep ? IDS_STEP_SIZE_PROMPT : IDS_STEP_DURATION_PROMPT;
    // A cancelled prompt keeps the previous value, but Other stays chosen, so the recalculation
    // below runs in both cases.
    if (DoPromptBoxIds(dialog, label, label, &value, Unsigned16, forStep ? 1 : 0, 0x7FFF, 0) == 1)
    {
        (forStep ? s_settings.otherStep : s_settings.otherDuration) = value;
        showOtherValues(dialog);
    }
    recompute();
    enableDotted(dialog);
}

void scroll(HWND dialog, int code, int thumb)
{
    long time = s_stepRecordRun.stepTime;
    const int measure = measureOf(time);
    switch (code)
    {
    case SB_LINELEFT: time = StepTimeBack(time, s_stepRecordRun.step); break;
    case SB_LINERIGHT: time = StepTimeForward(time, s_stepRecordRun.step); break;
    // Goes to the start of the current measure, or of the one before when already there. If
    // measure 2 starts at 480, a time of 600 goes to 480, and 480 goes to the start of measure 1.
    case SB_PAGELEFT:
        time = measureStart(measureStart(measure) < time ? measure : measure - 1);
        break;
    case SB_PAGERIGHT: time = measureStart(measure + 1); break;
    case SB_TOP: time = 0; break;
    case SB_BOTTOM: time = CurrentSeq ? CurrentSeq->GetLastEventStartTime() : 0; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: time = measureStart(thumb); break;
    // Other codes, such as the end of scrolling, leave the step time alone.
    default: return;
    }
    showStepTime(dialog, time);
}

// The keys and clicks of the dialog's controls: Ctrl+Page Up, Page Down,
// Home and End move the step time; right clicks edit the pattern.
LRESULT CALLBACK keyFilter(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Read before anything else, because WM_NCDESTROY removes the property below and the message
    // must still reach the old procedure.
    const WNDPROC old = reinterpret_cast<WNDPROC>(::GetPropA(control, kOldProcProperty));
    try
    {
        HWND dialog = ::GetParent(control);
        if (message == WM_KEYDOWN && (::GetKeyState(VK_CONTROL) & 0x8000) && !(::GetKeyState(VK_SHIFT) & 0x8000))
        {
            const int code = wParam == VK_PRIOR ? SB_PAGELEFT
                             : wParam == VK_NEXT ? SB_PAGERIGHT
                             : wParam == VK_END  ? SB_BOTTOM
                             : wParam == VK_HOME ? SB_TOP
                                                 : -1;
            // Handled keys stop here, so the control does not also move its caret; other keys with
            // Ctrl give -1 and fall through.
            if (code >= 0)
            {
                scroll(dialog, code, 0);
                return 0;
            }
        }
        if (::GetDlgCtrlID(control) == IDC_STEP_PATTERN &&
            (message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK))
        {
            // For an edit control the low word of the answer is the index of the character nearest
            // to the click.
            const LRESULT hit = ::CallWindowProcA(old, control, EM_CHARFROMPOS, 0, lParam);
            const int caret = LOWORD(hit);
            ::SendMessageA(control, EM_SETSEL, caret, caret);
            std::string text = pattern();
            char typed[StepPatternMax + 2] = "";
            ::GetWindowTextA(control, typed, sizeof typed);
            text = typed;
            // Updating is not set here, so the change notification of the new text is taken as a
            // user edit and goes through readPattern. When the click changes nothing, the user
            // hears a beep.
            if (StepPatternRightClick(text, caret, message == WM_RBUTTONDBLCLK))
                ::SetWindowTextA(control, text.c_str());
            else
                ::MessageBeep(0);
            return 0;
        }
        if (message == WM_NCDESTROY)
        {
            ::SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
            ::RemovePropA(control, kOldProcProperty);
        }
    }
    catch (...)
    {
    }
    // Also reached after a caught exception, so the control still gets the message.
    return old ? ::CallWindowProcA(old, control, message, wParam, lParam) : ::DefWindowProcA(control, message, wParam, lParam);
}

void command(HWND dialog, int id, int code)
{
    if (id >= IDC_STEP_SIZE_FIRST && id <= IDC_STEP_SIZE_OTHER && code == BN_CLICKED)
    {
        s_settings.stepIndex = id - IDC_STEP_SIZE_FIRST;
        // A new step size drops the dot. A new duration does so only for Other, as the one flag
        // serves both step and duration.
        s_settings.dotted = 0;
        ::CheckDlgButton(dialog, IDC_STEP_DOTTED, BST_UNCHECKED);
        recompute();
        enableDotted(dialog);
    }
    else if (id >= IDC_DURATION_FIRST && id <= IDC_DURATION_FOLLOWS && code == BN_CLICKED)
    {
        s_settings.durationIndex = id - IDC_DURATION_FIRST;
        if (id == IDC_DURATION_OTHER)
        {
            s_settings.dotted = 0;
            ::CheckDlgButton(dialog, IDC_STEP_DOTTED, BST_UNCHECKED);
        }
        recompute();
        enableDotted(dialog);
    }
    else if (id == IDC_STEP_DOTTED && code == BN_CLICKED)
    {
        // The flag is toggled and not read from the box, so code that clears one has to clear the
        // other.
        s_settings.dotted = !s_settings.dotted;
        recompute();
    }
    else if (id == IDC_STEP_AUTO_ADVANCE && code == BN_CLICKED)
    {
        s_settings.autoAdvance = !s_settings.autoAdvance;
        recompute();
    }
    else if (id == IDC_STEP_PATTERN && code == EN_KILLFOCUS)
    {
        // Leaving the pattern field starts the pattern again from its first character.
        s_stepRecordRun.patternPosition = 0;
        selectPatternCharacter(dialog);
    }
    else if (id == IDC_STEP_PATTERN && code == EN_CHANGE && !s_stepRecordRun.updating)
        readPattern(dialog);
    else if (id == IDC_STEP_TIME && code == EN_CHANGE && !s_stepRecordRun.updating)
    {
        bool parsed = false;
        const long time = GetDlgItemValue(dialog, IDC_STEP_TIME, &parsed, MbtTime, 0, 0x7FFFFFFF);
        // Text that does not parse, such as a half-typed time, leaves the step time and the engine
        // as they were.
        if (parsed)
            applyStepTime(dialog, time);
    }
}

INT_PTR CALLBACK handler(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    try
    {
        if (message == WM_INITDIALOG)
        {
            // The common handler goes first, as it does in the other path for ordinary messages;
            // the step input starts after it.
            const INT_PTR result = CommonDlgHandler(dialog, message, wParam, lParam);
            return stepRecordInitDialog(dialog) ? result : FALSE;
        }
        if (message == StepRecordMessage)
        {
            onStep(dialog);
            return 0;
        }
        if (message == WM_HSCROLL && reinterpret_cast<HWND>(lParam) == ::GetDlgItem(dialog, IDC_STEP_SCROLL))
        {
            // The thumb position comes as 16 bits in the high word; only the two thumb codes use
            // it.
            scroll(dialog, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
            return 0;
        }
        if (message == WM_COMMAND)
        {
            const int id = LOWORD(wParam);
            const int code = HIWORD(wParam);
            switch (id)
            {
            case IDOK: keep(dialog); return 0;
            case IDCANCEL: cancel(dialog); return 0;
            case IDC_STEP_SIZE_OTHER_BUTTON: promptOther(dialog, true); return 0;
            case IDC_DURATION_OTHER_BUTTON: promptOther(dialog, false); return 0;
            case IDC_STEP_DELETE: deleteLastStep(dialog); return 0;
            case IDC_STEP_ADVANCE:
                ::SetFocus(::GetDlgItem(dialog, IDC_STEP_SIZE_FIRST + s_settings.stepIndex));
                // Steps the time field up as the ] key would. Updating is left false, so a change
                // notification from it is treated like typing and applied by command().
                if (DialogFieldSet* set = GetFieldSet(dialog))
                    if (DialogField* field = FindDialogField(IDC_STEP_TIME, set->fields, set->count))
                        StepDialogField(dialog, field, ']');
                return 0;
            // After command() the message also goes on to the common handler, which looks after
            // the fields.
            default: command(dialog, id, code); break;
            }
        }
        return CommonDlgHandler(dialog, message, wParam, lParam);
    }
    catch (...)
    {
        return 0;
    }
}

} // namespace

void (*StepRecordTakeChanging)() = nullptr;

HWND GetStepRecordDialog()
{
    return s_stepRecordRun.dialog;
}

INT_PTR StepRecordCommand()
{
    // Step input needs a song and does not start during playback.
    if (!CurrentSeq || g_bPlaying)
        return 0;
    // Clears everything left from the last run; only s_settings carries over from one opening to
    // the next.
    s_stepRecordRun = Run();
    s_stepRecordRun.recordTrack = CurrentTrackNumber ? CurrentTrackNumber() : 0;
    s_stepRecordRun.savedNow = CurrentSeq->GetNow();
    // Recording starts at the song's Now, and with both times equal the take counts as sorted.
    s_stepRecordRun.stepTime = s_stepRecordRun.lastStepTime = s_stepRecordRun.savedNow;
    ComputeStepNoteValues(CurrentSeq->GetPPQ(), s_stepRecordRun.values);
    s_stepRecordRun.step = EffectiveStep(s_stepRecordRun.values, s_settings.stepIndex, s_settings.dotted != 0, s_settings.otherStep);
    s_stepRecordRun.duration = EffectiveDuration(s_stepRecordRun.values, s_settings.durationIndex, s_settings.dotted != 0,
                                       s_settings.otherDuration, s_stepRecordRun.step);

    const int ppq = CurrentSeq->GetPPQ();
    DialogField fields[] = {
        {IDC_STEP_SIZE_FIRST, Radio, s_settings.stepIndex, IDC_STEP_SIZE_FIRST, IDC_STEP_SIZE_OTHER},
        {IDC_DURATION_FIRST, Radio, s_settings.durationIndex, IDC_DURATION_FIRST, IDC_DURATION_FOLLOWS},
        {IDC_STEP_DOTTED, Check, s_settings.dotted, 0, 1},
        {IDC_STEP_AUTO_ADVANCE, Check, s_settings.autoAdvance, 0, 1},
        {IDC_STEP_PATTERN, Text, reinterpret_cast<INT_PTR>(s_settings.pattern), 0, StepPatternMax + 1},
        {IDC_STEP_TIME, MbtTime, s_stepRecordRun.stepTime, 1, ppq},
    };
    const INT_PTR result =
        DoFieldDialog(FrameWindow, "StepRecord", fields, static_cast<int>(sizeof fields / sizeof fields[0]), handler);
    // A failed start leaves nothing behind either.
    if (CTransport::IsStepRecording())
        CTransport::StopStepRecording();
    // Now has followed the step time during the dialog; it goes back to where it was, whether the
    // take was kept or not.
    CurrentSeq->SetNow(s_stepRecordRun.savedNow);
    if (result == 1)
        UpdateAllViews(nullptr, HINT_TRACK_EVENTS, s_stepRecordRun.recordTrack);
    // From here GetStepRecordDialog returns null again.
    s_stepRecordRun.dialog = nullptr;
    return result;
}
