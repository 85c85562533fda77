// The wave device's object and its device queries.
#include "audio/mmdriver/device/MMWaveDev.h"

#include <cstring>

#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/tracks/AudTrack.h"
#include "audio/mmdriver/effects/FxPlugInList.h"
#include "audio/mmdriver/entry/MMModule.h"

// Builds and tears down the wave device and answers queries about its channels, buses and
// extensions. Identity and lifetime belong to the outer object, to which the IUnknown calls go,
// while the extension interfaces are members that hold a pointer back to this device. Channel
// numbers are turned into device numbers through the one-device setting and the mono or stereo
// format. Without a core, the cached format, sync and controller pointers stay null.
CMMWaveDev::CMMWaveDev(IUnknown* outer, IWaveCore* core, CMMConfig* config)
    : m_pOuter(outer), m_pCore(core), m_pConfig(config), m_pProfilerClock(nullptr), m_llPerfFrequency(0),
      m_pFormat(nullptr), m_pSync(nullptr), m_pControllers(nullptr), m_pairing(),
      m_bOneDeviceOnly(true), m_bRateFixed(0), m_lLastRate(0), m_bHalfDuplexOp(1),
      m_lPosition(0), m_state(RunIdle), m_lStopPosition(0), m_lLoopStart(-1), m_lLoopEnd(-1),
      m_lDeferredStart(-1), m_lInputStart(0), m_lScrubPosition(0), m_lLastDevicePosition(0), m_bStartToReport(false), m_lStartPosition(0), m_pActiveOut(nullptr), m_pActiveIn(nullptr),
      m_nOpenedOutputs(0), m_nOutputsWithTracks(0), m_bFatalUnderrun(0), m_bSwitching(0),
      m_bStopping(0), m_bDiskFull(0), m_bRunWrites(0), m_bMixdownAll(0), m_bCapturing(0), m_takes(), m_ranges(), m_nRangeIndex(0), m_lLastRangeEnd(-1),
      m_bRecordArmed(0), m_bRecording(0), m_bInputMonitor(0), m_bPunchArmed(0), m_bLoopRecording(0), m_lPunchIn(-1), m_lPunchOut(-1), m_hrHalfway(S_OK), m_nVoices(0), m_nVoiceSize(0),
      m_pSlip(nullptr), m_drift(), m_pTimeAdvise(nullptr), m_ulTimeAdvise16(0), m_pTimeMaster(nullptr),
      m_ulTimeMaster16(0), m_sizes(), m_pOutputs(nullptr), m_nOutputs(0), m_pInputs(nullptr),
      m_nInputs(0), m_ppVoices(nullptr), m_pScratch(nullptr), m_apWork(), m_lWorkBytes(0),
      m_pVoiceMemory(nullptr), m_midiController(this), m_scrub(this), m_vuMeter(this), m_mixdown(this),
      m_fxFactory(this)
{
  InitializeCriticalSection(&m_lock);
  InitializeCriticalSection(&m_tickLock);
  m_thread.SetClient(this);
  m_thread.SetInterval(CAudThread::DefaultInterval);
  if (m_pCore) {
    m_pFormat = m_pCore->GetFormat();
    m_pSync = m_pCore->GetSyncBlock();
    m_pControllers = m_pCore->GetControllers();
  }
}

CMMWaveDev::~CMMWaveDev()
{
  // The state is read afresh before each step, because ending scrubbing or playing may leave a
  // stopped run that FinishStop still has to release.
  if (m_state == RunScrubbing)
    EnableScrubbing(0);
  if (m_state == RunPlaying)
    Stop();
  if (m_state != RunIdle)
    FinishStop();
  // The streaming thread has to be gone before the streams, buffers and locks that its tick uses
  // are taken down.
  m_thread.Destroy();
  CFxPlugInList::Instance().Clear();
  DeleteMixdownFiles();
  // A take track exists only while its channel is armed, so the slots still holding one belong to
  // channels that were never disarmed.
  for (TakeSlot& slot : m_takes) {
    if (slot.track) {
      slot.track->DestroyAndRemoveAll();
      delete slot.track;
    }
  }
  // Devices a run left open are closed before their buffers go.
  for (int i = 0; i < m_nOutputs; ++i)
    if (m_pOutputs[i].set && m_pOutputs[i].set->device)
      m_pCore->OutClose(m_pOutputs[i].set);
  for (int i = 0; i < m_nInputs; ++i)
    if (m_pInputs[i].set && m_pInputs[i].set->device)
      m_pCore->InClose(m_pInputs[i].set);
  ReleaseBuffers();
  // The locks go last, since Stop, FinishStop and the streaming thread take them during the steps
  // above.
  DeleteCriticalSection(&m_tickLock);
  DeleteCriticalSection(&m_lock);
}

HRESULT STDMETHODCALLTYPE CMMWaveDev::QueryInterface(REFIID iid, void** out)
{
  return m_pOuter->QueryInterface(iid, out);
}

ULONG STDMETHODCALLTYPE CMMWaveDev::AddRef()
{
  return m_pOuter->AddRef();
}

ULONG STDMETHODCALLTYPE CMMWaveDev::Release()
{
  return m_pOuter->Release();
}

GUID STDMETHODCALLTYPE CMMWaveDev::GetDeviceCLSID()
{
  return CLSID_WaveWindowsMM;
}

// The interfaces handed out point into this object and no reference is added here, so they are
// valid only as long as the device lives. Clearing *out first lets the final test recognise an
// unknown id.
HRESULT STDMETHODCALLTYPE CMMWaveDev::QueryExtension(REFIID iid, void** out)
{
  if (!out)
    return AudSetHR(E_POINTER);
  *out = nullptr;
  if (IsEqualIID(iid, IID_IMidiController))
    *out = static_cast<IMidiController*>(&m_midiController);
  else if (IsEqualIID(iid, IID_IScrub))
    *out = static_cast<IScrub*>(&m_scrub);
  else if (IsEqualIID(iid, IID_IVUMeter))
    *out = static_cast<IVUMeter*>(&m_vuMeter);
  else if (IsEqualIID(iid, IID_IMixdown))
    *out = static_cast<IMixdown*>(&m_mixdown);
  else if (IsEqualIID(iid, IID_IFxFactory_Aud))
    *out = static_cast<IFxFactory*>(&m_fxFactory);
  // ISmpte never.
  if (!*out)
    return AudSetHR(E_NOINTERFACE);
  return S_OK;
}

int STDMETHODCALLTYPE CMMWaveDev::GetOutputCount()
{
  return m_pairing.outputs;
}

// Stereo counts the left and right side of each input as separate channels, so two paired inputs
// give 4 in stereo and 2 in mono.
int STDMETHODCALLTYPE CMMWaveDev::GetInputCount()
{
  return m_pairing.inputs * (IsMono() ? 1 : 2);
}

HRESULT STDMETHODCALLTYPE CMMWaveDev::GetOutputDescription(int output, char* buffer, int size)
{
  if (!buffer || size <= 0)
    return AudSetHR(E_INVALIDARG);
  // In one-device mode the output number is ignored and the configured device is described.
  const int device = m_bOneDeviceOnly ? m_pConfig->m_nDriverID : output;
  WAVEOUTCAPSA caps = {};
  MMRESULT mm = m_pConfig->Devices().OutputCaps(static_cast<UINT>(device), &caps);
  if (mm != MMSYSERR_NOERROR)
    return AudSetHR(AUD_E_MMSYSTEM(mm));
  lstrcpynA(buffer, caps.szPname, size);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CMMWaveDev::GetInputDescription(int input, char* buffer, int size)
{
  if (!buffer || size <= 0)
    return AudSetHR(E_INVALIDARG);
  const bool mono = IsMono() != 0;
  // Even channels are left and odd ones right, the same numbering that GetInputBus uses.
  const UINT id = mono ? IDS_MM_MONO : ((input & 1) ? IDS_MM_RIGHT : IDS_MM_LEFT);
  char side[32];
  if (LoadStringA(MMGetInstance(), id, side, sizeof side) <= 0)
    return AudSetHR(E_FAIL);
  // Two stereo channels share a device: input 5 is the right side of device 2. In one-device mode
  // the configured input is used whatever the number.
  const int device = m_bOneDeviceOnly ? m_pConfig->m_nWaveInID : (mono ? input : input / 2);
  WAVEINCAPSA caps = {};
  MMRESULT mm = m_pConfig->Devices().InputCaps(static_cast<UINT>(device), &caps);
  if (mm != MMSYSERR_NOERROR)
    return AudSetHR(AUD_E_MMSYSTEM(mm));
  // At most 31 characters of side, 31 of the device name and the terminator make 63 of the 64
  // bytes, so the join fits; the caller's buffer may still cut the text short.
  char text[sizeof side + MAXPNAMELEN];
  lstrcpynA(text, side, sizeof text);
  lstrcatA(text, caps.szPname);
  lstrcpynA(buffer, text, size);
  return S_OK;
}

int STDMETHODCALLTYPE CMMWaveDev::GetOutputBus(int)
{
  return 3;
}

int STDMETHODCALLTYPE CMMWaveDev::GetInputBus(int input)
{
  if (IsMono())
    return 4;
  return (input & 1) ? 2 : 1;
}

// Accepts every assignment and changes nothing.
HRESULT STDMETHODCALLTYPE CMMWaveDev::AssignOutputChannel(int, int)
{
  return S_OK;
}

CAudCoreAdvise* STDMETHODCALLTYPE CMMWaveDev::GetCoreAdvise()
{
  return m_pCore ? m_pCore->GetCoreAdvise() : nullptr;
}

// Stores the bare pointer without adding a reference, so the caller has to keep the object alive
// until it sets another or null.
HRESULT STDMETHODCALLTYPE CMMWaveDev::SetTimeAdvise(CAudTimeAdvise* advise, unsigned long cookie)
{
  m_pTimeAdvise = advise;
  m_ulTimeAdvise16 = cookie;
  return S_OK;
}

// SyncOn tests this pointer, so a null master turns synchronisation off whatever m_nSmpteMode
// says.
HRESULT STDMETHODCALLTYPE CMMWaveDev::SetTimeMaster(CAudTimeMaster* master, unsigned long cookie)
{
  m_pTimeMaster = master;
  m_ulTimeMaster16 = cookie;
  return S_OK;
}

// The bound is the number of streams that exist, not the paired count from GetOutputCount: before
// any are made, m_nOutputs is 0 and every index gives null.
CMMStream* CMMWaveDev::GetOutputStream(int i) const
{
  return (i >= 0 && i < m_nOutputs) ? &m_pOutputs[i] : nullptr;
}

CMMStream* CMMWaveDev::GetInputStream(int i) const
{
  return (i >= 0 && i < m_nInputs) ? &m_pInputs[i] : nullptr;
}
