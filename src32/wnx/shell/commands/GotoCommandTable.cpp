// GoTo menu: each moves Now; the jumps first stop playback. Search moves
// Now to the next event that passes the Search filter.
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/edit/script/ScriptEcho.h"
#include "src32/wnx/edit/search/Search.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/commands/CommandRules.h"
#include "src32/wnx/shell/commands/CommandTable.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/ui/PromptBox.h"
#include "src32/wnx/shell/values/ValueKind.h"
#include "src32/wnx/shell/views/AppViews.h"

namespace {

// Asks for the time to go to, preset to Now, in the program's time format.
void GoToTime(HWND frame, UINT)
{
    // The last column of the table is asked through IsCommandEnabled, and OnFrameCommand does that
    // only for accelerator keys, so each handler tests for a missing song itself.
    if (!CurrentSeq)
        return;
    long now = CurrentSeq->GetNow();
    // The prompt works on a copy of Now and takes times from 0 to 0x7FFFFFFF, the largest 32-bit
    // long. SetNowAndShowIt is also handed to the prompt. An answer other than 1 leaves before the
    // final move and before the script echo.
    if (DoPromptBoxIds(frame, IDS_CB_GOTO_CAPTION, IDS_CB_GOTO_LABEL, &now, ValueKind::Time, 0, 0x7FFFFFFF, 0,
                       SetNowAndShowIt) != 1)
        return;
    SetNowAndShowIt(now);
    RecordQslText("(= Now %lu)", static_cast<unsigned long>(now));
}

// Now to one end of the selection's range.
void SelectionEnd(HWND, UINT id)
{
    // Playback stops before the checks, so the command stops it even when there is no song or no
    // selection to take a time from.
    StopPlayback();
    CTrkEvtSelection* selection = GetActiveSelection();
    if (!CurrentSeq || !selection)
        return;
    // From and Thru share this handler and differ only by id: whatever is not CMD_GOTO_FROM counts
    // as Thru.
    const bool from = id == CMD_GOTO_FROM;
    CurrentSeq->SetNow(from ? selection->GetFrom() : selection->GetThru());
    UpdateAllViews(nullptr, HINT_REFRESH, 0);
    RecordQslText(from ? "(= Now From)" : "(= Now Thru)");
}

void Beginning(HWND, UINT)
{
    StopPlayback();
    if (!CurrentSeq)
        return;
    CurrentSeq->Rewind();
    RecordQslText("(= Now 0)");
}

void End(HWND, UINT)
{
    StopPlayback();
    if (!CurrentSeq)
        return;
    // The end is read from the song on each call, while the echo keeps the symbolic word End
    // rather than a tick number.
    CurrentSeq->SetNow(CurrentSeq->GetEndTime());
    RecordQslText("(= Now End)");
}

void PreviousMeasure(HWND, UINT)
{
    StopPlayback();
    if (!CurrentSeq)
        return;
    // Now is read after StopPlayback, so the search for the measure starts from where playback
    // left it. The meter map does the stepping because the length of a measure depends on the
    // meter in force.
    CurrentSeq->SetNow(CurrentSeq->GetMeterMap()->TickPrevMeas(CurrentSeq->GetNow()));
    UpdateAllViews(nullptr, HINT_REFRESH, 0);
}

void NextMeasure(HWND, UINT)
{
    StopPlayback();
    if (!CurrentSeq)
        return;
    CurrentSeq->SetNow(CurrentSeq->GetMeterMap()->TickNextMeas(CurrentSeq->GetNow()));
    UpdateAllViews(nullptr, HINT_REFRESH, 0);
}

// A row is reached only when the active view does not take the id, since OnFrameCommand asks the
// view first. Time and the two searches need a stopped song, while the other rows stay enabled and
// their handlers stop playback themselves.
const CommandEntry kGotoCommandTableRows[] = {
    {201, 201, "Time", GoToTime, EnabledWhenStopped},
    {202, 202, "From", SelectionEnd, EnabledAlways},
    {203, 203, "Thru", SelectionEnd, EnabledAlways},
    {204, 204, "Beginning", Beginning, EnabledAlways},
    {205, 205, "End", End, EnabledAlways},
    {206, 206, "Previous Measure", PreviousMeasure, EnabledAlways},
    {207, 207, "Next Measure", NextMeasure, EnabledAlways},
    {208, 208, "Search", RunGotoSearch, EnabledWhenStopped},
    {209, 209, "Search Next", RunGotoSearchNext, EnabledWhenStopped},
};

} // namespace

COMMAND_GROUP(GotoCommandGroup, kGotoCommandTableRows);
