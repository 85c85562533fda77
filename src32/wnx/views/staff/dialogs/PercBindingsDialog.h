// The percussion bindings dialog ("PercBindings", a property page): which
// line or space, note head, articulation and circle each MIDI key of a
// percussion track is drawn with. Keys without a binding use the default
// binding. A key played on the MIDI input selects its line. OK keeps the
// changes, Cancel restores the bindings as they were.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// Runs the dialog over the track's percussion layout (nothing for a track
// without one). Presets of bindings are not offered here: the page gets no
// preset owner until the preset store is in place.
void DoPercBindingsDialog(HWND parent, int trackNumber);

// The display notes the dialog offers: the natural notes from 53 (F) to 91
// (G), in order.
int PercDisplayNoteCount();
int PercDisplayNoteAt(int index);
