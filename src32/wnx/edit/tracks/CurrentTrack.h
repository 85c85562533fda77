// The current track as the Track menu's commands see it: the number the
// shell's current-track hook gives (the track view's current row once that
// view exists), and the track of a number in a song.
#pragma once

class CSeq;
class CTrack;

int GetCurrentTrackNumber();
// The track in slot number of song; null for an empty slot, a number
// outside 0..255 or no song.
CTrack* LookupTrack(const CSeq* song, int number);

class CSelection;

// The tracks Kill and Wipe work on: every track the selection has selected,
// and the current track.
bool IsSelectedOrCurrentTrack(CSelection* selection, int number);
