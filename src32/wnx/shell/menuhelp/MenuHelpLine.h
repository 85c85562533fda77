// One help line in the status bar for the menu item the user highlights.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// The frame's WM_MENUSELECT; flags 0xFFFF with no menu: the menu closed.
void OnMenuSelect(HWND frame, HMENU menu, UINT item, UINT flags);
// The help line of a command id: 0 an empty line, -1 the normal status bar.
void ShowCommandStatusText(int id);
// The string id of the help line of the bar's pop-up at this position
// (0 to 11, corrected for a maximised view); 0 outside.
UINT PopupHelpStringId(int position);
