// CAudioEventSource: one mono clip as an audio source; positions are
// offsets inside the clip.
#pragma once

#include "audio/engine/plugins/AudioSource.h"

class CAudEvent;

class VLWAUD_API CAudioEventSource : public CAudioSource
{
public:
  explicit CAudioEventSource(CAudEvent* clip);

  int GetWaveData(long from, long to, char* buffer) override;
  int GetNumChannels() const override { return 1; }

private:
  CAudEvent* m_pClip;
};
