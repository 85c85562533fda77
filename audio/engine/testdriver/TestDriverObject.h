// The test driver's object: its settings (IConfig), file system (IFileSys)
// and wave device (IWaveDev), whose IUnknown operations reach this object.
#pragma once

#include "audio/engine/testdriver/TestDriverControl.h"
#include "audio/engine/testdriver/TestFileSys.h"
#include "audio/engine/testdriver/TestWaveDev.h"

class CTestConfig : public IConfig
{
public:
  explicit CTestConfig(IUnknown* outer) : m_pOuter(outer) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
  {
    return m_pOuter->QueryInterface(iid, out);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return m_pOuter->AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return m_pOuter->Release(); }
  int STDMETHODCALLTYPE Configure(HWND parent) override;

private:
  IUnknown* m_pOuter;
};

class CTestDriver final : public IUnknown
{
public:
  CTestDriver();
  ~CTestDriver();

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  // Driver objects alive in the library.
  static int GetObjectCount();

  CTestDriver(const CTestDriver&) = delete;
  CTestDriver& operator=(const CTestDriver&) = delete;

private:
  ULONG m_ulRefs;  // starts at 0, like the sound-card driver's
  CTestConfig m_config;
  CTestFileSys m_fileSys;
  CTestWaveDev m_waveDev;
};

// The library's one driver object; null until made and after it is gone.
CTestDriver*& TestDriverInstance();
