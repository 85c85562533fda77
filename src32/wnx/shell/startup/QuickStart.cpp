/*
 * Runs the start-up dialog that offers to open or create a song or to read a help topic.
 * OpenQuickStart decides from a registry value whether to show it, and the check box in the dialog
 * writes that same value. Open and New close the dialog and post a menu command to the frame,
 * while the two help buttons show their topic and then close it. The loops over the picture
 * buttons need the ids from IDC_QS_OPEN to IDC_QS_ABOUT to be consecutive.
 */
#include "src32/wnx/shell/startup/QuickStart.h"

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/errors/GuardedDialogProc.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/shell/menuhelp/HelpTopics.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/RegKey.h"

namespace {

const char kShowValue[] = "ShowQuickStart";

// The labels a button shows in bold while it has the focus.
void setLabelFonts(HWND dialog, int button, HFONT font)
{
    // A row holds a button and up to two labels; a 0 in the last place means there is one label. A
    // button without a row changes nothing.
    static const int labels[][3] = {
        {IDC_QS_OPEN, IDC_QS_LABEL_OPEN, 0},
        {IDC_QS_NEW, IDC_QS_LABEL_NEW, 0},
        {IDC_QS_HELP, IDC_QS_LABEL_LEARN, IDC_QS_PRODUCT},
        {IDC_QS_ABOUT, IDC_QS_LABEL_MORE, IDC_QS_COMPANY},
    };
    // WM_SETFONT with a null font would switch the labels to the system font, so they are left
    // alone.
    if (!font)
        return;
    for (const auto& entry : labels)
        if (entry[0] == button)
            for (int i = 1; i < 3 && entry[i]; ++i)
            {
                ::SendDlgItemMessageA(dialog, entry[i], WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
                ::InvalidateRect(::GetDlgItem(dialog, entry[i]), nullptr, TRUE);
            }
}

void postToFrame(UINT command)
{
    // Marked as coming from an accelerator, so that a disabled command only
    // beeps.
    if (FrameWindow)
        ::PostMessageA(FrameWindow, WM_COMMAND, MAKEWPARAM(command, 1), 0);
}

INT_PTR quickStartMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message)
    {
    case WM_INITDIALOG:
    {
        ::SetDlgItemTextA(dialog, IDC_QS_PRODUCT, LoadProgramString(IDS_PRODUCT_NAME).c_str());
        for (int button = IDC_QS_OPEN; button <= IDC_QS_ABOUT; ++button)
        {
            // The button's own text names the bitmap resource to load for it.
            char name[32] = "";
            ::GetDlgItemTextA(dialog, button, name, sizeof name);
            HANDLE picture = ::LoadImageA(g_hInstance, name, IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS);
            // When no bitmap is found, the button gets no picture and keeps its text.
            if (picture)
                ::SendDlgItemMessageA(dialog, button, BM_SETIMAGE, IMAGE_BITMAP,
                                      reinterpret_cast<LPARAM>(picture));
        }
        CRegKey key("", CRegKey::Read, CRegKey::User);
        ::CheckDlgButton(dialog, IDC_SHOW_AT_STARTUP, key.GetDword(kShowValue, 1) ? BST_CHECKED : BST_UNCHECKED);
        return TRUE;
    }
    case WM_COMMAND:
    {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        // The focus codes are tested before the ids, so moving the focus onto a button does not
        // carry out its action. Windows sends them for buttons with the BS_NOTIFY style.
        if (code == BN_SETFOCUS)
            setLabelFonts(dialog, id, UiBoldFont);
        else if (code == BN_KILLFOCUS)
            setLabelFonts(dialog, id, UiFont);
        else if (id == IDC_SHOW_AT_STARTUP)
        {
            // Written at the click, so the choice holds however the dialog is closed afterwards.
            CRegKey key("", CRegKey::Write, CRegKey::User);
            key.SetDword(kShowValue, ::IsDlgButtonChecked(dialog, IDC_SHOW_AT_STARTUP) == BST_CHECKED);
        }
        else if (id == IDC_QS_OPEN || id == IDC_QS_NEW)
        {
            ::EndDialog(dialog, id);
            // The command is posted, not sent, so the frame handles it after this procedure has
            // returned and the dialog's own loop has ended.
            postToFrame(id == IDC_QS_OPEN ? CMD_FILE_OPEN : CMD_FILE_NEW);
        }
        else if (id == IDC_QS_HELP || id == IDC_QS_ABOUT)
        {
            ShowHelpTopic(id == IDC_QS_HELP ? HELP_TOPIC_LEARN : HELP_TOPIC_MORE);
            ::EndDialog(dialog, id);
        }
        else if (id == IDOK || id == IDCANCEL)
            ::EndDialog(dialog, id);
        return TRUE;
    }
    case WM_DESTROY:
        // A button does not own the picture it shows: the pictures loaded
        // on opening go with the dialog.
        for (int button = IDC_QS_OPEN; button <= IDC_QS_ABOUT; ++button)
            if (HGDIOBJ picture = reinterpret_cast<HGDIOBJ>(
                    ::SendDlgItemMessageA(dialog, button, BM_GETIMAGE, IMAGE_BITMAP, 0)))
                ::DeleteObject(picture);
        return FALSE;
    }
    return FALSE;
}

} // namespace

// A force of exactly 1 shows the dialog whatever the stored value; otherwise a stored 0 suppresses
// it, and 1 is the default given for the value. Returns 0 when suppressed, else the id of the
// button that closed the dialog or the failure value of DialogBoxParamA.
INT_PTR OpenQuickStart(int force)
{
    CRegKey key("", CRegKey::Read, CRegKey::User);
    if (force != 1 && !key.GetDword(kShowValue, 1))
        return 0;
    return ::DialogBoxParamA(g_hInstance, "QUICKSTART", MessageOwner(), GuardedDialogProc<quickStartMessage>, 0);
}
