// The "Playlist" list of the main window: how its lines are drawn and its
// own handling of keys, drags and the entry's pop-up menu.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <shellapi.h>

HWND CreatePlaylistList(HWND main);
void OnMeasureListLine(MEASUREITEMSTRUCT* item);
void OnDrawListLine(const DRAWITEMSTRUCT* item);
// The window under the screen point that accepts dropped files (or the one
// under it when none does), as drags look for their target.
HWND DropTargetAt(POINT screen);
// Hands the selected entry to window as a dropped file at the screen point.
bool DropEntryOnWindow(HWND target, POINT screen);
// Files dropped on the main window or the list.
void OnDropFiles(HDROP drop);
// Menu help in the status bar (menu-select of the main window and the list).
void OnMenuSelect(UINT id, UINT flags, HMENU menu);
