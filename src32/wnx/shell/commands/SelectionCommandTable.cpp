// Edit menu, selection group: each sets the selection's time range (or
// narrows it by the Select Some filter), tells every view, and echoes what
// it did as script text. Without a selection they do nothing.
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/script/ScriptEcho.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/commands/CommandRules.h"
#include "src32/wnx/shell/commands/CommandTable.h"
#include "src32/wnx/shell/commands/SelectByTimeDialog.h"
#include "src32/wnx/shell/commands/SelectionIds.h"
#include "src32/wnx/shell/ui/MessageBoxes.h"
#include "src32/wnx/shell/views/AppView.h"
#include "src32/wnx/shell/views/AppViews.h"

namespace {

CSeq* songOf(CTrkEvtSelection* selection)
{
    // A missing selection and a selection without a song both give null, so callers need one test
    // for the two cases.
    return selection ? selection->GetSeq() : nullptr;
}

// The new range, with the active view's tracks selected first when asked.
void setRange(CTrkEvtSelection* selection, long from, long thru, bool reselectTracks)
{
    // SelectActiveViewTracks comes before the notification, so the views are told once about
    // tracks and range together.
    if (reselectTracks)
        selection->SelectActiveViewTracks();
    selection->SetTickRange(from, thru);
    NotifySelectionChanged(nullptr);
}

void byTime(HWND, UINT id)
{
    // One row covers ids 171 to 173, and only the id equal to CMD_SELECT_BY_TIME_THRU puts the
    // focus on the Thru field.
    if (CTrkEvtSelection* selection = GetActiveSelection())
        SelectByTimeDialog(selection, id == CMD_SELECT_BY_TIME_THRU);
}

void fromNow(HWND, UINT)
{
    CTrkEvtSelection* selection = GetActiveSelection();
    CSeq* song = songOf(selection);
    if (!song)
        return;
    const long now = song->GetNow();
    // Thru never falls before the new From. With Now at 960, a Thru of 1920 gives 960..1920 and
    // reselects the tracks, while a Thru of 480 gives 960..960, and the equal ends leave the track
    // selection as it is.
    const long thru = selection->GetThru() > now ? selection->GetThru() : now;
    setRange(selection, now, thru, now != thru);
    RecordQslText("(= From %lu)", static_cast<unsigned long>(now));
}

void thruNow(HWND, UINT)
{
    CTrkEvtSelection* selection = GetActiveSelection();
    CSeq* song = songOf(selection);
    if (!song)
        return;
    const long now = song->GetNow();
    long thru = now;
    // In the track view a range ends before the measure Now starts, so
    // that whole measures are selected.
    if (TrackViewWindow && ActiveViewWindow == TrackViewWindow && now > 0 && selection->GetFrom() < now)
    {
        int measure = 0, beat = 0, tick = 0;
        song->GetMeterMap()->Tick2Mbt(now, &measure, &beat, &tick);
        // Beats count from 1 and ticks from 0, so this is the first tick of a measure. If a
        // measure starts at 1920 and From is 0, Thru becomes 1919.
        if (beat == 1 && tick == 0)
            thru = now - 1;
    }
    // From is pulled back when it lies after the new Thru: From 3000 with Thru 1919 gives
    // 1919..1919. As the ends are then equal, the tracks are not reselected.
    const long from = selection->GetFrom() < thru ? selection->GetFrom() : thru;
    setRange(selection, from, thru, from != thru);
    RecordQslText("(= Thru %lu)", static_cast<unsigned long>(thru));
}

void fromStart(HWND, UINT)
{
    CTrkEvtSelection* selection = GetActiveSelection();
    if (!songOf(selection))
        return;
    // Thru is kept as it was, and the tracks of the active view are selected even if the range
    // turns out empty.
    setRange(selection, 0, selection->GetThru(), true);
    RecordQslText("(= From 0)");
}

void thruEnd(HWND, UINT)
{
    CTrkEvtSelection* selection = GetActiveSelection();
    CSeq* song = songOf(selection);
    if (!song)
        return;
    const long end = song->GetEndTime();
    // A From beyond the end of the song is pulled back to it: From 5000 with an end of 4000 gives
    // 4000..4000.
    setRange(selection, selection->GetFrom() < end ? selection->GetFrom() : end, end, true);
    RecordQslText("(= Thru End)");
}

void selectAll(HWND, UINT)
{
    CTrkEvtSelection* selection = GetActiveSelection();
    if (!selection)
        return;
    // The view is optional here: the selection is still extended and announced when no view is
    // active.
    if (CAppView* view = GetActiveAppView())
        view->SelectAllTracks();
    selection->SelectAll();
    NotifySelectionChanged(nullptr);
    RecordQslText("(TrackSelect 1 -1)");
    RecordQslText("(= From 0)");
    RecordQslText("(= Thru End)");
}

void selectNone(HWND, UINT)
{
    CTrkEvtSelection* selection = GetActiveSelection();
    if (!selection)
        return;
    selection->SelectNone();
    NotifySelectionChanged(nullptr);
    // The view clears its own track marks after the selection has been emptied and announced. As
    // in selectAll, a missing view does not stop the command.
    if (CAppView* view = GetActiveAppView())
        view->SelectNoTracks();
    RecordQslText("(TrackSelect 0 -1)");
    RecordQslText("(= From 0)");
    RecordQslText("(= Thru 0)");
}

void byFilter(HWND frame, UINT)
{
    CTrkEvtSelection* selection = GetActiveSelection();
    if (!selection)
        return;
    selection->SelectByFilter();
    // The filter has already changed the selection at this point, so the box only informs. The
    // views are told after it in either case, since an emptied selection is also a change.
    if (selection->IsEmpty())
        AppMessageBox(frame, MAKEINTRESOURCEA(IDS_NONE_MET_THE_FILTER), MB_OK | MB_ICONINFORMATION, -1);
    NotifySelectionChanged(nullptr);
}

int byFilterEnabled(UINT)
{
    CTrkEvtSelection* selection = GetActiveSelection();
    // The filter narrows what is already selected, so an empty selection gives it nothing to work
    // on and the command is disabled.
    return selection && selection->CanSelectByFilter() && !selection->IsEmpty();
}

// Except for the filter, the rows are enabled even without a selection or a song; the handlers
// then return without doing anything.
const CommandEntry kSelectionCommandTableRows[] = {
    {171, 173, "Select By Time", byTime, EnabledAlways},
    {174, 174, "From = Now", fromNow, EnabledAlways},
    {175, 175, "Thru = Now", thruNow, EnabledAlways},
    {176, 176, "From = Start", fromStart, EnabledAlways},
    {177, 177, "Thru = End", thruEnd, EnabledAlways},
    {178, 178, "Select All", selectAll, EnabledAlways},
    {179, 179, "Select None", selectNone, EnabledAlways},
    {180, 180, "Select By Filter", byFilter, byFilterEnabled},
};

} // namespace

COMMAND_GROUP(SelectionCommandGroup, kSelectionCommandTableRows);
