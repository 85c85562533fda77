// What the transport and the mixer read of the song's audio tracks while
// the song plays (CAudTransport::m_pTracks), in one place.
#pragma once

#include "audio/engine/transport/AudTransport.h"

// The latest end among the tracks, 0 for null or no track.
long AudLongestTrackDuration(const CAudTrackDict* tracks);
// Whether key is a track of CAudTransport::m_pTracks; *muted tells whether
// that track is muted (false for any other key).
bool AudLookupPlayTrack(int key, bool* muted);
