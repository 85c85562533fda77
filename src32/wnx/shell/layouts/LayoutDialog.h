// The "Window Layouts" dialog: the window layouts and panel files to
// choose from, loaded, added, renamed and deleted from one list, and the
// two switches of how layouts and songs open their views.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// Runs the dialog over owner and loads the entry chosen with "Load". 1 when
// an entry was loaded whole; a file that cannot be loaded is reported.
int LayoutDialog(HWND owner);
