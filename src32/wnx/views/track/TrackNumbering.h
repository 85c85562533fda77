#pragma once

// Reordering, insertion and deletion of whole tracks of the current song,
// as the track view's row drag and its Insert/Delete commands do them. Each
// is one undo step; track is the track view's current track.

bool MoveTrackTo(int from, int to);   // undoable "Drag Move"; false when nothing moved (to outside 0..254, or from == to)
void InsertTrackAt(int track);        // "Insert Track" (a beep while the transport plays; refused with a message while slot 255 holds a track)
void DeleteTrackAt(int track);        // the "Delete Track" composite, then unroutes inputs left without a track
