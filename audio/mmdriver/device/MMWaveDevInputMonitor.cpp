// Input monitoring: the inputs run without recording, so that the input
// meters move while nothing plays.
#include "audio/mmdriver/device/MMWaveDev.h"

#include "audio/engine/entry/AudErrors.h"

HRESULT CMMWaveDev::EnableInputMonitor(int on)
{
  if (!on) {
    if (!m_bInputMonitor)
      return S_OK;
    m_bInputMonitor = 0;
    m_bRecordArmed = 0;
    m_bRecording = 0;
    if (m_pActiveIn && m_pActiveIn->IsOpen()) {
      EnterCriticalSection(&m_tickLock);
      CloseInputs();
      LeaveCriticalSection(&m_tickLock);
    }
    m_thread.Suspend();
    m_thread.SetPriority(THREAD_PRIORITY_IDLE);
    // Monitoring does not move the song: the next run starts where the
    // last one would have.
    m_lStopPosition = m_lPosition;
    m_state = RunStopped;
    return S_OK;
  }
  // A run that plays or scrubs keeps its devices; a prepared or stopped one
  // is released first.
  if (m_state == RunPlaying || m_state == RunScrubbing)
    return AudSetHR(E_FAIL);
  if (!m_pCore || !m_pFormat)
    return AudSetHR(E_FAIL);
  HRESULT hr = ReleaseRunAndSizeBuffers();
  if (FAILED(hr))
    return hr;
  m_bRecordArmed = 1;
  m_bInputMonitor = 1;
  m_bRecording = 1;
  m_bFatalUnderrun = 0;
  m_lInputStart = m_lPosition;
  QueueInputPositions();
  hr = OpenRunDevices();
  if (FAILED(hr)) {
    CloseInputs();
    m_bInputMonitor = 0;
    m_bRecordArmed = 0;
    m_bRecording = 0;
    return AudSetHR(hr);
  }
  m_state = RunPrerolled;
  Go();
  return S_OK;
}
