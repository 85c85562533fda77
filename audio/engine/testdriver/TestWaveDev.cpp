// The test driver's wave device.
#include "audio/engine/testdriver/TestWaveDev.h"

#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/testdriver/TestDriverState.h"

namespace {

// Only its address matters.
struct TestFxFactoryStandIn
{
  int unused;
} g_fxFactory;

bool Refused(int bit)
{
  return (TestDriverCurrentSetup().refusedExtensions & bit) != 0;
}

} // namespace

void* TestDriverFxFactoryTable()
{
  return &g_fxFactory;
}

extern "C" __declspec(dllexport) void* __cdecl TestDriverFxFactory()
{
  return TestDriverFxFactoryTable();
}

HRESULT STDMETHODCALLTYPE CTestVUMeter::GetOutputMeters(long* levels)
{
  if (!levels)
    return AudSetHR(E_POINTER);
  levels[0] = levels[1] = 0;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CTestVUMeter::GetInputMeters(long* levels)
{
  return GetOutputMeters(levels);
}

HRESULT STDMETHODCALLTYPE CTestMixdown::GetMixdownEvents(int, CAudEvent** left, CAudEvent** right)
{
  if (left)
    *left = nullptr;
  if (right)
    *right = nullptr;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CTestWaveDev::Open()
{
  TestDriverLog("Open");
  HRESULT hr = TestDriverCurrentSetup().openResult;
  return FAILED(hr) ? AudSetHR(hr) : hr;
}

GUID STDMETHODCALLTYPE CTestWaveDev::GetDeviceCLSID()
{
  return TestDriverCurrentSetup().foreignDevice ? CLSID_VlwTestForeignDevice : CLSID_WaveWindowsMM;
}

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
      TestDriverLog(extension.logName);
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
  return format->wBitsPerSample == 16 ? S_OK : AudSetHR(AUD_E_BADFORMAT);
}

HRESULT STDMETHODCALLTYPE CTestWaveDev::SetSampleRate(long rate)
{
  if (rate <= 0)
    return AudSetHR(E_INVALIDARG);
  m_lSampleRate = rate;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CTestWaveDev::GetRecordEvents(int, CAudTrack* track)
{
  return track ? 1 : AudSetHR(E_INVALIDARG);
}

HRESULT STDMETHODCALLTYPE CTestWaveDev::SetPosition(long position, int origin)
{
  m_lPosition = origin == 1 ? m_lPosition + position : position;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CTestWaveDev::GetPosition(long* position)
{
  if (!position)
    return AudSetHR(E_POINTER);
  *position = m_lPosition;
  return S_OK;
}
