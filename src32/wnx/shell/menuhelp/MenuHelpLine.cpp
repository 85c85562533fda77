/*
 * Shows a status bar text for each WM_MENUSELECT. OnMenuSelect has helpIdOf reduce menu, item and
 * flags to one number, and ShowCommandStatusText finds the text for it: a tool's, a plug-in's or
 * the string resource with that id. Zero stands for an item without help, while -1 is kept for the
 * closed menu.
 */
#include "src32/wnx/shell/tools/ToolsMenu.h"
#include "src32/wnx/shell/menuhelp/MenuHelpLine.h"

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/effects/plugins/PlugInList.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/FrameServices.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"

namespace {

// File, Edit, View, Insert, Realtime, GoTo, Track, Tools, Settings,
// Window, Help, and a last place without a line.
const UINT kPopupHelp[] = {101, 250, 300, 350, 150, 200, 370, 550, 400, 480, 450, 0};
const int kLastWindowListId = 540;

int subMenuPosition(HMENU bar, HMENU subMenu)
{
    const int count = ::GetMenuItemCount(bar);
    for (int i = 0; i < count; ++i)
        if (::GetSubMenu(bar, i) == subMenu)
            return i;
    return -1;
}

UINT helpIdOf(HWND frame, HMENU menu, UINT item, UINT flags)
{
    if (flags & (MF_SYSMENU | MF_SEPARATOR | MF_BITMAP))
        return 0;
    HMENU bar = frame ? ::GetMenu(frame) : nullptr;
    if (flags & MF_POPUP)
    {
        // item is the pop-up's position in menu.
        if (!bar || menu != bar)
            return 0;
        HMENU popup = ::GetSubMenu(menu, static_cast<int>(item));
        const int position = subMenuPosition(bar, popup);
        // The corrected position indexes kPopupHelp: 2, for example, gives string 300, the line of
        // the View pop-up.
        return position < 0 ? 0 : PopupHelpStringId(MenuBarPosition(position));
    }
    if (item >= CMD_FIRST_MDI_CHILD && item <= kLastWindowListId)
        return 0;
    // Windows puts a maximised child's system menu first in the bar, and its items carry system
    // command ids that must not be looked up as strings.
    if (ActiveMdiChildMaximised() && bar && menu == ::GetSubMenu(bar, 0))
        return 0; // the maximised view's system menu
    return item;
}

} // namespace

UINT PopupHelpStringId(int position)
{
    if (position < 0 || position >= static_cast<int>(sizeof kPopupHelp / sizeof kPopupHelp[0]))
        return 0;
    return kPopupHelp[position];
}

void ShowCommandStatusText(int id)
{
    if (id == -1)
    {
        ShowStatusLine(nullptr);
        return;
    }
    // The Tools entries and the plug-ins bring their own texts (a plug-in
    // its registered description).
    const bool toolOrPlugIn = id >= CMD_TOOLS_FIRST && id <= 699;
    const bool plugIn = id >= 600 && id <= 699;
    // The order of the tests matters: an id in the tools range that no tool claims and that is no
    // plug-in ends with an empty text and never reaches LoadProgramString.
    const std::string text = IsToolCommand(static_cast<UINT>(id)) ? GetToolStatusText(static_cast<UINT>(id))
                             : plugIn                                ? GetPlugInDescription(static_cast<UINT>(id))
                             : id == 0 || toolOrPlugIn               ? std::string()
                                                                     : LoadProgramString(static_cast<UINT>(id));
    ShowStatusLine(text.c_str());
}

void OnMenuSelect(HWND frame, HMENU menu, UINT item, UINT flags)
{
    if (flags == 0xFFFF && !menu)
    {
        ShowCommandStatusText(-1);
        return;
    }
    ShowCommandStatusText(static_cast<int>(helpIdOf(frame, menu, item, flags)));
}
