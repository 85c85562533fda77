// What the current and the older track records both apply to a track.
#pragma once

class CTrack;

// A non-zero split key makes a split pair of staves at that key; otherwise
// the clef stands alone.
void SetTrackStaff(CTrack* track, int splitKey, int clef);
// Once the port and channel are known: the bank-select method of the
// instrument the instrument map assigns to them, if any.
void TakeAssignedBankSelMethod(CTrack* track);
