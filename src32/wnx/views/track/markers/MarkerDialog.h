// The one dialog through which every view edits a marker (name, time, SMPTE
// lock), the rules by which views add and edit markers, and Insert > Marker.
#pragma once

class CMarker;
class CSeq;

// Runs the "Marker" dialog on a marker the caller owns. 1 on OK, with the
// edited name, lock flag and time written into the marker (in that order,
// so that a locked marker's time is stored in frames); 0 on Cancel, the
// marker untouched. Neither the song nor the undo history changes.
int DoMarkerDialog(CMarker* marker);

// Adds a marker at tick of the current song as one undo step. The new marker
// starts from the template (its name and lock flag) when one is given,
// else unnamed and unlocked. While the transport plays it is named by the
// marker map's pass counter and no dialog shows; otherwise the dialog runs
// and Cancel adds nothing. 1 when the marker was added.
int AddMarkerAtTime(long tick, const CMarker* templateMarker);
// The marker strips' edits on the marker pressed in the strip, each one
// undo step of the current song, 1 when done: a marker added at tick (a
// copy of marker templateIndex's name and lock when that is a marker, else
// a new one, as AddMarkerAtTime), the marker at index moved to tick, and
// the marker at index removed.
int AddMarkerLike(long tick, int templateIndex);
int MoveMarkerAt(int index, long tick);
int RemoveMarkerAt(int index);
// Edits the marker at index of the current song through the dialog; OK
// records the change as one undo step. 1 when the marker was changed.
int EditMarkerAt(int index);

// Adds a marker at the current song's Now (the marker view's Add button and
// Insert > Marker).
int AddMarkerAtNow();
// Insert > Marker (command 357, F11).
void InsertMarkerAtNow();

// Asked by the transport commands at each phase of playback (0 before a
// start, 1 after it, 2 idle poll report, 3 ended by itself, 4 stopped): the
// program needs nothing at these points, so it answers 0 and does nothing.
int TransportPhaseHook(int phase);
