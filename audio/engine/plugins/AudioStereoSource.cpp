/*
 * Renders a set of tracks to interleaved 16-bit stereo through a private mixer. Both constructors
 * gather the track pointers in the source's own dictionary and build the mixer; each read then has
 * it flatten and mix the range in chunks. The tracks are not owned and must outlive the source.
 */
#include "audio/engine/plugins/AudioStereoSource.h"

#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/mixer/AudMixer.h"

CAudioStereoSource::CAudioStereoSource(CAudTrack* left, CAudTrack* right, long from, long to, int bufferLength)
    : CAudioSource(from, to, to - from), m_pMixer(nullptr), m_nBufferLength(bufferLength)
{
  m_tracks.Add(0, left);
  m_tracks.Add(1, right);
  MakeMixer();
}

CAudioStereoSource::CAudioStereoSource(CDict<int, CAudTrack*>* tracks, long from, long to, int bufferLength)
    : CAudioSource(from, to, to - from), m_pMixer(nullptr), m_nBufferLength(bufferLength)
{
  // A null dictionary leaves the source without tracks.
  for (int i = 0; tracks && i < tracks->GetCount(); ++i) {
    int key = 0;
    CAudTrack* track = nullptr;
    tracks->GetAt(i, &key, &track);
    m_tracks.Add(key, track);
  }
  MakeMixer();
}

CAudioStereoSource::~CAudioStereoSource()
{
  delete m_pMixer;
}

void CAudioStereoSource::MakeMixer()
{
  m_pMixer = new CAudMixer(2, getHardwareVoices(), 1, m_nBufferLength, getHardwarePolyphony());
}

int CAudioStereoSource::GetWaveData(long from, long to, char* buffer)
{
  if (!m_pMixer || m_pMixer->GetNumBuffers() < 1)
    return AudFailWith(E_OUTOFMEMORY);
  // A 4096-byte buffer gives chunks of 2048 frames, so a read of 5000 frames goes in steps of
  // 2048, 2048 and 904. bufferLength must be at least 2 for the loop to advance.
  const long chunk = m_nBufferLength / 2;
  for (long a = from; a < to; a += chunk) {
    const long b = to - a < chunk ? to : a + chunk;
    const CAudMixer::Range range = {a, b, 1};
    HRESULT hr = m_pMixer->Flatten(0, &m_tracks, nullptr, &range, 1);
    if (SUCCEEDED(hr))
      hr = m_pMixer->Mix(buffer, 0);
    if (FAILED(hr))
      return 0;
    buffer += (b - a) * 4;
  }
  return 1;
}
