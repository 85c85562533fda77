/*
 * Sets the main window's caption and keeps its buttons and menu marks in step with the playlist.
 * The helpers find controls and menu through g_srk.main and do nothing while that window, the
 * button or the menu is missing. UpdateTitle reads the modified mark and whether there are
 * entries, so it has to be called after a change to either.
 */
#include "playlist/app/window/Title.h"

#include <cstdio>

#include "playlist/app/model/Playlist.h"
#include "playlist/app/program/SrkGlobals.h"
#include "playlist/app/program/SrkIds.h"

void EnableButton(int id, bool enable)
{
    if (HWND button = g_srk.main ? ::GetDlgItem(g_srk.main, id) : nullptr)
        ::EnableWindow(button, enable);
}

void EnableAllButtons(bool enable)
{
    // Relies on the button ids being consecutive from IDB_PREVIOUS to IDB_DELETE, with Insert's
    // among them.
    for (int id = IDB_PREVIOUS; id <= IDB_DELETE; ++id)
        EnableButton(id, enable || id == IDB_INSERT);
}

void EnableCommand(UINT command, bool enable)
{
    if (HMENU menu = g_srk.main ? ::GetMenu(g_srk.main) : nullptr)
        ::EnableMenuItem(menu, command, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
}

bool IsCommandChecked(UINT command)
{
    HMENU menu = g_srk.main ? ::GetMenu(g_srk.main) : nullptr;
    return menu && (::GetMenuState(menu, command, MF_BYCOMMAND) & MF_CHECKED);
}

void CheckCommand(UINT command, bool check)
{
    if (HMENU menu = g_srk.main ? ::GetMenu(g_srk.main) : nullptr)
        ::CheckMenuItem(menu, command, MF_BYCOMMAND | (check ? MF_CHECKED : MF_UNCHECKED));
}

void UpdateTitle(HWND main, const char* fileTitle)
{
    if (!main)
        return;
    CPlaylist* playlist = g_srk.playlist;
    const bool modified = playlist && playlist->m_bModified;
    char title[MAX_PATH + 128];
    if (fileTitle && fileTitle[0])
    {
        snprintf(title, sizeof title, "%s - %s%s", fileTitle, g_srk.caption, modified ? "*" : "");
        // While an entry plays, the buttons keep the state they have.
        if (playlist && !playlist->m_bPlaying && playlist->HasEntries())
            EnableAllButtons(true);
    }
    else
    {
        snprintf(title, sizeof title, "%s%s - %s", SrkString(IDS_UNTITLED), modified ? "*" : "", g_srk.caption);
        if (playlist && !playlist->HasEntries())
            EnableAllButtons(false);
    }
    ::SetWindowTextA(main, title);
}
