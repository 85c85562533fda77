// Wave files placed in the song as audio clips: Insert > Wave File (the
// open dialog, the current track, Now) and the track view's drop of a
// ".WAV" file on a track at a time.
#pragma once

// Puts the wave file path (null: the one the open dialog asks for) at time
// on track: its left (or only) clip there, a split stereo file's right clip
// on track + 1, each in a stream of its own when the track already had
// events; new tracks get the audio port, pans and volume. An undo step per
// clip. false when nothing was placed.
bool InsertWaveFile(const char* path, int track, long time);

// Whether name ends in ".WAV" (any case): the files the track view takes
// by drop.
bool IsWaveFileName(const char* name);

// What the track view calls for a file dropped on track at time: a wave
// file is inserted; any other file is left alone (false).
bool DropFileOnTrack(const char* path, int track, long time);
