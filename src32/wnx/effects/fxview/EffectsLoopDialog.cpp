/*
 * Runs the two effects-loop dialogs from static field tables handed to DoFieldDialog. Values are
 * put into a table before its dialog runs and read back afterwards. The return channel is filled
 * in and read by loopDialogProc itself. The tip's check box decides whether a registry value is
 * cleared, and that value is tested before the tip is shown again.
 */
#include "src32/wnx/effects/fxview/EffectsLoopDialog.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "audio/engine/transport/AudChannels.h"
#include "src32/wnx/effects/fxview/FxViewIds.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/settings/RegKey.h"
#include "src32/wnx/shell/ui/DialogField.h"

namespace {

// The loop dialog's fields keep their last values between uses; the
// return channel is the dialog procedure's own.
DialogField g_loopFields[] = {
    {IDC_FXLOOP_RETURN, Custom, 0, 0, 0},
    {IDC_FXLOOP_PRE_FADER, Radio, 0, IDC_FXLOOP_PRE_FADER, IDC_FXLOOP_POST_FADER},
};

DialogField g_tipFields[] = {
    {IDC_FXLOOPTIP_AGAIN, Check, 1, 0, 0},
};

const char kShowTipValue[] = "ShowFxLoopTip";

INT_PTR CALLBACK loopDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
    {
        HWND combo = ::GetDlgItem(dialog, IDC_FXLOOP_RETURN);
        const int outputs = CAudChannels::GetOutputCount();
        for (int i = 0; i < outputs; ++i)
        {
            // An output without a description still gets an empty line, so that a line's index
            // stays equal to the output's number.
            const char* text = CAudChannels::GetOutputDescription(i);
            ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text ? text : ""));
        }
        ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(g_loopFields[0].value), 0);
        return 1;
    }
    case WM_COMMAND:
        // Each new selection is stored at once, and the message still goes on to CommonDlgHandler.
        if (LOWORD(wParam) == IDC_FXLOOP_RETURN && HIWORD(wParam) == CBN_SELCHANGE)
        {
            const LRESULT selected = ::SendDlgItemMessageA(dialog, IDC_FXLOOP_RETURN, CB_GETCURSEL, 0, 0);
            if (selected != CB_ERR)
                g_loopFields[0].value = selected;
        }
        break;
    default: break;
    }
    return CommonDlgHandler(dialog, message, wParam, lParam);
}

HWND messageOwner()
{
    // GetLastActivePopup gives the frame itself when it has no popup open; otherwise the tip is
    // owned by the popup last active.
    return FrameWindow ? ::GetLastActivePopup(FrameWindow) : ::GetDesktopWindow();
}

} // namespace

int RunEffectsLoopDialog(int* returnChannel, int* postFader)
{
    // Both fields are set anew on each run, so a choice left in the table by a cancelled dialog is
    // not carried over.
    g_loopFields[0].value = *returnChannel;
    g_loopFields[1].value = *postFader ? 1 : 0;
    if (DoFieldDialog(FrameWindow, "EFFECTS_LOOP", g_loopFields, 2, loopDialogProc) != 1)
        return 0;
    *returnChannel = static_cast<int>(g_loopFields[0].value);
    *postFader = static_cast<int>(g_loopFields[1].value);
    return 1;
}

void ShowEffectsLoopTip()
{
    if (!CRegKey(nullptr, CRegKey::Read, CRegKey::User).GetDword(kShowTipValue, 1))
        return;
    g_tipFields[0].value = 1;
    // Zero is stored only when the dialog returns nonzero with the box cleared.
    if (DoFieldDialog(messageOwner(), "FXLOOPTIP", g_tipFields, 1, nullptr) && !g_tipFields[0].value)
        CRegKey(nullptr, CRegKey::Write, CRegKey::User).SetDword(kShowTipValue, 0);
}
