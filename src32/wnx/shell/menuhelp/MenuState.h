// The state of the frame menu's items when a pop-up opens: each item is
// enabled or greyed by the command enabling, and the view, option, loop,
// tempo-ratio and solo items get their check marks.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// The enabling answer the menus use; IsCommandEnabled unless replaced.
extern int (*MenuCommandEnabled)(UINT id);
// Whether a view of the type of this View-menu command is open; null: none.
extern int (*MenuViewIsOpen)(UINT id);

// The frame's WM_INITMENUPOPUP.
void OnInitMenuPopup(HWND frame, HMENU menu, int position, BOOL systemMenu);
// Enables or greys every item of one menu; a pop-up item is enabled when
// any item of its own menu is.
void EnableMenuCommands(HMENU menu);
