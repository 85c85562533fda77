// Half-duplex operation: a card that cannot play and record at once plays
// the song up to each record range, then records it with the outputs
// closed, and plays on from the range's end with the inputs closed.
#include "audio/mmdriver/device/MMWaveDev.h"

#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/mixer/SectionLock.h"
#include "audio/mmdriver/device/DeviceWriteLock.h"

namespace {

// Holds the streaming thread off for the whole switch: no tick fills or
// writes a header while the devices change over. A switch writes what the
// inputs recorded: it takes the writers' locks before the tick lock.
class CSwitch
{
public:
  CSwitch(CRITICAL_SECTION* device, CRITICAL_SECTION* tick, volatile LONG* switching)
      : m_write(device), m_tick(tick), m_switching(switching)
  {
    InterlockedExchange(m_switching, 1);
  }
  ~CSwitch() { InterlockedExchange(m_switching, 0); }
  CSwitch(const CSwitch&) = delete;
  CSwitch& operator=(const CSwitch&) = delete;

private:
  CDeviceWriteLock m_write;
  CSectionLock m_tick;
  volatile LONG* m_switching;
};

} // namespace

void CMMWaveDev::StopInputsTakingIn()
{
  for (int i = 0; i < m_nInputs; ++i) {
    CMMStream& input = m_pInputs[i];
    input.set->adviseMark = 0;
    input.set->syncMark = 0;
    if (!input.IsOpen())
      continue;
    // What was recorded so far comes back and is written.
    WaveBufferSet* set = input.set;
    set->moreData = 0;
    m_pCore->InStop(set);
    // The buffer being recorded returns through the callback; the bound
    // only keeps a device that never returns it from holding the stop.
    const WAVEHDR& current = set->Header(input.refillIndex);
    const DWORD asked = timeGetTime();
    while (set->outstanding > 0 && !(current.dwFlags & WHDR_DONE) && timeGetTime() - asked < 500)
      Sleep(1);
  }
  TakeInInputs();
}

HRESULT CMMWaveDev::SwitchToRecording()
{
  CSwitch guard(&m_lock, &m_tickLock, &m_bSwitching);
  const long boundary = Boundary(m_nRangeIndex);
  for (int i = 0; i < m_nInputs; ++i)
    m_pInputs[i].set->positionBase = boundary;
  HRESULT hr = CloseOutputs();
  if (FAILED(hr))
    return hr;
  if (!m_bPunchArmed && !m_bLoopRecording) {
    m_lInputStart = boundary;
    QueueInputPositions();
  }
  if (m_pTimeMaster)
    CDriftMeasure::ResetError(m_pSync, m_pTimeMaster->GetSampleTime());
  m_bRecording = 1;
  m_bFatalUnderrun = 0;
  hr = OpenRunDevices();
  Go(false);
  return hr;
}

HRESULT CMMWaveDev::SwitchToPlaying(long resume)
{
  CSwitch guard(&m_lock, &m_tickLock, &m_bSwitching);
  for (int o = 0; o < m_nOutputs; ++o)
    m_pOutputs[o].set->positionBase = resume;
  StopInputsTakingIn();
  CloseInputs();
  m_bRecording = 0;
  // A range the input stopped inside is passed all the same.
  while (m_nRangeIndex + 1 < m_ranges.size() && m_ranges[m_nRangeIndex + 1] <= resume)
    m_nRangeIndex += 2;
  if (m_bStopping || !m_nOutputsWithTracks)
    return S_OK;
  // The song plays on from the range's end; with a master the slip makes
  // good the time the switch took.
  HRESULT hr = RenderFrom(resume);
  if (FAILED(hr))
    return hr;
  for (int o = 0; o < m_nOutputs; ++o)
    m_pOutputs[o].set->moreData = 1;
  hr = OpenRunDevices();
  Go(false);
  return hr;
}

HRESULT CMMWaveDev::SwitchWhenDrained()
{
  if (!HalfDuplexPlaying() || m_state != RunPlaying || m_bInputMonitor)
    return S_OK;
  CMMStream* out = m_pActiveOut;
  CMMStream* in = m_pActiveIn;
  if (out && out->IsOpen()) {
    // The output played up to the next range and has run out.
    if (m_nRangeIndex < m_ranges.size() && out->set->outstanding == 0 && !out->set->moreData)
      return SwitchToRecording();
    return S_OK;
  }
  if (in && in->IsOpen() && in->set->outstanding == 0 && !in->set->moreData) {
    // The input recorded up to the range's end: what it returned is written
    // first, which passes the range.
    TakeInInputs();
    const HRESULT hr = SwitchToPlaying(m_lLastRangeEnd);
    // In loop recording the next pass's range is in the list already: the
    // inputs wait for it.
    if (SUCCEEDED(hr) && m_bLoopRecording && m_nRangeIndex < m_ranges.size()) {
      m_lInputStart = Boundary(m_nRangeIndex);
      QueueInputPositions();
    }
    return hr;
  }
  return S_OK;
}
