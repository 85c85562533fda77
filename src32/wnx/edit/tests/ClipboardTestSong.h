// The song of the clipboard command tests, at 480 ticks per quarter note in
// 4/4: track 1 "Lead" has one clip of 16 notes every 480 ticks from 0,
// track 2 "Bass" one clip of notes at 0, 960, 1920 and 2880; a tempo change
// at 3840, a change to 3/4 at measure 3, markers "Start" at 0 and "Intro"
// at 960.
#pragma once

#include "seqeng/model/events/Event.h"

class CSeq;
class CStream;

// A note of velocity 100 and 120 ticks.
CEvent ClipboardTestNote(long time, int key);

void FillClipboardTestSong(CSeq* song);
// The first clip of a track, or null.
CStream* ClipOfTrack(CSeq* song, int track);
// A track whose one clip holds one silent audio event of samples at time 0.
bool AddAudioTrack(CSeq* song, int track, long samples);
