// "Recording Mode": sound on sound, overwrite, or auto punch between two
// times.
#include "src32/wnx/shell/settingsdlg/SettingsDialogs.h"

#include "src32/wnx/shell/controlbar/ControlBar.h"
#include "src32/wnx/shell/settings/IniSettings.h"
#include "src32/wnx/shell/errors/GuardedDialogProc.h"
#include "src32/wnx/shell/settingsdlg/SettingsDialogIds.h"
#include "src32/wnx/shell/transport/RecordOptions.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/ui/ShellHooks.h"

namespace {

// Row numbers of the table that RecordModeCommand builds, which must list its rows in this order.
enum
{
    ModeChoice,
    PunchIn,
    PunchOut,
    RecordModeFieldCount
};

// Values of the radio row, counted from its first button. They must follow the order of the
// buttons from IDC_RECMODE_SOUND_ON_SOUND to IDC_RECMODE_AUTO_PUNCH.
enum
{
    SoundOnSound,
    Overwrite,
    AutoPunch
};

bool autoPunchChosen(HWND dialog)
{
    return IsDlgButtonChecked(dialog, IDC_RECMODE_AUTO_PUNCH) == BST_CHECKED;
}

void recordModeEnableTimes(HWND dialog)
{
    const bool on = autoPunchChosen(dialog);
    EnableWindow(GetDlgItem(dialog, IdFromTime), on);
    EnableWindow(GetDlgItem(dialog, IdThruTime), on);
}

INT_PTR recordModeHandle(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        recordModeEnableTimes(dialog);
    // On a click the common handling checks the button first; the times are enabled after it
    // because they depend on the new choice.
    const INT_PTR result = CommonDlgHandler(dialog, message, wParam, lParam);
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) >= IDC_RECMODE_SOUND_ON_SOUND &&
        LOWORD(wParam) <= IDC_RECMODE_AUTO_PUNCH)
    {
        recordModeEnableTimes(dialog);
        // The focus moves after the enabling above, since a disabled field cannot take it.
        if (LOWORD(wParam) == IDC_RECMODE_AUTO_PUNCH)
            FocusDialogField(dialog, IdFromTime);
    }
    return result;
}

} // namespace

// The table is local, unlike those of the script dialogs, and the globals are written after the
// dialog returns 1, so cancelling changes nothing.
void RecordModeCommand()
{
    DialogField fields[RecordModeFieldCount] = {
        {IDC_RECMODE_SOUND_ON_SOUND, Radio, SoundOnSound, IDC_RECMODE_SOUND_ON_SOUND, IDC_RECMODE_AUTO_PUNCH},
        {IdFromTime, Time, 0, 0, 0},
        {IdThruTime, Time, 0, 0, 0},
    };
    // Auto punch is tested first because g_bReplaceMode can still be set beneath it: choosing auto
    // punch does not clear that flag.
    if (g_bAutoPunch)
    {
        fields[ModeChoice].value = AutoPunch;
        fields[PunchIn].value = g_tPunchFrom;
        fields[PunchOut].value = g_tPunchThru;
    }
    else
    {
        fields[ModeChoice].value = g_bReplaceMode ? Overwrite : SoundOnSound;
        // Offers the current selection as punch times. Both fields stay 0 when there is no hook or
        // it reports no selection.
        long from = 0, thru = 0;
        const ShellHooks& hooks = GetShellHooks();
        if (hooks.selectionTimes && hooks.selectionTimes(&from, &thru))
        {
            fields[PunchIn].value = from;
            fields[PunchOut].value = thru;
        }
    }
    if (DoFieldDialog(SettingsDialogOwner(), "RecordMode", fields, RecordModeFieldCount, GuardedDialogProc<recordModeHandle>) != 1)
        return;
    switch (fields[ModeChoice].value)
    {
    case SoundOnSound:
        g_bReplaceMode = 0;
        g_bAutoPunch = 0;
        PutIniInt(nullptr, "SoundOnSound", 1);
        break;
    case Overwrite:
        g_bReplaceMode = 1;
        g_bAutoPunch = 0;
        PutIniInt(nullptr, "SoundOnSound", 0);
        break;
    // Auto punch leaves g_bReplaceMode and the "SoundOnSound" entry as the last of the other two
    // modes set them. The punch times are stored in this case alone.
    default:
        g_bAutoPunch = 1;
        g_tPunchFrom = static_cast<long>(fields[PunchIn].value);
        g_tPunchThru = static_cast<long>(fields[PunchOut].value);
        break;
    }
    SetRecordModeButton();
}
