// The test driver's wave device.
#include "audio/engine/testdriver/TestWaveDev.h"

#include "audio/engine/driver/FxInterfaces.h"
#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/testdriver/TestDriverState.h"
#include "audio/engine/tracks/AudTrack.h"

namespace {

// The driver's effect factory, as a sound card without effects has it: no
// plug-ins, and no insert or loop can be made. The engine's tests only check
// that the engine hands it on; the song's tests give the song a factory of
// their own.
struct TestFxFactory final : public IFxFactory
{
  int STDMETHODCALLTYPE GetCount() override { return 0; }
  int STDMETHODCALLTYPE GetInfo(int, FxPlugInInfo*) override { return 0; }
  int STDMETHODCALLTYPE CreateInsert(IFxInsert** insert) override
  {
    // The pointer is cleared as well as 0 returned, so no caller is left holding a stale insert.
    if (insert)
      *insert = nullptr;
    return 0;
  }
  int STDMETHODCALLTYPE CreateLoop(IFxLoop** loop) override
  {
    if (loop)
      *loop = nullptr;
    return 0;
  }
  int STDMETHODCALLTYPE GetMaxLoops() override { return 0; }
} g_fxFactory;

// Tests a single TestExt bit. With the default mask of 8, SMPTE (8 & 8) is refused and scrubbing
// (2 & 8 = 0) is offered.
bool Refused(int bit)
{
  return (TestDriverCurrentSetup().refusedExtensions & bit) != 0;
}

} // namespace

void* TestDriverFxFactoryTable()
{
  // The cast to the interface comes before the conversion to void*, which loses the type: whoever
  // receives the pointer must take it as an IFxFactory*.
  return static_cast<IFxFactory*>(&g_fxFactory);
}

// Gives tests the same pointer that QueryExtension hands to the engine, so the two can be
// compared.
extern "C" __declspec(dllexport) void* __cdecl TestDriverFxFactory()
{
  return TestDriverFxFactoryTable();
}

HRESULT STDMETHODCALLTYPE CTestMidiController::SetController(int output, int track, DWORD message)
{
  // The message is logged in upper-case hexadecimal: output 0, track 2 and message 0x7FB0 give
  // "SetController(0,2,0x7FB0);".
  return TestDriverCall("SetController", "%d,%d,0x%lX", output, track, message);
}

HRESULT STDMETHODCALLTYPE CTestMidiController::ResetControllers()
{
  return TestDriverCall("ResetControllers");
}

HRESULT STDMETHODCALLTYPE CTestScrub::EnableScrubbing(int on)
{
  return TestDriverCall("EnableScrubbing", "%d", on);
}

HRESULT STDMETHODCALLTYPE CTestScrub::ScrubTo(long position)
{
  return TestDriverCall("ScrubTo", "%ld", position);
}

// The meters read fixed levels: output meter i reads 1000 + i, input meter
// i reads 2000 + i, so a caller can tell them apart.
HRESULT STDMETHODCALLTYPE CTestVUMeter::GetOutputMeters(long* levels)
{
  // Checked before the call is logged, so a null array leaves no entry in the log.
  if (!levels)
    return AudSetHR(E_POINTER);
  HRESULT hr = TestDriverCall("GetOutputMeters");
  // Two values are written, so the array needs room for two longs; a call set to fail leaves it
  // untouched.
  if (SUCCEEDED(hr)) {
    levels[0] = 1000;
    levels[1] = 1001;
  }
  return hr;
}

HRESULT STDMETHODCALLTYPE CTestVUMeter::GetInputMeters(long* levels)
{
  if (!levels)
    return AudSetHR(E_POINTER);
  HRESULT hr = TestDriverCall("GetInputMeters");
  // As with the output meters, nothing is written when the call is set to fail.
  if (SUCCEEDED(hr)) {
    levels[0] = 2000;
    levels[1] = 2001;
  }
  return hr;
}

HRESULT STDMETHODCALLTYPE CTestVUMeter::EnableInputMonitor(int on)
{
  return TestDriverCall("EnableInputMonitor", "%d", on);
}

HRESULT STDMETHODCALLTYPE CTestSmpte::SetSmpteMode(int mode)
{
  return TestDriverCall("SetSmpteMode", "%d", mode);
}

HRESULT STDMETHODCALLTYPE CTestSmpte::SetSmpteFormat(int frameRate)
{
  return TestDriverCall("SetSmpteFormat", "%d", frameRate);
}

HRESULT STDMETHODCALLTYPE CTestSmpte::SetSmpteOffset(int hours, int minutes, int seconds, int frames,
                                                     int subframes)
{
  return TestDriverCall("SetSmpteOffset", "%d,%d,%d,%d,%d", hours, minutes, seconds, frames,
                        subframes);
}

HRESULT STDMETHODCALLTYPE CTestMixdown::EnableMixdown(int output, int on)
{
  return TestDriverCall("EnableMixdown", "%d,%d", output, on);
}

HRESULT STDMETHODCALLTYPE CTestMixdown::GetMixdownEvents(int output, CAudEvent** left, CAudEvent** right)
{
  // Both results are cleared whether or not the call fails, and either pointer may be null. A
  // successful call therefore still yields no events.
  HRESULT hr = TestDriverCall("GetMixdownEvents", "%d", output);
  if (left)
    *left = nullptr;
  if (right)
    *right = nullptr;
  return hr;
}

HRESULT STDMETHODCALLTYPE CTestWaveDev::Open()
{
  // Logged as plain "Open", without parentheses, because it bypasses TestDriverCall. Listing Open
  // among the failing calls has no effect here; the setup's openResult decides.
  TestDriverLog("Open");
  HRESULT hr = TestDriverCurrentSetup().openResult;
  // Only a failure is recorded in theAudHR; a success code other than S_OK passes through
  // unchanged.
  return FAILED(hr) ? AudSetHR(hr) : hr;
}

GUID STDMETHODCALLTYPE CTestWaveDev::GetDeviceCLSID()
{
  return TestDriverCurrentSetup().foreignDevice ? CLSID_VlwTestForeignDevice : CLSID_WaveWindowsMM;
}

// Looks the interface up in a table of the extensions this device knows. The pointer is handed out
// without adding a reference.
HRESULT STDMETHODCALLTYPE CTestWaveDev::QueryExtension(REFIID iid, void** out)
{
  if (!out)
    return AudSetHR(E_POINTER);
  *out = nullptr;
  struct Extension
  {
    const GUID* iid;
    int bit;
    const char* logName;
    // Each entry is cast to its own interface first, since the void* keeps no type by which to
    // adjust the pointer later.
    void* table;
  };
  const Extension extensions[] = {
    {&IID_IMidiController, TestExtMidiController, "Ext:MidiController",
     static_cast<IMidiController*>(&m_midiController)},
    {&IID_IScrub, TestExtScrub, "Ext:Scrub", static_cast<IScrub*>(&m_scrub)},
    {&IID_IVUMeter, TestExtVUMeter, "Ext:VUMeter", static_cast<IVUMeter*>(&m_vuMeter)},
    {&IID_ISmpte, TestExtSmpte, "Ext:Smpte", static_cast<ISmpte*>(&m_smpte)},
    {&IID_IFxFactory_Aud, TestExtFxFactory, "Ext:FxFactory", TestDriverFxFactoryTable()},
    {&IID_IMixdown, TestExtMixdown, "Ext:Mixdown", static_cast<IMixdown*>(&m_mixdown)},
  };
  for (const Extension& extension : extensions) {
    if (IsEqualIID(iid, *extension.iid)) {
      // Logged before the refusal is checked, so the log shows that the engine asked even when it
      // got nothing. An identifier outside the table is not logged.
      TestDriverLog(extension.logName);
      // Leaves the loop for the E_NOINTERFACE below, so a refused extension looks the same to the
      // caller as an unknown one.
      if (Refused(extension.bit))
        break;
      *out = extension.table;
      return S_OK;
    }
  }
  return AudSetHR(E_NOINTERFACE);
}

HRESULT STDMETHODCALLTYPE CTestWaveDev::GetOutputDescription(int output, char* buffer, int size)
{
  // The device has a single output, number 0; any other number is an invalid argument. A small
  // buffer gets a shortened text.
  if (!buffer || size <= 0 || output != 0)
    return AudSetHR(E_INVALIDARG);
  lstrcpynA(buffer, "Test Output", size);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CTestWaveDev::GetInputDescription(int input, char* buffer, int size)
{
  if (!buffer || size <= 0 || input != 0)
    return AudSetHR(E_INVALIDARG);
  lstrcpynA(buffer, "Test Input", size);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CTestWaveDev::CheckFormat(const WAVEFORMATEX* format)
{
  if (!format)
    return AudSetHR(E_POINTER);
  // Only the sample size matters: 16 bits pass, whatever the rate and channel count, and 8 or 24
  // bits give AUD_E_BADFORMAT.
  return format->wBitsPerSample == 16 ? S_OK : AudSetHR(AUD_E_BADFORMAT);
}

HRESULT STDMETHODCALLTYPE CTestWaveDev::SetSampleRate(long rate)
{
  // The call is logged before the rate is checked, so SetSampleRate(0) appears in the log although
  // it is rejected. On either failure the earlier rate stays in force.
  HRESULT hr = TestDriverCall("SetSampleRate", "%ld", rate);
  if (FAILED(hr))
    return hr;
  if (rate <= 0)
    return AudSetHR(E_INVALIDARG);
  m_lSampleRate = rate;
  return S_OK;
}

long STDMETHODCALLTYPE CTestWaveDev::GetSampleRate()
{
  // A call set to fail also leaves E_FAIL in theAudHR, which tells it apart from a mere 0.
  return SUCCEEDED(TestDriverCall("GetSampleRate")) ? m_lSampleRate : 0;
}

int STDMETHODCALLTYPE CTestWaveDev::GetInputBus(int)
{
  const int bus = TestDriverCurrentSetup().inputBus;
  return bus ? bus : 4;
}

HRESULT STDMETHODCALLTYPE CTestWaveDev::ArmRecord(int input, int track, int arm)
{
  return TestDriverCall("ArmRecord", "%d,%d,%d", input, track, arm);
}

int STDMETHODCALLTYPE CTestWaveDev::IsRecordArmed(int input)
{
  // Called for the log entry alone. The answer is 0 even after ArmRecord, which stores nothing.
  TestDriverCall("IsRecordArmed", "%d", input);
  return 0;
}

HRESULT STDMETHODCALLTYPE CTestWaveDev::GetRecordEvents(int input, CAudTrack* track)
{
  // Both failure exits come before any take is removed, so the pending takes are still there for a
  // later call.
  HRESULT hr = TestDriverCall("GetRecordEvents", "%d", input);
  if (FAILED(hr))
    return hr;
  if (!track)
    return AudSetHR(E_INVALIDARG);
  long sample;
  void* clip;
  // Each round removes the oldest take of this input, so the track receives them in the order the
  // tests added them. Takes of other inputs stay pending.
  while (TestDriverTakeRecordEvent(input, &sample, &clip))
    track->Add(sample, static_cast<CAudEvent*>(clip));
  // The answer is 1, not S_OK, even when no take was pending; it passes SUCCEEDED, but a
  // comparison with S_OK would not hold.
  return 1;
}

HRESULT STDMETHODCALLTYPE CTestWaveDev::SetTimeAdvise(CAudTimeAdvise* advise, unsigned long cookie)
{
  // The pointer is logged as a word because its address differs from run to run, which would make
  // the log impossible to compare. The object itself is not kept.
  return TestDriverCall("SetTimeAdvise", "%s,%lu", advise ? "advise" : "null", cookie);
}

HRESULT STDMETHODCALLTYPE CTestWaveDev::SetTimeMaster(CAudTimeMaster* master, unsigned long cookie)
{
  return TestDriverCall("SetTimeMaster", "%s,%lu", master ? "master" : "null", cookie);
}

// Starting only leaves a log entry. It does not change what IsPlaying answers; a test does that
// through the setup.
HRESULT STDMETHODCALLTYPE CTestWaveDev::Start()
{
  return TestDriverCall("Start");
}

HRESULT STDMETHODCALLTYPE CTestWaveDev::PumpData()
{
  return TestDriverCall("PumpData");
}

HRESULT STDMETHODCALLTYPE CTestWaveDev::Stop()
{
  return TestDriverCall("Stop");
}

int STDMETHODCALLTYPE CTestWaveDev::IsPlaying()
{
  // Read from the setup and not logged, so polling does not fill the log.
  return TestDriverCurrentSetup().playing;
}

int STDMETHODCALLTYPE CTestWaveDev::IsRecording()
{
  return TestDriverCurrentSetup().recording;
}

HRESULT STDMETHODCALLTYPE CTestWaveDev::SetPosition(long position, int origin)
{
  HRESULT hr = TestDriverCall("SetPosition", "%ld,%d", position, origin);
  // Origin 1 moves relative to the current position, any other value sets it. From 100,
  // SetPosition(5,1) gives 105 and SetPosition(5,0) gives 5. A failed call leaves the position
  // alone.
  if (SUCCEEDED(hr))
    m_lPosition = origin == 1 ? m_lPosition + position : position;
  return hr;
}

HRESULT STDMETHODCALLTYPE CTestWaveDev::GetPosition(long* position)
{
  if (!position)
    return AudSetHR(E_POINTER);
  HRESULT hr = TestDriverCall("GetPosition");
  // Answers the last position set; nothing in the transport calls advances it, so tests get
  // repeatable values.
  if (SUCCEEDED(hr))
    *position = m_lPosition;
  return hr;
}

HRESULT STDMETHODCALLTYPE CTestWaveDev::EnableAutoPunch(long from, long to)
{
  // The range is only logged, neither checked nor stored.
  return TestDriverCall("EnableAutoPunch", "%ld,%ld", from, to);
}

HRESULT STDMETHODCALLTYPE CTestWaveDev::DisableAutoPunch()
{
  return TestDriverCall("DisableAutoPunch");
}

HRESULT STDMETHODCALLTYPE CTestWaveDev::StartRecord()
{
  return TestDriverCall("StartRecord");
}

HRESULT STDMETHODCALLTYPE CTestWaveDev::StopRecord()
{
  return TestDriverCall("StopRecord");
}

HRESULT STDMETHODCALLTYPE CTestWaveDev::EnableLoopPlay(long from, long to)
{
  // As with auto punch, the bounds go to the log alone and do not affect later positions.
  return TestDriverCall("EnableLoopPlay", "%ld,%ld", from, to);
}

HRESULT STDMETHODCALLTYPE CTestWaveDev::DisableLoopPlay()
{
  return TestDriverCall("DisableLoopPlay");
}

HRESULT STDMETHODCALLTYPE CTestWaveDev::PreRoll()
{
  return TestDriverCall("PreRoll");
}

HRESULT STDMETHODCALLTYPE CTestWaveDev::FinishStop()
{
  // Fails only when listed under its own name; an entry "Stop;" in the setup does not reach it.
  return TestDriverCall("FinishStop");
}
