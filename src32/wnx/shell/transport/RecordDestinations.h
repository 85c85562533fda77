// The tracks a recording pass writes to: the record track and, for each
// audio input in order, the track it is routed to when that is another
// track. Only tracks that exist in the song are listed.
#pragma once

#include <vector>

class CSeq;

std::vector<int> RecordDestinationTracks(CSeq* song, int recordTrack);
// Mutes or unmutes each of the tracks that exist.
void MuteTracks(CSeq* song, const std::vector<int>& numbers, int mute);
