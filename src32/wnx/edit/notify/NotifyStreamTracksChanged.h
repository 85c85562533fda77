// The hint that the events of a stream changed, sent for every track of the
// current song that holds a clip sharing the stream's events.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CStream;

// HINT_TRACK_EVENTS for each such track, in ascending number. The sender's
// view is left out only when the stream is linked with no other clip of its
// song; a change to linked clips reaches every view, the sender's included.
void NotifyStreamTracksChanged(HWND sender, CStream* stream);
