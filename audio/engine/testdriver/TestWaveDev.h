// The test driver's wave device: it streams nothing, logs what the engine
// asks of it and answers as the tests set it up.
#pragma once

#include "audio/engine/driver/WaveDev.h"

class CTestMidiController : public IMidiController
{
public:
  HRESULT STDMETHODCALLTYPE SetController(int, int, DWORD) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE ResetControllers() override { return S_OK; }
};

class CTestScrub : public IScrub
{
public:
  HRESULT STDMETHODCALLTYPE EnableScrubbing(int) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE ScrubTo(long) override { return S_OK; }
};

class CTestVUMeter : public IVUMeter
{
public:
  int STDMETHODCALLTYPE GetOutputMeterCount() override { return 2; }
  int STDMETHODCALLTYPE GetInputMeterCount() override { return 2; }
  HRESULT STDMETHODCALLTYPE GetOutputMeters(long* levels) override;
  HRESULT STDMETHODCALLTYPE GetInputMeters(long* levels) override;
  HRESULT STDMETHODCALLTYPE EnableInputMonitor(int) override { return S_OK; }
};

class CTestSmpte : public ISmpte
{
public:
  HRESULT STDMETHODCALLTYPE SetSmpteMode(int) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetSmpteFormat(int) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetSmpteOffset(int, int, int, int, int) override { return S_OK; }
};

class CTestMixdown : public IMixdown
{
public:
  HRESULT STDMETHODCALLTYPE EnableMixdown(int, int) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetMixdownEvents(int, CAudEvent** left, CAudEvent** right) override;
};

class CTestCoreAdvise : public CAudCoreAdvise
{
public:
  void SetChannelController(int, DWORD) override {}
  void RequestStart() override {}
};

class CTestWaveDev : public IWaveDev
{
public:
  explicit CTestWaveDev(IUnknown* outer) : m_pOuter(outer) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
  {
    return m_pOuter->QueryInterface(iid, out);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return m_pOuter->AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return m_pOuter->Release(); }

  HRESULT STDMETHODCALLTYPE Open() override;
  GUID STDMETHODCALLTYPE GetDeviceCLSID() override;
  HRESULT STDMETHODCALLTYPE QueryExtension(REFIID iid, void** out) override;
  int STDMETHODCALLTYPE GetOutputCount() override { return 1; }
  int STDMETHODCALLTYPE GetInputCount() override { return 1; }
  HRESULT STDMETHODCALLTYPE GetOutputDescription(int output, char* buffer, int size) override;
  HRESULT STDMETHODCALLTYPE GetInputDescription(int input, char* buffer, int size) override;
  int STDMETHODCALLTYPE GetOutputBus(int) override { return 0; }
  int STDMETHODCALLTYPE GetInputBus(int) override { return 0; }
  HRESULT STDMETHODCALLTYPE CheckFormat(const WAVEFORMATEX* format) override;
  HRESULT STDMETHODCALLTYPE AssignOutputChannel(int, int) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetSampleRate(long rate) override;
  long STDMETHODCALLTYPE GetSampleRate() override { return m_lSampleRate; }
  HRESULT STDMETHODCALLTYPE ArmRecord(int, int, int) override { return S_OK; }
  int STDMETHODCALLTYPE IsRecordArmed(int) override { return 0; }
  HRESULT STDMETHODCALLTYPE GetRecordEvents(int, CAudTrack* track) override;
  HRESULT STDMETHODCALLTYPE SetTimeAdvise(CAudTimeAdvise*, unsigned long) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetTimeMaster(CAudTimeMaster*, unsigned long) override { return S_OK; }
  CAudCoreAdvise* STDMETHODCALLTYPE GetCoreAdvise() override { return &m_coreAdvise; }
  HRESULT STDMETHODCALLTYPE Start() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE PumpData() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Stop() override { return S_OK; }
  int STDMETHODCALLTYPE IsPlaying() override { return 0; }
  int STDMETHODCALLTYPE IsRecording() override { return 0; }
  HRESULT STDMETHODCALLTYPE SetPosition(long position, int origin) override;
  HRESULT STDMETHODCALLTYPE GetPosition(long* position) override;
  HRESULT STDMETHODCALLTYPE EnableAutoPunch(long, long) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE DisableAutoPunch() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE StartRecord() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE StopRecord() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE EnableLoopPlay(long, long) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE DisableLoopPlay() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE PreRoll() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE FinishStop() override { return S_OK; }

private:
  IUnknown* m_pOuter;
  long m_lSampleRate = 44100;
  long m_lPosition = 0;
  CTestMidiController m_midiController;
  CTestScrub m_scrub;
  CTestVUMeter m_vuMeter;
  CTestSmpte m_smpte;
  CTestMixdown m_mixdown;
  CTestCoreAdvise m_coreAdvise;
};

// The stand-in for the effect factory: the engine only hands the pointer on.
void* TestDriverFxFactoryTable();
