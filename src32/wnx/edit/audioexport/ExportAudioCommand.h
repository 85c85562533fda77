// File > Utilities > Export Audio: the selected audio (or, when the
// selection holds none, every audio track of the song) mixed track by track
// into one wave file or into RealAudio. The song is not changed and nothing
// enters the undo history.
#pragma once

class CSelection;
class CSeq;

// The frame's handler: the active selection's audio in the current song.
// Nonzero on success; a cancelled dialog writes nothing and counts as done.
int ExportSelectedAudio();
// The same for a given selection (may be null) and song.
int ExportAudio(CSelection* selection, CSeq* song);
