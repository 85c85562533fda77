// What the transport and the mixer read of the song's audio tracks.
#include "audio/engine/transport/TransportTracks.h"

#include "audio/engine/tracks/AudTrack.h"

long AudLongestTrackDuration(const CAudTrackDict* tracks)
{
  long duration = 0;
  if (!tracks)
    return duration;
  for (int i = 0; i < tracks->GetCount(); ++i) {
    const CAudTrack* track = tracks->GetAt(i);
    // Null entries are skipped, and starting at 0 keeps negative durations out: 300, 900 and 500
    // give 900.
    if (track && track->GetDuration() >= duration)
      duration = track->GetDuration();
  }
  return duration;
}

bool AudLookupPlayTrack(int key, bool* muted)
{
  *muted = false;
  CAudTrack* track = nullptr;
  const CAudTrackDict* tracks = CAudTransport::m_pTracks;
  if (!tracks || !tracks->Lookup(key, &track))
    return false;
  *muted = track && track->IsMute();
  // A key stored with a null track still counts as found, with *muted left false.
  return true;
}
