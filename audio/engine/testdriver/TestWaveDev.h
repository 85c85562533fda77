// The test driver's wave device: it streams nothing, logs what the engine
// asks of it and answers as the tests set it up.
#pragma once

#include "audio/engine/driver/WaveDev.h"

// It has no IUnknown methods to override, so it can sit by value inside CTestWaveDev and needs no
// reference count of its own. The same holds for the scrub, meter, SMPTE and mixdown classes that
// follow.
class CTestMidiController : public IMidiController
{
public:
  HRESULT STDMETHODCALLTYPE SetController(int output, int track, DWORD message) override;
  HRESULT STDMETHODCALLTYPE ResetControllers() override;
};

class CTestScrub : public IScrub
{
public:
  HRESULT STDMETHODCALLTYPE EnableScrubbing(int on) override;
  HRESULT STDMETHODCALLTYPE ScrubTo(long position) override;
};

class CTestVUMeter : public IVUMeter
{
public:
  // Both counts are fixed at two, so a caller of GetOutputMeters or GetInputMeters that sizes its
  // array from them brings room for two longs.
  int STDMETHODCALLTYPE GetOutputMeterCount() override { return 2; }
  int STDMETHODCALLTYPE GetInputMeterCount() override { return 2; }
  HRESULT STDMETHODCALLTYPE GetOutputMeters(long* levels) override;
  HRESULT STDMETHODCALLTYPE GetInputMeters(long* levels) override;
  HRESULT STDMETHODCALLTYPE EnableInputMonitor(int on) override;
};

class CTestSmpte : public ISmpte
{
public:
  HRESULT STDMETHODCALLTYPE SetSmpteMode(int mode) override;
  HRESULT STDMETHODCALLTYPE SetSmpteFormat(int frameRate) override;
  HRESULT STDMETHODCALLTYPE SetSmpteOffset(int hours, int minutes, int seconds, int frames,
                                           int subframes) override;
};

class CTestMixdown : public IMixdown
{
public:
  HRESULT STDMETHODCALLTYPE EnableMixdown(int output, int on) override;
  HRESULT STDMETHODCALLTYPE GetMixdownEvents(int, CAudEvent** left, CAudEvent** right) override;
};

// Both calls have empty bodies: a controller change or a start request sent through GetCoreAdvise
// alters nothing in the device.
class CTestCoreAdvise : public CAudCoreAdvise
{
public:
  void SetChannelController(int, DWORD) override {}
  void RequestStart() override {}
};

// The device is written as the inner part of a COM aggregate: the outer object answers its three
// IUnknown methods, and it keeps only its own settings and the small helper objects as members. It
// holds no reference count, so it cannot delete itself; whoever creates it with an outer object
// also has to end its life.
class CTestWaveDev : public IWaveDev
{
public:
  // The outer pointer is stored without AddRef, so the outer object must outlive this one. It must
  // not be null either, since QueryInterface, AddRef and Release go through it unchecked.
  explicit CTestWaveDev(IUnknown* outer) : m_pOuter(outer) {}

  // COM identity depends on this forwarding: a client that asks the device for IUnknown gets the
  // outer object's answer, the same one it would get by asking the outer object directly.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
  {
    return m_pOuter->QueryInterface(iid, out);
  }
  // References taken on the device count on the outer object, which therefore stays alive while a
  // client holds just the IWaveDev pointer.
  ULONG STDMETHODCALLTYPE AddRef() override { return m_pOuter->AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return m_pOuter->Release(); }

  HRESULT STDMETHODCALLTYPE Open() override;
  GUID STDMETHODCALLTYPE GetDeviceCLSID() override;
  HRESULT STDMETHODCALLTYPE QueryExtension(REFIID iid, void** out) override;
  // With one output and one input, index 0 is the single valid index for each.
  int STDMETHODCALLTYPE GetOutputCount() override { return 1; }
  int STDMETHODCALLTYPE GetInputCount() override { return 1; }
  HRESULT STDMETHODCALLTYPE GetOutputDescription(int output, char* buffer, int size) override;
  HRESULT STDMETHODCALLTYPE GetInputDescription(int input, char* buffer, int size) override;
  // As the sound-card driver's: a stereo output and a mono input.
  int STDMETHODCALLTYPE GetOutputBus(int) override { return 3; }
  int STDMETHODCALLTYPE GetInputBus(int) override;
  HRESULT STDMETHODCALLTYPE CheckFormat(const WAVEFORMATEX* format) override;
  // Accepts whatever pair it is given and keeps nothing of it.
  HRESULT STDMETHODCALLTYPE AssignOutputChannel(int, int) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetSampleRate(long rate) override;
  long STDMETHODCALLTYPE GetSampleRate() override;
  HRESULT STDMETHODCALLTYPE ArmRecord(int input, int track, int arm) override;
  int STDMETHODCALLTYPE IsRecordArmed(int input) override;
  HRESULT STDMETHODCALLTYPE GetRecordEvents(int, CAudTrack* track) override;
  HRESULT STDMETHODCALLTYPE SetTimeAdvise(CAudTimeAdvise* advise, unsigned long cookie) override;
  HRESULT STDMETHODCALLTYPE SetTimeMaster(CAudTimeMaster* master, unsigned long cookie) override;
  // The address of a member, handed out without a reference: it is valid no longer than the device
  // itself.
  CAudCoreAdvise* STDMETHODCALLTYPE GetCoreAdvise() override { return &m_coreAdvise; }
  HRESULT STDMETHODCALLTYPE Start() override;
  HRESULT STDMETHODCALLTYPE PumpData() override;
  HRESULT STDMETHODCALLTYPE Stop() override;
  int STDMETHODCALLTYPE IsPlaying() override;
  int STDMETHODCALLTYPE IsRecording() override;
  HRESULT STDMETHODCALLTYPE SetPosition(long position, int origin) override;
  HRESULT STDMETHODCALLTYPE GetPosition(long* position) override;
  HRESULT STDMETHODCALLTYPE EnableAutoPunch(long from, long to) override;
  HRESULT STDMETHODCALLTYPE DisableAutoPunch() override;
  HRESULT STDMETHODCALLTYPE StartRecord() override;
  HRESULT STDMETHODCALLTYPE StopRecord() override;
  HRESULT STDMETHODCALLTYPE EnableLoopPlay(long from, long to) override;
  HRESULT STDMETHODCALLTYPE DisableLoopPlay() override;
  HRESULT STDMETHODCALLTYPE PreRoll() override;
  HRESULT STDMETHODCALLTYPE FinishStop() override;

private:
  IUnknown* m_pOuter;
  // Gives the device a defined rate before the first SetSampleRate.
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
