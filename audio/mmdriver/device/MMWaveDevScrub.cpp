// Scrubbing: a short stretch of the song at the scrub position sounds a few
// times over while the user drags the position.
#include "audio/mmdriver/device/MMWaveDev.h"

#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/mixer/AudMixer.h"
#include "audio/engine/tracks/AudTrack.h"
#include "audio/engine/transport/AudTransport.h"

// Switching off outside RunScrubbing, or on when already scrubbing, does nothing and reports
// success. A playing run has to stop first: the call then fails without touching the outputs.
HRESULT CMMWaveDev::EnableScrubbing(int on)
{
  if (!on) {
    if (m_state != RunScrubbing)
      return S_OK;
    for (int o = 0; o < m_nOutputs; ++o) {
      m_pOutputs[o].set->scrubHold = 0;
      m_pOutputs[o].scrubLoops = 0;
    }
    const HRESULT hr = CloseOutputs();
    m_state = RunIdle;
    return hr;
  }
  if (m_state == RunScrubbing)
    return S_OK;
  if (m_state == RunPlaying)
    return AudSetHR(E_FAIL);
  HRESULT hr = ReleaseRunAndSizeBuffers();
  if (FAILED(hr))
    return hr;
  // The tracks' own levels while scrubbing, not the controllers' last ones.
  if (CAudTrackDict* tracks = CAudTransport::m_pTracks) {
    for (int i = 0; i < tracks->GetCount(); ++i) {
      int key = 0;
      CAudTrack* track = nullptr;
      tracks->GetAt(i, &key, &track);
      // The key serves as the controller channel, so tracks whose key falls outside the table are
      // left out.
      if (track && m_pControllers && key >= 0 && key < WaveControllerTable::Channels) {
        m_pControllers->channel[key].volume = static_cast<int16_t>(track->GetVolume());
        m_pControllers->channel[key].pan = static_cast<int16_t>(track->GetPan());
      }
    }
  }
  hr = PrepareVoices();
  if (FAILED(hr))
    return AudSetHR(hr);
  for (int o = 0; o < m_nOutputs; ++o) {
    CMMStream& stream = m_pOutputs[o];
    if (!stream.HasTracks())
      continue;
    ResetRing(stream);
    stream.set->scrubHold = 1;
    const MMRESULT mm = m_pCore->OutOpen(stream.set, static_cast<UINT>(OutputDevice(o)),
                                         kWaveCoreCallbackFlags);
    if (mm != MMSYSERR_NOERROR) {
      CloseOutputs();
      return AudSetHR(AUD_E_MMSYSTEM(mm));
    }
    m_pCore->OutPrepare(stream.set, 0);
    stream.scrubLoops = 0;
    stream.position = m_lPosition;
    // The outputs after this one stay unopened here; ScrubTo and PumpScrub pass over them by
    // testing IsOpen.
    if (m_bOneDeviceOnly)
      break;
  }
  m_lScrubPosition = m_lPosition;
  m_state = RunScrubbing;
  return S_OK;
}

HRESULT CMMWaveDev::ScrubTo(long position)
{
  if (m_state != RunScrubbing)
    return AudSetHR(E_FAIL);
  m_lScrubPosition = position;
  m_lPosition = position;
  HRESULT hr = PrepareVoices();
  if (FAILED(hr))
    return AudSetHR(hr);
  const long B = m_sizes.subBufferSamples * m_sizes.subBuffersPerBlock;
  // The sound may not outlast one mix block, since only B samples are flattened below. With
  // sub-buffers of 512 samples and 4 to a block, B is 2048, and a scrubSamples of 3000 is cut to
  // 2048.
  long length = m_sizes.scrubSamples;
  if (length > B)
    length = B;
  const int align = m_pFormat->nBlockAlign;
  // Every open output is flattened before the first one is mixed, so a failure here returns with
  // no wave buffer or loop count changed.
  for (int o = 0; o < m_nOutputs; ++o) {
    CMMStream& stream = m_pOutputs[o];
    if (!stream.IsOpen() || !stream.HasTracks())
      continue;
    const CAudMixer::Range range = {position, position + B, 1};
    hr = stream.mixer->Flatten(0, CAudTransport::m_pTracks, &stream.tracks, &range, 1);
    if (FAILED(hr))
      return AudSetHR(hr);
  }
  for (int o = 0; o < m_nOutputs; ++o) {
    CMMStream& stream = m_pOutputs[o];
    if (!stream.IsOpen() || !stream.HasTracks())
      continue;
    WaveBufferSet* set = stream.set;
    // This must be read before scrubLoops is set again below. An output that still has repeats to
    // go, or a buffer with the device, is not written here; PumpScrub sends the new sound once the
    // header comes back.
    const bool idle = stream.scrubLoops <= 0 && set->outstanding == 0;
    stream.refillIndex = 0;
    stream.mixIndex = 0;
    stream.offsetInBlock = 0;
    stream.subBufferCounter = 0;
    if (FAILED(stream.mixer->Mix(set->data[0], 0, 0, static_cast<int>(length))))
      continue;
    set->Header(0).dwBufferLength = static_cast<DWORD>(length * align);
    // The write below counts as the first pass: with m_lScrubLoops at 3, an idle output plays once
    // from here and PumpScrub adds the other 2.
    stream.scrubLoops = static_cast<int>(m_pConfig->m_lScrubLoops);
    if (idle) {
      const MMRESULT mm = m_pCore->OutWrite(set, 0);
      if (mm != MMSYSERR_NOERROR)
        return AudSetHR(AUD_E_MMSYSTEM(mm));
      --stream.scrubLoops;
      m_pCore->OutRestart(set);
    }
  }
  return S_OK;
}

// Header 0 is the only one used for scrubbing, so it goes out again only after the device has
// returned it. IsOpen is tested first because the later tests read through set.
void CMMWaveDev::PumpScrub()
{
  for (int o = 0; o < m_nOutputs; ++o) {
    CMMStream& stream = m_pOutputs[o];
    WaveBufferSet* set = stream.set;
    if (!stream.IsOpen() || stream.scrubLoops <= 0 || set->outstanding != 0 ||
        !(set->Header(0).dwFlags & WHDR_DONE))
      continue;
    // A refused write leaves the count alone, so the next call tries the same pass again.
    if (m_pCore->OutWrite(set, 0) == MMSYSERR_NOERROR) {
      m_pCore->OutRestart(set);
      --stream.scrubLoops;
    }
  }
}
