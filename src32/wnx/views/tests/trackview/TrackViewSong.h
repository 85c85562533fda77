// The songs of the track view's tests.
#pragma once

class CSeq;

// Track 10 (shown as 11) plays on an audio port.
const int kAudioTrackNumber = 10;

// Sixteen named tracks 0..15 of four notes each (key 40 + track number),
// at 480 ticks per quarter note; track kAudioTrackNumber on the first
// audio port with no notes.
void FillSixteenTrackSong(CSeq* song);
