// Small track helpers that the edit commands, the wave import and the views
// share: finding a track of the current song by number, and making sure a
// track with a stream exists before events are put into it.
#pragma once

class CSeq;
class CTrack;

// The track numbered number of song, or null.
CTrack* LookupTrack(int number, CSeq* song);

// true when the current song's track number has a stream (made now when
// it had none: *created tells, when created is given). A failure shows
// "Cannot allocate new track" when showErrors is set.
bool EnsureTrack(int number, bool showErrors, bool* created = nullptr);

// Makes the current song's track number (unmuted) and its first stream
// where missing, with playback paused; the views hear of the new track and,
// with sendHint, of its changed properties.
bool CreateTrackWithStream(int number, bool showErrors, bool sendHint);
