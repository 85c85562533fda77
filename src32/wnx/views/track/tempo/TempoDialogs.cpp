/*
 * Runs the two tempo dialogs and turns their answers into edits of the song's tempo map. Each
 * dialog is described by a table of field rows that is filled before DoFieldDialog and read after
 * it returns 1; the enums index those tables, so both must keep the same order. InsertTempoChange
 * adds or modifies a single change, while FillTempoRamp hands its fields to WriteTempoRamp, which
 * rewrites the whole range. Tap tempo times clicks in the first dialog with a replaceable clock.
 */
#include "src32/wnx/views/track/tempo/TempoDialogs.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <mmsystem.h>

#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/edit/actions/TempoActions.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/menuhelp/HelpTopics.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/shell/wndbase/ViewHelpers.h"
#include "src32/wnx/views/track/tempo/TempoIds.h"
#include "src32/wnx/views/track/tempo/TempoSteps.h"
#include "src32/wnx/views/track/tempo/TempoTools.h"

namespace {

class SystemTapClock : public ITapClock
{
public:
    unsigned long NowMilliseconds() override { return ::timeGetTime(); }
};

SystemTapClock systemClock;
// Never null: SetTapClock puts the system clock back when it is given null.
ITapClock* tapClock = &systemClock;

// The "Tempo" dialog's rows; the mode is kept from one run to the next.
DialogField tempoFields[] = {
    {IDC_TEMPO_VALUE, Hundredths, 12000, kLowestTempo, kHighestTempo},
    {IDC_TEMPO_CHANGE_RECENT, Radio, 0, IDC_TEMPO_CHANGE_RECENT, IDC_TEMPO_INSERT_NEW},
    {IdSingleTime, Time, 0, 0, 0},
    {IDC_TEMPO_STRETCH, Check, 0, 0, 0},
};
enum
{
    TempoRow,
    ModeRow,
    TempoDialogsTimeRow,
    StretchRow
};

// The "TempoFill" rows; begin, end and step are kept between runs.
DialogField fillFields[] = {
    {IdFromTime, Time, 0, 0, 0},
    {IdThruTime, Time, 0, 0, 0},
    {IDC_TEMPO_FILL_BEGIN, Hundredths, 10000, kLowestTempo, kHighestTempo},
    {IDC_TEMPO_FILL_END, Hundredths, 10000, kLowestTempo, kHighestTempo},
    {IDC_TEMPO_FILL_STEP, Hundredths, 100, 1, 100},
    {IDC_TEMPO_STRETCH, Check, 0, 0, 0},
};
enum
{
    FromRow,
    ThruRow,
    BeginRow,
    EndRow,
    StepRow,
    FillStretchRow
};

// The time of the last tap while the dialog is open; none at its start.
bool haveLastTap = false;
// Meaningful just while haveLastTap is set, so the 0 is not taken for a tap.
unsigned long lastTap = 0;

// Clears the row's value as well as the box, so a choice from an earlier run is not carried along
// while the box is hidden.
void hideStretchBox(HWND dialog, DialogField& row)
{
    row.value = 0;
    ::CheckDlgButton(dialog, IDC_TEMPO_STRETCH, BST_UNCHECKED);
    ::ShowWindow(::GetDlgItem(dialog, IDC_TEMPO_STRETCH), SW_HIDE);
}

// The tap button becomes a static text that reports clicks, so a click
// never moves the focus or the default button.
void replaceTapButton(HWND dialog)
{
    HWND button = ::GetDlgItem(dialog, IDC_TEMPO_TAP);
    if (!button)
        return;
    char text[41] = "";
    ::GetWindowTextA(button, text, sizeof text);
    // GetWindowRect gives screen coordinates and a child needs the dialog's. Mapping the rectangle
    // as two points converts both corners at once.
    RECT r;
    ::GetWindowRect(button, &r);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    // The font is fetched while the button still exists. The button goes before its successor is
    // made, so the id names one control at a time.
    HFONT font = reinterpret_cast<HFONT>(::SendMessageA(button, WM_GETFONT, 0, 0));
    ::DestroyWindow(button);
    HWND tap = ::CreateWindowExA(0, "SemiStatic", text, WS_CHILD | WS_VISIBLE | WS_BORDER | SS_CENTER, r.left, r.top,
                                 r.right - r.left, r.bottom - r.top, dialog,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_TEMPO_TAP)),
                                 ::GetModuleHandleA(nullptr), nullptr);
    if (tap && font)
        ::SendMessageA(tap, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
}

// The first tap just starts the timing; each later one sets the tempo from the gap since the tap
// before. The unsigned subtraction holds when the millisecond counter wraps: a tap at 0xFFFFFFFB
// and one at 5 are 10 apart.
void onTap(HWND dialog)
{
    const unsigned long now = tapClock->NowMilliseconds();
    ::MessageBeep(static_cast<UINT>(-1));
    if (haveLastTap)
        SetDlgItemValue(dialog, IDC_TEMPO_VALUE, TapIntervalTempo(now - lastTap), Hundredths, 0);
    haveLastTap = true;
    lastTap = now;
}

INT_PTR CALLBACK tempoDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    try
    {
        // The mode is left over from the last run, so the time field is enabled to match it.
        // Clearing the tap state keeps the first tap from being timed against one in an earlier
        // dialog.
        if (message == WM_INITDIALOG)
        {
            ::EnableWindow(::GetDlgItem(dialog, IdSingleTime), tempoFields[ModeRow].value == 1);
            haveLastTap = false;
            replaceTapButton(dialog);
            hideStretchBox(dialog, tempoFields[StretchRow]);
            return TRUE;
        }
        if (message == WM_COMMAND)
        {
            switch (LOWORD(wParam))
            {
            case IDC_TEMPO_TAP: onTap(dialog); break;
            case IDC_TEMPO_CHANGE_RECENT: ::EnableWindow(::GetDlgItem(dialog, IdSingleTime), FALSE); break;
            case IDC_TEMPO_INSERT_NEW:
            {
                // The field is enabled first, since a disabled control cannot take the focus.
                // WM_NEXTDLGCTL moves the focus in the dialog manager's way, which also keeps the
                // default button right.
                HWND time = ::GetDlgItem(dialog, IdSingleTime);
                ::EnableWindow(time, TRUE);
                ::SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(time), TRUE);
                break;
            }
            default: break;
            }
        }
        // The commands handled above still go on to the common handler.
        return CommonDlgHandler(dialog, message, wParam, lParam);
    }
    catch (...)
    {
        // An exception must not travel through the system's dialog code that called this
        // procedure, so the message is reported as not handled.
        return 0;
    }
}

INT_PTR CALLBACK fillDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    try
    {
        if (message == WM_INITDIALOG)
        {
            hideStretchBox(dialog, fillFields[FillStretchRow]);
            return TRUE;
        }
        return CommonDlgHandler(dialog, message, wParam, lParam);
    }
    catch (...)
    {
        return 0;
    }
}

// The result goes straight into a Hundredths field, so 12000 stands for 120.00 beats per minute.
int tempoInForceAt(const CTempoMap& map, long tick)
{
    return map.GetAt(map.IndexForTime(tick)).GetBPM();
}

} // namespace

// The system clock is reported as null, so handing the result back later restores the earlier
// state.
ITapClock* SetTapClock(ITapClock* clock)
{
    ITapClock* previous = tapClock == &systemClock ? nullptr : tapClock;
    tapClock = clock ? clock : &systemClock;
    return previous;
}

int InsertTempoChange()
{
    CSeq* song = CurrentSeq;
    if (!song)
        return 0;
    CTempoMap* map = song->GetTempoMap();
    const long now = song->GetNow();
    // The dialog opens with the tempo and time at Now, whatever the last run left in these rows;
    // just the mode carries over.
    tempoFields[TempoRow].value = tempoInForceAt(*map, now);
    tempoFields[TempoRow].min = kLowestTempo;
    tempoFields[TempoRow].max = kHighestTempo;
    tempoFields[TempoDialogsTimeRow].value = now;
    tempoFields[StretchRow].value = GetStretchAudio();
    if (DoFieldDialog(FrameWindow, "Tempo", tempoFields, 4, tempoDialogProc) != 1)
        return 0;
    const long time = static_cast<long>(tempoFields[TempoDialogsTimeRow].value);
    const CTempo tempo(time, static_cast<int>(tempoFields[TempoRow].value));
    SetStretchAudio(static_cast<int>(tempoFields[StretchRow].value));
    const int index = map->IndexForTime(time);
    const bool atChange = map->GetAt(index).GetTime() == time;
    // Moving the song's first change away from its start would leave the
    // song without a tempo there: the first change keeps its place and
    // tempo, and the new tempo begins at the time as a change of its own.
    const bool keepsFirst = index == 0 && !atChange;
    bool done;
    // Take changes at ticks 0 and 1920. Time 1920 modifies the change there in either mode, so no
    // second one is put on its tick. Time 2000 adds a change in insert mode, but otherwise
    // modifies the one at 1920, which moves it to 2000. Time 500 adds one in either mode because
    // of keepsFirst.
    if ((tempoFields[ModeRow].value == 1 || keepsFirst) && !atChange)
        done = CAddTempo::DoAndRecord(song, tempo, nullptr);
    else
        done = CModifyTempo::DoAndRecord(song, index, tempo, nullptr);
    return done ? 1 : 0;
}

int FillTempoRamp()
{
    fillFields[BeginRow].min = fillFields[EndRow].min = kLowestTempo;
    fillFields[BeginRow].max = fillFields[EndRow].max = kHighestTempo;
    // Without an active selection the dialog starts with an empty range at tick 0, not with the
    // range of the last run.
    CTrkEvtSelection* selection = GetActiveSelection();
    fillFields[FromRow].value = selection ? selection->GetFrom() : 0;
    fillFields[ThruRow].value = selection ? selection->GetThru() : 0;
    if (DoFieldDialog(FrameWindow, "TempoFill", fillFields, 6, fillDialogProc) != 1)
        return 0;
    return WriteTempoRamp(static_cast<long>(fillFields[FromRow].value), static_cast<long>(fillFields[ThruRow].value),
                          static_cast<int>(fillFields[BeginRow].value), static_cast<int>(fillFields[EndRow].value),
                          static_cast<int>(fillFields[StepRow].value));
}

// With thru at 1919 and an end tempo of 14000, the closing change is placed at tick 1920 with
// 14000.
int WriteTempoRamp(long from, long thru, int begin, int end, int step)
{
    // The end tempo holds after the range unless a change already lies
    // just after it.
    const CTempo after(thru + 1, end);
    return RewriteTempoRange(static_cast<int>(GetHelpContext()), from, thru, RampTempos(from, thru, begin, end, step),
                             &after);
}

int OnTempoMapEdited(CTempoMap*, CTempoMap*)
{
    return 1;
}

int OnTempoMapReplaced(CTempoMap*, CTempoMap*, CSeq*)
{
    return 1;
}
