/*
 * Serves one clip's samples by passing each read straight to the clip, whose pointer it keeps
 * without deleting.
 */
#include "audio/engine/plugins/AudioEventSource.h"

#include <cstdint>

#include "audio/engine/clips/AudEvent.h"

CAudioEventSource::CAudioEventSource(CAudEvent* clip) : CAudioSource(0, 0, clip->GetDuration()), m_pClip(clip) {}

int CAudioEventSource::GetWaveData(long from, long to, char* buffer)
{
  return m_pClip->GetWaveData(from, to, reinterpret_cast<int16_t*>(buffer));
}
