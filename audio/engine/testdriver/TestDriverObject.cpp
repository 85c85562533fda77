// The test driver's object.
#include "audio/engine/testdriver/TestDriverObject.h"

#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/testdriver/TestDriverState.h"

namespace {
// Raised by the constructor and lowered by the destructor, so a test reading 0 knows that no
// driver object is left.
int g_objectCount = 0;
// Set by the class factory and cleared by the destructor; while it is non-null the factory refuses
// to make another object.
CTestDriver* g_pDriver = nullptr;
} // namespace

CTestDriver*& TestDriverInstance()
{
  return g_pDriver;
}

int STDMETHODCALLTYPE CTestConfig::Configure(HWND)
{
  TestDriverLog("Configure");
  return TestDriverCurrentSetup().configureResult;
}

CTestDriver::CTestDriver() : m_ulRefs(0), m_config(this), m_fileSys(this), m_waveDev(this)
{
  ++g_objectCount;
}

CTestDriver::~CTestDriver()
{
  --g_objectCount;
  // Only the registered object clears the pointer; destroying any other one leaves it as it is.
  if (g_pDriver == this)
    g_pDriver = nullptr;
}

int CTestDriver::GetObjectCount()
{
  return g_objectCount;
}

HRESULT STDMETHODCALLTYPE CTestDriver::QueryInterface(REFIID iid, void** out)
{
  if (!out)
    return AudSetHR(E_POINTER);
  *out = nullptr;
  // The three interfaces are members, not bases, so each answer is the member's address. Their own
  // QueryInterface comes back here, which gives a caller the same IUnknown from each of them.
  if (IsEqualIID(iid, IID_IUnknown))
    *out = static_cast<IUnknown*>(this);
  else if (IsEqualIID(iid, IID_IConfig))
    *out = static_cast<IConfig*>(&m_config);
  else if (IsEqualIID(iid, IID_IFileSys))
    *out = static_cast<IFileSys*>(&m_fileSys);
  else if (IsEqualIID(iid, IID_IWaveDev) && !TestDriverCurrentSetup().noWaveDevice)
    *out = static_cast<IWaveDev*>(&m_waveDev);
  if (!*out)
    return AudSetHR(E_NOINTERFACE);
  AddRef();
  return S_OK;
}

ULONG STDMETHODCALLTYPE CTestDriver::AddRef()
{
  return ++m_ulRefs;
}

ULONG STDMETHODCALLTYPE CTestDriver::Release()
{
  if (--m_ulRefs == 0) {
    delete this;
    return 0;
  }
  return m_ulRefs;
}

extern "C" __declspec(dllexport) int __cdecl TestDriverObjectCount()
{
  return CTestDriver::GetObjectCount();
}
