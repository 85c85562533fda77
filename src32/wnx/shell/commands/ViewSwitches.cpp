/*
 * Flips switches in the shared Settings and writes each new value to the user's registry key at
 * once. ToggleToolTips goes further and walks the top-level windows, so that tips which already
 * exist follow the switch as well.
 */
#include "src32/wnx/shell/commands/ViewSwitches.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <commctrl.h>

#include <cstring>

#include "src32/wnx/shell/settings/StartSettings.h"
#include "src32/wnx/shell/settings/RegKey.h"

void ToggleAutoActivate()
{
    Settings.winAutoActivate = !Settings.winAutoActivate;
    // A view that activates under the mouse needs no eaten first click.
    Settings.winEat1stClick = !Settings.winAutoActivate;
    CRegKey key("", CRegKey::Write, CRegKey::User);
    key.SetDword("WinAutoActivate", static_cast<unsigned long>(Settings.winAutoActivate));
    key.SetDword("WinEat1stClick", static_cast<unsigned long>(Settings.winEat1stClick));
}

void ToggleDosViewKeys()
{
    Settings.dosViewKeys = !Settings.dosViewKeys;
    CRegKey key("", CRegKey::Write, CRegKey::User);
    key.SetDword("DosViewKeys", static_cast<unsigned long>(Settings.dosViewKeys));
}

namespace {

// Tool tip controls are top-level popups, so EnumWindows finds them. The process check keeps the
// message away from other programs' tips.
BOOL CALLBACK ActivateToolTip(HWND window, LPARAM active)
{
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    char className[64] = "";
    if (process == ::GetCurrentProcessId() && ::GetClassNameA(window, className, sizeof className) &&
        std::strcmp(className, TOOLTIPS_CLASSA) == 0)
        ::SendMessageA(window, TTM_ACTIVATE, static_cast<WPARAM>(active), 0);
    // TRUE keeps the enumeration going; FALSE would end it at this window.
    return TRUE;
}

} // namespace

void ToggleToolTips()
{
    Settings.toolTips = !Settings.toolTips;
    CRegKey key("", CRegKey::Write, CRegKey::User);
    key.SetDword("ToolTips", static_cast<unsigned long>(Settings.toolTips));
    ::EnumWindows(ActivateToolTip, Settings.toolTips);
}
