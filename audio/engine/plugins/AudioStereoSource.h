// CAudioStereoSource: tracks mixed to stereo by a mixer of its own, as an
// audio source; positions are times on the tracks' time line.
#pragma once

#include "audio/engine/plugins/AudioSource.h"
#include "util/containers/TypedDict.h"

class CAudMixer;
class CAudTrack;

class VLWAUD_API CAudioStereoSource : public CAudioSource
{
public:
  // Two tracks (keys 0 and 1), or every track of tracks; bufferLength is
  // the bytes of each mixer voice buffer (chunks of bufferLength / 2 frames).
  CAudioStereoSource(CAudTrack* left, CAudTrack* right, long from, long to, int bufferLength);
  CAudioStereoSource(CDict<int, CAudTrack*>* tracks, long from, long to, int bufferLength);
  ~CAudioStereoSource() override;
  CAudioStereoSource(const CAudioStereoSource&) = delete;
  CAudioStereoSource& operator=(const CAudioStereoSource&) = delete;

  int GetWaveData(long from, long to, char* buffer) override;
  int GetNumChannels() const override { return 2; }

private:
  void MakeMixer();

  CDict<int, CAudTrack*> m_tracks;
  CAudMixer* m_pMixer;
  int m_nBufferLength;
};
