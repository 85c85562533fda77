// Messages to every open staff view.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// Posts the message to every staff view window of the MDI client but
// except (may be null).
void PostToStaffViews(HWND except, UINT message, WPARAM wParam, LPARAM lParam);

// Tells every staff view that playback started (1) or stopped (0): each
// gets WM_USER with the code and the Now it shows, and repaints its notes'
// playback colours. The transport commands call it.
void NotifyStaffViewsTransport(int code);
