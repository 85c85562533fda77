/*
 * Runs the meter/key dialog and applies edits to the current song's meter map. The dialog values
 * travel through the shared meterFields table: DoMeterChangeDialog loads it from the change, the
 * dialog procedure works on it, and after OK the values are copied back into the change.
 * EditMeterMap runs a caller's edit on a copy of the map and commits it as one undo action.
 * InsertMeterKeyChange chains the two and then refreshes the meter view. The table and insertMode
 * are file-wide, so a second dialog must not start while one is running.
 */
#include "src32/wnx/views/track/meterkey/MeterChangeDialog.h"

#include <cstdio>

#include "seqeng/model/maps/MeterKey.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/edit/snapshot/UndoDupeAndSwap.h"
#include "src32/wnx/edit/undo/UndoIds.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/menuhelp/HelpTopics.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/values/PitchNames.h"
#include "src32/wnx/views/track/meterkey/MeterKeyIds.h"
#include "src32/wnx/views/track/meterkey/MeterView.h"

namespace {

const UINT kMeterChangeOutOfMemory = 1;
const int kKeyNames = 15; // -7 .. +7

// One dialog runs at a time; the table is filled before each run.
DialogField meterFields[] = {
    {IDC_METER_MEASURE, Unsigned16, 1, 1, 65535},
    {IDC_METER_BEATS, Integer, 4, 1, 99},
    {IDC_METER_BEAT_VALUE, Custom, 2, 0, 0},
    {IDC_METER_KEY, Custom, 0, 0, 0},
};
// These index meterFields, so their order must match the rows of the table.
enum
{
    MeasureRow,
    BeatsRow,
    BeatValueRow,
    KeyRow
};
// Set before each run; zero makes WM_INITDIALOG lock the measure field.
int insertMode = 1;

void meterChangeFillLists(HWND dialog)
{
    HWND beatValues = ::GetDlgItem(dialog, IDC_METER_BEAT_VALUE);
    // The list position is the exponent of the beat value: positions 0 to 5 show 1, 2, 4, 8, 16
    // and 32, so a stored 2 selects "4".
    for (int shift = 0; shift <= 5; ++shift)
    {
        char text[8];
        std::snprintf(text, sizeof text, "%d", 1 << shift);
        ::SendMessageA(beatValues, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    ::SendMessageA(beatValues, CB_SETCURSEL, meterFields[BeatValueRow].value, 0);
    HWND keys = ::GetDlgItem(dialog, IDC_METER_KEY);
    // Keys -7 to 7 take list positions 0 to 14, hence the 7 added here and subtracted again on OK.
    for (int key = -7; key <= 7; ++key)
    {
        char name[64] = "";
        LoadKeySignatureName(key, name, sizeof name);
        ::SendMessageA(keys, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
    ::SendMessageA(keys, CB_SETCURSEL, meterFields[KeyRow].value + 7, 0);
}

INT_PTR CALLBACK meterDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    try
    {
        if (message == WM_INITDIALOG)
        {
            const INT_PTR result = CommonDlgHandler(dialog, message, wParam, lParam);
            meterChangeFillLists(dialog);
            if (insertMode)
                return result;
            ::EnableWindow(::GetDlgItem(dialog, IDC_METER_MEASURE), FALSE);
            ::EnableWindow(::GetDlgItem(dialog, IDC_METER_MEASURE_LABEL), FALSE);
            ::SetFocus(::GetDlgItem(dialog, IDC_METER_BEATS));
            // FALSE keeps the dialog manager from moving the focus away from the beats field.
            return FALSE;
        }
        if (message == WM_COMMAND && LOWORD(wParam) == IDOK)
        {
            const LRESULT beatValue = ::SendDlgItemMessageA(dialog, IDC_METER_BEAT_VALUE, CB_GETCURSEL, 0, 0);
            const LRESULT key = ::SendDlgItemMessageA(dialog, IDC_METER_KEY, CB_GETCURSEL, 0, 0);
            // CB_GETCURSEL gives -1 when nothing is selected; the table then keeps the value it
            // was loaded with.
            if (beatValue >= 0)
                meterFields[BeatValueRow].value = beatValue;
            if (key >= 0 && key < kKeyNames)
                meterFields[KeyRow].value = key - 7;
        }
        return CommonDlgHandler(dialog, message, wParam, lParam);
    }
    catch (...)
    {
        // An exception must not pass through the Windows code that called this procedure, so the
        // message is reported as not handled.
        return 0;
    }
}

} // namespace

int DoMeterChangeDialog(CMeterKey* change, int insert, int* meterChanged, int* keyChanged, HWND owner)
{
    if (!change)
        return 0;
    meterFields[MeasureRow].value = change->GetMeasure();
    meterFields[BeatsRow].value = change->GetTop();
    // A value without a list entry would leave the box with no selection, so the beat value falls
    // back to 2 (shown as 4) and the key to 0.
    meterFields[BeatValueRow].value = change->GetBottom() >= 0 && change->GetBottom() <= 5 ? change->GetBottom() : 2;
    meterFields[KeyRow].value = change->GetKeySig() >= -7 && change->GetKeySig() <= 7 ? change->GetKeySig() : 0;
    insertMode = insert;

    const unsigned long previousContext = SetHelpContext(HELP_METER_DIALOG);
    const INT_PTR result =
        DoFieldDialog(owner ? owner : FrameWindow, "MeterChange", meterFields, 4, meterDialogProc);
    // Restored before the result is tested, so Cancel puts the old help context back too.
    SetHelpContext(previousContext);
    if (result != 1)
        return 0;
    const int measure = static_cast<int>(meterFields[MeasureRow].value);
    const int top = static_cast<int>(meterFields[BeatsRow].value);
    const auto bottom = static_cast<CMeterKey::MeterBottom>(meterFields[BeatValueRow].value);
    const int key = static_cast<int>(meterFields[KeyRow].value);
    // Both comparisons need the input values, so they must stay ahead of the setters. A new
    // measure sets both flags, even with meter and key unchanged.
    if (meterChanged)
        *meterChanged = measure != change->GetMeasure() || top != change->GetTop() || bottom != change->GetBottom();
    if (keyChanged)
        *keyChanged = measure != change->GetMeasure() || key != change->GetKeySig();
    change->SetMeasure(measure);
    change->SetTop(top);
    change->SetBottom(bottom);
    change->SetKeySig(key);
    return 1;
}

bool EditMeterMap(const std::function<bool(CMeterMap*)>& edit, bool reportSnapshot)
{
    if (!CurrentSeq)
        return false;
    CMeterMap* shadow = nullptr;
    CUndoDupeAndSwap* action =
        CUndoDupeAndSwap::ForMeterMap(IDS_UNDO_CHANGE_METER_KEY, CurrentSeq->GetMeterMap(), &shadow);
    if (!action)
    {
        if (reportSnapshot)
            ErrorBoxId(kMeterChangeOutOfMemory);
        return false;
    }
    // The edit runs first, and if it fails nothing is committed; the action is deleted here only
    // on failure.
    if (!edit(shadow) || !action->CommitAndRecord())
    {
        delete action;
        ErrorBoxId(kMeterChangeOutOfMemory);
        return false;
    }
    return true;
}

int InsertMeterKeyChange()
{
    if (!CurrentSeq)
        return 0;
    const CMeterMap* map = CurrentSeq->GetMeterMap();
    // A local copy, so Cancel leaves the map untouched.
    CMeterKey change = map->GetAt(map->IndexForTime(CurrentSeq->GetNow()));
    if (!DoMeterChangeDialog(&change, 1))
        return 0;
    if (!EditMeterMap([&](CMeterMap* shadow) { return shadow->Add(change) != FALSE; }, false))
        return 0;
    RefillMeterView();
    return 1;
}
