// The update-hint broadcast: every change to the current song is announced
// to the open views, the control bar and the selection, and counted as an
// unsaved change.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

const UINT WM_CONTROLBARNOW = 0x8000; // WM_APP: the control bar shows Now
const UINT WM_UPDATEHINT = 0x8001;    // WM_APP + 1: wParam the code, lParam the value

enum ViewHint
{
    HINT_MARKERS = 0,
    HINT_TEMPO = 1,
    HINT_METER = 2,
    HINT_KEY = 3,
    HINT_INSTRUMENTS = 4,
    HINT_TRACK_NAME = 5,
    HINT_TRACK_PROPS = 6,
    HINT_TRACK_PORT = 7,
    HINT_TRACK_BANK = 8,
    HINT_TRACK_PATCH = 9,
    HINT_TRACK_VOLPAN = 10,
    HINT_TRACK_KEY = 11,
    HINT_SELECTION = 12,
    HINT_NOW = 13,
    HINT_TRACK_EVENTS = 14,
    HINT_TIMEBASE = 15,
    HINT_STREAM_REMOVING = 16,
    HINT_TRACK_REMOVED = 17,
    HINT_TRACKS_INSERTED = 18,
    HINT_TRACKS_RENUMBERED = 19,
    HINT_COLORS = 21,
    HINT_SONG_CLOSED = 22,
    HINT_SONG_NEW = 23,
    HINT_REFRESH = 0xFFFF
};

// Changes since the song was last loaded or saved; nonzero means modified.
extern unsigned long ChangeCounter;

// Takes back the changes counted since ChangeCounter was changesBefore when
// the song was unchanged then (the caption loses its modified mark): for
// work that only prepares the song to be shown, such as the empty track a
// view is opened on.
void KeepSongUnchangedSince(unsigned long changesBefore);

// Broadcasts one hint, first to the application selection; the sender
// window, when given, is skipped. The value is an LPARAM because some hints
// carry a pointer (the selection-change record, the renumbering table).
void UpdateAllViews(HWND sender, unsigned code, LPARAM value);

// The Now of the last Now hint; 0x7FFFFFFF until the first, so the first
// refresh always broadcasts.
extern long LastBroadcastNow;

// The message loop's periodic request: a Now hint when Now has moved.
void UpdateAllViewsRefresh();

// Moves the song's Now and has the views and the control bar show it
// painted at once, not when the program next waits for messages: a box
// that moves Now calls it before it closes, which can take a while.
void SetNowAndShowIt(long now);
