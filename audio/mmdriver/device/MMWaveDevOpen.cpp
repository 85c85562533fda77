// Opening the wave device: its thread, the core's records, the pairing of
// the devices and the check that the configured pair can play.
#include "audio/mmdriver/device/MMWaveDev.h"

#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/transport/AudTransport.h"
#include "audio/mmdriver/effects/FxChain.h"
#include "audio/mmdriver/effects/FxGraph.h"
#include "audio/mmdriver/effects/FxPlugInList.h"
#include "audio/mmdriver/effects/FxProcessing.h"
#include "audio/mmdriver/entry/MMModule.h"
#include "audio/mmdriver/profiler/DeviceProfiler.h"

HRESULT STDMETHODCALLTYPE CMMWaveDev::Open()
{
  if (!m_pCore)
    return AudSetHR(E_FAIL);
  m_bOneDeviceOnly = AudGetMaxTracks() != kUnlimitedTracks;

  LARGE_INTEGER frequency;
  m_llPerfFrequency = QueryPerformanceFrequency(&frequency) ? frequency.QuadPart : 0;

  if (!m_thread.IsAlive()) {
    if (!m_thread.Create())
      return AudSetHR(E_OUTOFMEMORY);
    m_thread.SetPriority(THREAD_PRIORITY_IDLE);
  }

  m_pFormat = m_pCore->GetFormat();
  m_pSync = m_pCore->GetSyncBlock();
  m_pControllers = m_pCore->GetControllers();
  if (!m_pFormat || !m_pSync || !m_pControllers)
    return AudSetHR(E_OUTOFMEMORY);
  m_pControllers->linkSendPan = static_cast<int16_t>(m_pConfig->m_bLinkSendPan);
  // A plug-in that cannot be listed costs only its own entry, not the
  // device.
  const HRESULT listed = CFxPlugInList::Instance().Build();
  if (FAILED(listed))
    AudSetHR(listed);

  const IWaveDeviceList& devices = m_pConfig->Devices();
  m_pairing = PairWaveDevices(devices, m_bOneDeviceOnly);
  if (devices.OutputCount() == 0 || devices.InputCount() == 0)
    return AudSetHR(AUD_E_NODEVICE);
  if (m_pConfig->m_nDriverID == -1)
    return AudSetHR(AUD_E_NODEVICE);

  if (!m_pConfig->m_bProfiled) {
    // The pair is not checked after the profiling: the first run's
    // preparation fixes the rate and sizes the buffers as every run does.
    ProfileFirstTime();
    return S_OK;
  }
  const HRESULT matched = MatchEffectLoopChannels(m_pConfig->m_nFs >= 4 ? 1 : 2, true);
  if (FAILED(matched))
    return matched;
  return ProbeFullDuplex(0);
}

HRESULT CMMWaveDev::MatchEffectLoopChannels(int channels, bool inputToo)
{
  IFxLoop** loops = CAudTransport::m_apIFxLoop;
  if (!loops)
    return S_OK;
  for (int k = 0; k < kFxMaxLoops; ++k) {
    // Only loops made by this library's factory have a chain to set.
    CFxChain* chain = loops[k] ? CFxGraph::LookupChain(loops[k]) : nullptr;
    if (!chain)
      continue;
    const int in = inputToo ? channels : chain->GetInputChannels();
    if (chain->GetOutputChannels() == channels && chain->GetInputChannels() == in)
      continue;
    const HRESULT hr = chain->SetChannels(in, channels);
    if (FAILED(hr))
      return AudSetHR(hr);
  }
  return S_OK;
}

void CMMWaveDev::ProfileFirstTime()
{
  {
    CMMProfiler profiler(m_pCore, m_pConfig, MMGetInstance(), m_pProfilerClock);
    profiler.Run(TRUE, nullptr);
  }
  // Whatever the run gave (the user may have said No or cancelled), the
  // question is asked once: the settings come back from the file with the
  // profiles written, and Profiled is stored.
  m_pConfig->UpdateData(0);
  m_pConfig->m_bProfiled = 1;
  m_pConfig->UpdateData(1);
}

HRESULT CMMWaveDev::ProbeFullDuplex(int assumeFullDuplex)
{
  const IWaveDeviceList& devices = m_pConfig->Devices();
  const int output = m_pConfig->m_nDriverID;
  const int input = m_pConfig->m_nWaveInID;

  WAVEOUTCAPSA outCaps = {};
  MMRESULT mm = devices.OutputCaps(static_cast<UINT>(output), &outCaps);
  if (mm != MMSYSERR_NOERROR)
    return AudSetHR(AUD_E_MMSYSTEM(mm));
  if (outCaps.dwSupport & WAVECAPS_SYNC) {
    // A device that plays only synchronously cannot stream.
    m_pConfig->m_nDriverID = -1;
    m_pConfig->UpdateData(1);
    return AudSetHR(AUD_E_NODEVICE);
  }
  if (input != -1) {
    WAVEINCAPSA inCaps = {};
    mm = devices.InputCaps(static_cast<UINT>(input), &inCaps);
    if (mm != MMSYSERR_NOERROR)
      return AudSetHR(AUD_E_MMSYSTEM(mm));
  }

  if (!m_bRateFixed) {
    HRESULT hr = SetSampleRate(-1);
    if (hr == AUD_E_BADFORMAT)
      return AudSetHR(AUD_E_NODEVICE);
    if (FAILED(hr))
      return hr;
  }

  WaveBufferSet probeOut = {};
  mm = m_pCore->OutOpen(&probeOut, static_cast<UINT>(output), 0);
  if (mm == MMSYSERR_ALLOCATED || mm == WAVERR_BADFORMAT)
    return AudSetHR(AUD_E_NODEVICE);
  if (mm != MMSYSERR_NOERROR)
    return AudSetHR(AUD_E_MMSYSTEM(mm));

  m_bHalfDuplexOp = assumeFullDuplex ? 0 : m_pConfig->m_bHalfDuplex;
  const int fs = CurrentFormatIndex();
  const bool profiledFullDuplex =
      m_pConfig->m_outputProfile[fs].fullDuplex && m_pConfig->m_inputProfile[fs].fullDuplex;
  if (!m_bHalfDuplexOp && !profiledFullDuplex && input != -1) {
    WaveBufferSet probeIn = {};
    if (m_pCore->InOpen(&probeIn, static_cast<UINT>(input), 0) != MMSYSERR_NOERROR)
      m_bHalfDuplexOp = 1;
    else
      m_pCore->InClose(&probeIn);
  }
  m_pCore->OutClose(&probeOut);
  return S_OK;
}

HRESULT CMMWaveDev::ReapplySettings()
{
  const int wasFixed = m_bRateFixed;
  m_bRateFixed = 0;
  HRESULT hr = SetSampleRate(RateOfFs());
  if (FAILED(hr))
    return hr;
  m_bRateFixed = wasFixed;
  m_bHalfDuplexOp = m_pConfig->m_bHalfDuplex;
  return MatchEffectLoopChannels(IsMono() ? 1 : 2, false);
}
