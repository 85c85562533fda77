// The "TRACK_PORT" dialog: one owner-drawn list of every output port, the
// audio outputs (negative numbers) first, each with its kind's picture.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// Shows the dialog with port 0 chosen; true on OK with the chosen port.
bool DoTrackPortDialog(int* port);
// The port a script's argument names: negative values wrap over the audio
// outputs and the others over the MIDI outputs; 0 when there are none of
// that kind.
int WrapScriptPort(long value, int audioPorts, int midiPorts);

// The owner-drawn port and source lists of the track dialogs: the height
// of an item (the dialog's font, and at least either picture with a
// margin), and a port kind's picture ("DSTAUD1" or "DSTMIDI1") drawn at
// (x, y), answering its width (0 without the picture).
void MeasurePortListItem(HWND dialog, MEASUREITEMSTRUCT* item);
int DrawPortListPicture(HDC dc, bool audio, int x, int y);
