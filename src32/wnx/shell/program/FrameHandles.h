// The frame's windows as the rest of the program reaches them: the main
// window, the MDI client that holds the views, and the caption the
// program's message boxes share with the frame. The frame sets the handles
// as it creates its windows; they are null before and after.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

extern const char kFrameCaption[]; // "Norvanta Zelta Brix"

extern HWND FrameWindow;
extern HWND MdiClientWindow;

// Whether the active view is maximised (its system menu then sits at the
// start of the menu bar).
bool ActiveMdiChildMaximised();
// A position in the menu bar as the pop-up's number (File 0 .. Help 10),
// one less while the active view is maximised.
int MenuBarPosition(int position);
