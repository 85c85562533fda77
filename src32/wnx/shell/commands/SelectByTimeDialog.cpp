/*
 * Edits the time range of a selection in a modal dialog with two time fields. SelectByTimeDialog
 * loads the range into the static field table, runs the dialog and, when it ends with 1, applies
 * the values and tells the views. The dialog procedure handles only the first focus and the OK
 * button itself, and leaves the rest to CommonDlgHandler. Because g_fields and g_focus are shared
 * by all calls, only one such dialog can run at a time.
 */
#include "src32/wnx/shell/commands/SelectByTimeDialog.h"

#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/script/ScriptEcho.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/menuhelp/HelpTopics.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/ui/DialogField.h"

namespace {

enum
{
    FieldFrom,
    FieldThru,
    FieldCount
};

DialogField g_fields[FieldCount] = {
    {IdFromTime, ValueKind::Time, 0, 0, 0},
    {IdThruTime, ValueKind::Time, 0, 0, 0},
};
// Set before the dialog starts and read in WM_INITDIALOG, which has no other way here to learn
// which field the caller wants.
int g_focus = IdFromTime;
// The help topic while the dialog runs: the menu item By Time.
const unsigned long kHelpTopic = 171;

INT_PTR CALLBACK selectByTimeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        CommonDlgHandler(dialog, message, wParam, lParam);
        FocusDialogField(dialog, g_focus);
        // FALSE tells Windows that the focus is already set; with TRUE the dialog manager would
        // move it to its own default control.
        return FALSE;
    case WM_COMMAND:
        // A Thru before From is taken (the range becomes From..From), so
        // only the fields themselves are checked here.
        if (LOWORD(wParam) == IDOK)
        {
            // The fields are checked before they are read back, so a bad entry leaves g_fields
            // alone. The dialog stays open with the focus on the field at fault.
            if (DialogField* bad = CheckDialogFields(dialog, g_fields, FieldCount))
            {
                ShowValueRangeError(dialog, bad->kind, bad->min, bad->max);
                FocusDialogField(dialog, bad->id);
                return TRUE;
            }
            GetDialogFields(dialog, g_fields, FieldCount);
            ::EndDialog(dialog, 1);
            return TRUE;
        }
        break;
    default: break;
    }
    return CommonDlgHandler(dialog, message, wParam, lParam);
}

} // namespace

bool SelectByTimeDialog(CTrkEvtSelection* selection, bool focusThru)
{
    if (!selection)
        return false;
    g_fields[FieldFrom].value = selection->GetFrom();
    g_fields[FieldThru].value = selection->GetThru();
    g_focus = focusThru ? IdThruTime : IdFromTime;
    // The former help topic is kept and put back right after the dialog, before the answer is
    // looked at, so that OK and Cancel both restore it.
    const unsigned long help = SetHelpContext(kHelpTopic);
    const INT_PTR answer = DoFieldDialog(FrameWindow, "SELECT_BY_TIME", g_fields, FieldCount, selectByTimeProc);
    SetHelpContext(help);
    if (answer != 1)
        return false;
    const long from = static_cast<long>(g_fields[FieldFrom].value);
    long thru = static_cast<long>(g_fields[FieldThru].value);
    // With From 1920 and Thru 960 the range becomes 1920..1920. The echo below writes these
    // adjusted values, not the ones typed.
    if (thru < from)
        thru = from;
    // Tracks and range are both set before the one notification, so the views do not redraw for a
    // half-made change.
    selection->SelectActiveViewTracks();
    selection->SetTickRange(from, thru);
    NotifySelectionChanged(nullptr);
    RecordQslText("(= From %lu)", static_cast<unsigned long>(from));
    RecordQslText("(= Thru %lu)", static_cast<unsigned long>(thru));
    return true;
}
