/*
 * Turns the plug-in list into menu items and answers help requests for them. BuildPlugInMenu fills
 * the list first, then looks up the Audio pop-up in the frame's menu bar and hands it to
 * AddPlugInMenuItems. Help goes either as a posted message to an open plug-in dialog or through
 * g_helpViewer, a replaceable function pointer shared by both help functions.
 */
#include "src32/wnx/effects/plugins/PlugInMenu.h"

#include <string>

#include "src32/wnx/effects/plugins/PlugInList.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/EffectsServices.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/PropPagesDialog.h"

namespace {

// Zero-based and valid while no MDI child is maximised; FindEditAudioMenu corrects it otherwise.
const int kEditMenuPosition = 1;
// The dialog's Help button: the open dialog answers it as its own.
const UINT kHelpButton = 32536;

BOOL SystemHelpViewer(HWND owner, const char* file, UINT command, ULONG_PTR data)
{
    return ::WinHelpA(owner, file, command, data);
}

// Never null, as SetPlugInHelpViewer swaps null for the system viewer, so callers use it without a
// test.
PlugInHelpViewer g_helpViewer = SystemHelpViewer;

// GetSubMenu gives null for a plain command, so an ordinary item with the same caption is not
// taken. The comparison includes the ampersand and the case.
bool IsAudioPopup(HMENU menu, int position)
{
    char text[64] = "";
    return ::GetSubMenu(menu, position) && ::GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text,
                                                            MF_BYPOSITION) > 0 &&
           std::string(text) == "&Audio";
}

} // namespace

void AddPlugInMenuItems(HMENU menu)
{
    const int count = GetPlugInCount();
    if (!menu || count == 0)
        return;
    HMENU popup = ::CreatePopupMenu();
    if (!popup)
        return;
    // The item at position 2 gets id 602, the id GetPlugInOfCommand maps back to its entry. Both
    // inserts after the loop use position 0, so the separator goes in first and the pop-up then
    // pushes it down. Once inserted, the pop-up is destroyed together with its parent menu.
    for (int i = 0; i < count; ++i)
        ::AppendMenuA(popup, MF_STRING, kFirstPlugInCommand + i,
                      GetPlugInOfCommand(kFirstPlugInCommand + i)->m_strName.c_str());
    ::InsertMenuA(menu, 0, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    ::InsertMenuA(menu, 0, MF_BYPOSITION | MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), "ActiveMovie");
}

HMENU FindEditAudioMenu(HMENU bar, bool childMaximised)
{
    // A maximised MDI child puts its system menu at position 0 of the bar, which moves Edit from 1
    // to 2.
    HMENU edit = bar ? ::GetSubMenu(bar, kEditMenuPosition + (childMaximised ? 1 : 0)) : nullptr;
    if (!edit)
        return nullptr;
    // The "&Audio" sub-menu is the Edit menu's last pop-up; it is found by
    // its caption so that items added above it do not move it out of reach.
    for (int i = ::GetMenuItemCount(edit) - 1; i >= 0; --i)
        if (IsAudioPopup(edit, i))
            return ::GetSubMenu(edit, i);
    return nullptr;
}

SubsystemResult BuildPlugInMenu()
{
    // Must run before the items are added, because an empty list inserts nothing.
    DiscoverPlugIns();
    HMENU audio = FindEditAudioMenu(FrameWindow ? ::GetMenu(FrameWindow) : nullptr, ActiveMdiChildMaximised());
    if (!audio)
        return SubsystemNotAvailable;
    AddPlugInMenuItems(audio);
    return SubsystemOk;
}

void ReleasePlugInSupport()
{
    TermPlugInSupport();
}

int ShowPlugInHelp(UINT id, int fromFrame)
{
    // The message is posted, so this returns before the dialog has handled it, and id plays no
    // part. With fromFrame 0 an open dialog is ignored.
    if (HWND dialog = fromFrame ? GetOpenPlugInDialog() : nullptr)
    {
        ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(kHelpButton, BN_CLICKED), 0);
        return 1;
    }
    const CPlugIn* entry = GetPlugInOfCommand(id);
    if (!entry || entry->m_strHelpFile.empty())
        return 0;
    const std::string file = entry->m_strHelpFile.find('\\') == std::string::npos
                                 ? ProgramFile(entry->m_strHelpFile.c_str())
                                 : entry->m_strHelpFile;
    // Tested before the cast below, which would turn -1 into a huge topic number.
    if (entry->m_nHelpTopic == -1)
        return g_helpViewer(FrameWindow, file.c_str(), HELP_CONTENTS, 0);
    return g_helpViewer(FrameWindow, file.c_str(), HELP_CONTEXT, static_cast<ULONG_PTR>(entry->m_nHelpTopic));
}

BOOL OpenPlugInHelpFile(HWND owner, const char* file, UINT command, ULONG_PTR data)
{
    return g_helpViewer(owner, file, command, data);
}

PlugInHelpViewer SetPlugInHelpViewer(PlugInHelpViewer viewer)
{
    // Handing back the old viewer lets a caller restore it later.
    const PlugInHelpViewer previous = g_helpViewer;
    g_helpViewer = viewer ? viewer : SystemHelpViewer;
    return previous;
}
