/*
 * Turns a typed character or key into a click on one of a window's child controls.
 * DispatchMnemonic finds the control through the '&' in its text, DispatchMnemonicByTable through
 * a table that a zero key ends. Both hand an enabled control to click, which posts WM_COMMAND
 * instead of sending it, so the window handles the command after the key message is done.
 */
#include "src32/wnx/shell/wndbase/Mnemonics.h"

#include <cctype>
#include <cstring>

namespace {

const LONG kAutoCheckBox = BS_AUTOCHECKBOX;

bool isButtonClass(HWND control)
{
    char name[32] = "";
    ::GetClassNameA(control, name, sizeof name);
    return lstrcmpiA(name, "BUTTON") == 0 || lstrcmpiA(name, "ChkBit") == 0;
}

bool marks(HWND control, char lower, char upper)
{
    char text[256] = "";
    ::GetWindowTextA(control, text, sizeof text);
    for (const char* amp = std::strchr(text, '&'); amp; amp = std::strchr(amp + 1, '&'))
        if (amp[1] == lower || amp[1] == upper)
            return true;
    return false;
}

void click(HWND window, HWND control)
{
    // The low four style bits hold the button type. The posted command does not toggle an
    // automatic check box as a mouse click would, so its state is changed here first and the
    // command's handler reads the new one.
    if ((::GetWindowLongA(control, GWL_STYLE) & 0x0F) == kAutoCheckBox)
    {
        const LRESULT state = ::SendMessageA(control, BM_GETCHECK, 0, 0);
        ::SendMessageA(control, BM_SETCHECK, state == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
    }
    const int id = ::GetDlgCtrlID(control);
    ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, 0), reinterpret_cast<LPARAM>(control));
}

} // namespace

bool DispatchMnemonic(HWND window, int character)
{
    if (::GetKeyState(VK_CONTROL) < 0)
        return false;
    // The cast to unsigned char keeps characters above 127 from reaching tolower and toupper as
    // negative values, which they do not accept.
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    {
        if (!isButtonClass(child) || !marks(child, lower, upper))
            continue;
        if (!::IsWindowEnabled(child))
            ::MessageBeep(0);
        else
            click(window, child);
        return true;
    }
    return false;
}

bool DispatchMnemonicByTable(HWND window, int key, const MnemonicKey* table)
{
    for (; table && table->key; ++table)
    {
        if (table->key != key)
            continue;
        HWND control = ::GetDlgItem(window, table->controlId);
        if (control && ::IsWindowEnabled(window) && ::IsWindowEnabled(control))
            click(window, control);
        return true;
    }
    return false;
}
