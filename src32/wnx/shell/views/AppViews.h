// The open views as the rest of the program sees them: the active view,
// the view under the mouse, the track view, and the message every view
// window answers with its view.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CAppView;
class CTrkEvtSelection;

// The active view's window, or null.
extern HWND ActiveViewWindow;
// The view window that last had the mouse or last lost activation.
extern HWND MouseViewWindow;
// The track view's window, set by the track view.
extern HWND TrackViewWindow;
// 1 while CloseClosableViews runs.
extern int ClosingAllViews;
// Selects (1) or deselects (0) every track of the current song in the
// application selection; set by the track view while it exists, else null.
extern void (*SelectAllSongTracks)(int select);

// WM_APP + 3: a view window answers with its CAppView; other windows 0.
const UINT WM_GETAPPVIEW = 0x8003;

CAppView* GetAppView(HWND window);
CAppView* GetActiveAppView();
CAppView* GetTrackAppView();
// The active view's selection, else the track view's, else the
// application selection (null only without a song).
CTrkEvtSelection* GetActiveSelection();
// Restores the window when minimised, else activates it.
CAppView* ActivateAppView(HWND window);
// Whether the active MDI child is maximised (new views then open
// maximised too).
bool ActiveChildIsMaximised();
// Destroys every live view that allows Close All.
void CloseClosableViews();

// The tail of every view window procedure: focus follows the mouse,
// first-click handling and the tracking of the active view.
LRESULT DefViewWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// A view window's caption: name for track -1 followed by " - multiple
// tracks"; otherwise "name - Track n" (n counted from 1), and ": " and the
// track's name when the song has that track and it is named.
void SetViewTitle(HWND window, const char* name, int track);
