// The play position: reading it by run state, setting the start of the
// next run, and loop play.
#include "audio/mmdriver/device/MMWaveDev.h"

#include "audio/engine/entry/AudErrors.h"

// Reports where the song stands, sets where the next run begins and turns loop play on and off.
// The run state picks the source: a stored position while stopped, idle or scrubbing, otherwise
// the time master or the timed stream's positionBase, advanced by the device's count or by elapsed
// milliseconds. An open active output is preferred as the timed stream over the active input.
// SetPosition uses the same reading for relative moves and releases a stopped or prerolled run
// first, and a loop that is off has both bounds at -1.
long CMMWaveDev::CurrentPosition(bool interpolate)
{
  switch (m_state) {
  case RunStopped:
    return m_lStopPosition;
  case RunIdle:
    return m_lPosition;
  case RunScrubbing:
    return m_lScrubPosition;
  default:
    break;
  }
  if (m_pTimeMaster)
    return m_pTimeMaster->GetSampleTime();
  CMMStream* timed = TimedStream();
  if (!timed || !timed->set)
    return m_lPosition;
  long position = timed->set->positionBase;
  long played = 0;
  if (m_pConfig->m_bAltTiming) {
    if (m_state == RunPlaying && DevicePosition(*timed, &played))
      position += played;
  } else if (interpolate && m_state == RunPlaying) {
    const DWORD since = timeGetTime() - timed->set->lastTime;
    // 250 ms at 44100 Hz add 11025 samples. The product is taken in 64 bits because 32 would
    // overflow after about 48 seconds at that rate.
    position += static_cast<long>(static_cast<long long>(since) * m_pFormat->nSamplesPerSec / 1000);
  }
  return FoldIntoLoop(position, m_lLoopStart, m_lLoopEnd);
}

CMMStream* CMMWaveDev::TimedStream() const
{
  return (m_pActiveOut && m_pActiveOut->IsOpen()) ? m_pActiveOut : m_pActiveIn;
}

bool CMMWaveDev::DevicePosition(const CMMStream& stream, long* position) const
{
  if (!stream.IsOpen())
    return false;
  DWORD samples = 0;
  // The address tells the direction: a stream inside the output array is an output, everything
  // else is read as an input.
  const bool output = &stream >= m_pOutputs && &stream < m_pOutputs + m_nOutputs;
  const MMRESULT mm = output ? m_pCore->OutGetPosition(stream.set, &samples)
                             : m_pCore->InGetPosition(stream.set, &samples);
  if (mm != MMSYSERR_NOERROR)
    return false;
  *position = static_cast<long>(samples) - stream.startOffset;
  return true;
}

HRESULT STDMETHODCALLTYPE CMMWaveDev::GetPosition(long* position)
{
  if (!position)
    return AudSetHR(E_POINTER);
  *position = CurrentPosition(false);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CMMWaveDev::SetPosition(long position, int origin)
{
  if (origin != 0 && origin != 1)
    return AudSetHR(E_INVALIDARG);
  if (m_state == RunPlaying)
    return AudSetHR(E_FAIL);
  // Resolved before FinishStop, which changes the state that CurrentPosition reads by.
  if (origin == 1)
    position += CurrentPosition(false);
  if (m_state == RunStopped || m_state == RunPrerolled) {
    const HRESULT hr = FinishStop();
    if (FAILED(hr))
      return hr;
  }
  m_lPosition = position;
  for (int o = 0; o < m_nOutputs; ++o)
    m_pOutputs[o].position = position;
  return S_OK;
}

int STDMETHODCALLTYPE CMMWaveDev::IsPlaying()
{
  return m_state == RunPlaying;
}

HRESULT STDMETHODCALLTYPE CMMWaveDev::EnableLoopPlay(long from, long to)
{
  if (from < 0 || from >= to)
    return AudSetHR(E_INVALIDARG);
  m_lLoopStart = from;
  m_lLoopEnd = to;
  // Ranges waiting to be recorded record every pass of the loop.
  if (m_nRangeIndex < m_ranges.size())
    m_bLoopRecording = 1;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CMMWaveDev::DisableLoopPlay()
{
  m_lLoopStart = -1;
  m_lLoopEnd = -1;
  return S_OK;
}
