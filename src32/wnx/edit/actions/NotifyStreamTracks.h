// The hint that a stream's events changed, for every track of the current
// song that holds the stream or a clip linked to it.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CStream;

// HINT_TRACK_EVENTS for each such track in ascending order. The sender
// (the view that made the change) is left out only when the stream has no
// linked clip in its song: a linked change shows elsewhere in that view.
void NotifyStreamTracksChanged(HWND sender, CStream* stream);
