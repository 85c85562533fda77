/*
 * Brings a pop-up's items up to date each time it is about to open. OnInitMenuPopup treats a
 * system menu on its own; for a pop-up of the frame's bar it sets the check marks or the Undo and
 * Redo texts, and then EnableMenuCommands enables or greys the items. Nothing is remembered
 * between openings: the state is asked afresh from the song, the settings and two replaceable
 * function pointers.
 */
#include "src32/wnx/shell/views/ViewRegistry.h"
#include "src32/wnx/shell/menuhelp/MenuState.h"

#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/midiactivity/MidiActivityMonitor.h"
#include "src32/wnx/shell/commands/FrameCommands.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/FrameServices.h"
#include "src32/wnx/shell/loop/MessageLoop.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/StartSettings.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/edit/undo/UndoHistory.h"

int (*MenuCommandEnabled)(UINT id) = IsCommandEnabled;
int (*MenuViewIsOpen)(UINT id) = [](UINT id) { return IsAppViewOpen(static_cast<int>(id)); };

namespace {

// Compared with the result of MenuBarPosition, not with the raw position Windows sends.
enum PopupPosition
{
    EditPopup = 1,
    ViewPopup = 2,
    RealtimePopup = 4,
    TrackPopup = 6
};
const UINT kViewItems[] = {306, 307, 308, 322};
const int kViewOptionsPosition = 1;
const UINT kLoopItem = 157;

struct MenuItem
{
    UINT id = 0;
    HMENU subMenu = nullptr;
    bool separator = false;
};

bool readItem(HMENU menu, int position, MenuItem* item)
{
    // Items are read by position because separators and pop-ups have no command id to find them
    // by.
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE;
    if (!::GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &info))
        return false;
    item->id = info.wID;
    item->subMenu = info.hSubMenu;
    item->separator = (info.fType & MFT_SEPARATOR) != 0;
    return true;
}

bool menuStateCommandEnabled(UINT id)
{
    // Without an enabling function every command counts as disabled.
    return MenuCommandEnabled && MenuCommandEnabled(id) != 0;
}

bool anyItemEnabled(HMENU menu)
{
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i)
    {
        MenuItem item;
        // Only the menu's direct command items count; pop-ups nested in it are not looked into.
        if (readItem(menu, i, &item) && !item.subMenu && !item.separator && item.id && menuStateCommandEnabled(item.id))
            return true;
    }
    return false;
}

void menuStateCheck(HMENU menu, UINT id, bool on)
{
    ::CheckMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

void markViewPopup(HMENU menu)
{
    for (UINT id : kViewItems)
        menuStateCheck(menu, id, MenuViewIsOpen && MenuViewIsOpen(id));
    menuStateCheck(menu, CMD_MIDI_ACTIVITY, IsMidiActivityOn());
    // The option items sit in a pop-up inside the View menu, which is found by its place, so
    // kViewOptionsPosition must follow the order of the menu.
    if (HMENU options = ::GetSubMenu(menu, kViewOptionsPosition))
    {
        menuStateCheck(options, 315, Settings.winAutoActivate != 0);
        menuStateCheck(options, 316, DosViewKeys != 0);
        menuStateCheck(options, 417, Settings.toolTips != 0);
    }
}

void setItemText(HMENU menu, UINT id, const std::string& text)
{
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    // SetMenuItemInfoA only reads this text, so the cast does not expose the string to a change.
    info.dwTypeData = const_cast<char*>(text.c_str());
    ::SetMenuItemInfoA(menu, id, FALSE, &info);
}

// The resource texts of Undo and Redo are only their first values: the
// items name the action each would take.
void markEditPopup(HMENU menu)
{
    std::string text;
    GetUndoMenuText(text);
    setItemText(menu, CMD_UNDO, text);
    GetRedoMenuText(text);
    setItemText(menu, CMD_REDO, text);
}

void markRealtimePopup(HMENU menu)
{
    // With no song the check marks stay as they were.
    if (!CurrentSeq)
        return;
    const CSeqShuttleProps* shuttle = CurrentSeq->GetShuttleProps();
    // One item stands for three shuttle options and is checked as soon as one of them is on.
    menuStateCheck(menu, kLoopItem, shuttle->m_bStopAtOn || shuttle->m_bRewindToOn || shuttle->m_bRestartOn);
    const int ratio = CurrentSeq->GetTempoMap() ? CurrentSeq->GetTempoMap()->GetWhichTempoRatioInEffect() : -1;
    // All three items are set each time, so that the check of the former ratio goes when another
    // takes effect.
    menuStateCheck(menu, CMD_TEMPO_RATIO_1, ratio == CTempoMap::TempoRatio1);
    menuStateCheck(menu, CMD_TEMPO_RATIO_2, ratio == CTempoMap::TempoRatio2);
    menuStateCheck(menu, CMD_TEMPO_RATIO_3, ratio == CTempoMap::TempoRatio3);
}

} // namespace

void EnableMenuCommands(HMENU menu)
{
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i)
    {
        MenuItem item;
        if (!readItem(menu, i, &item))
            continue;
        bool enabled;
        // Asked before the id: a pop-up item runs no command itself, so its state comes from the
        // items in its own menu.
        if (item.subMenu)
            enabled = anyItemEnabled(item.subMenu);
        else if (item.separator || !item.id)
            continue;
        else
            enabled = menuStateCommandEnabled(item.id);
        ::EnableMenuItem(menu, static_cast<UINT>(i), MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
    }
}

void OnInitMenuPopup(HWND frame, HMENU menu, int position, BOOL systemMenu)
{
    if (systemMenu)
    {
        // Close is greyed during playback and in full-frame mode. The return below keeps the
        // system menu's items away from MenuCommandEnabled, which is asked about the program's own
        // commands.
        const bool closing = !g_bPlaying && !FullFrameModeActive();
        ::EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | (closing ? MF_ENABLED : MF_GRAYED));
        return;
    }
    // Only the frame's own pop-ups are numbered by their place in its bar.
    const bool ofTheBar = frame && ::GetMenu(frame) && ::GetSubMenu(::GetMenu(frame), position) == menu;
    // The options pop-up, for example, opens with position 1, its place in the View menu, which is
    // also the value of EditPopup; comparing the handles keeps it from being treated as Edit.
    if (ofTheBar)
    {
        switch (MenuBarPosition(position))
        {
        case EditPopup: markEditPopup(menu); break;
        case ViewPopup: markViewPopup(menu); break;
        case RealtimePopup: markRealtimePopup(menu); break;
        // Solo is checked when Unsolo is enabled, so no track is examined here.
        case TrackPopup: menuStateCheck(menu, CMD_SOLO, menuStateCommandEnabled(CMD_UNSOLO)); break;
        default: break;
        }
    }
    EnableMenuCommands(menu);
}
