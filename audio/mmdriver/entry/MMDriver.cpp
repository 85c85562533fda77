// The driver object: making it, its interface answers and its end.
#include "audio/mmdriver/entry/MMDriver.h"

#include <new>

#include "audio/engine/entry/AudErrors.h"

namespace {
CMMDriver* g_pDriver = nullptr;
CMMConfig* g_pSettings = nullptr;
} // namespace

CMMDriver*& MMDriverInstance()
{
  return g_pDriver;
}

CMMConfig* MMSettings()
{
  return g_pSettings;
}

CMMDriver::CMMDriver()
    : m_ulRefs(0), m_pConfig(nullptr), m_pFileSys(nullptr), m_pWaveDev(nullptr), m_core()
{
}

// The object is handed out with a count of 0, so the caller takes the first reference. A core that
// cannot be chosen is no failure: the result is still S_OK, with the file system and wave device
// left null.
HRESULT CMMDriver::Create(HINSTANCE module, CMMDriver** out)
{
  *out = nullptr;
  CMMDriver* driver = new (std::nothrow) CMMDriver;
  if (!driver)
    return E_OUTOFMEMORY;
  driver->m_pConfig = new (std::nothrow) CMMConfig(module, driver);
  if (!driver->m_pConfig) {
    delete driver;
    return E_OUTOFMEMORY;
  }
  // Must come before the core is chosen, because m_nCore is read from the settings below.
  driver->m_pConfig->UpdateData(0);
  g_pSettings = driver->m_pConfig;

  if (SUCCEEDED(ChooseWaveCore(driver->m_pConfig->m_nCore, CurrentPlatformId(),
                               &driver->m_core))) {
    driver->m_pFileSys = new (std::nothrow) CDosFileSys(driver);
    driver->m_pWaveDev =
        new (std::nothrow) CMMWaveDev(driver, driver->m_core.core, driver->m_pConfig);
    driver->m_pConfig->AttachWaveDevice(driver->m_pWaveDev, driver->m_core.core);
  }
  *out = driver;
  return S_OK;
}

CMMDriver::~CMMDriver()
{
  // The wave device was given both the core and the settings, so it goes before either of them.
  delete m_pWaveDev;
  delete m_pFileSys;
  // The globals are cleared only if they still point to this object's parts, so the end of one
  // driver cannot wipe another's entry.
  if (g_pSettings == m_pConfig)
    g_pSettings = nullptr;
  delete m_pConfig;
  ReleaseWaveCore(&m_core);
  if (g_pDriver == this)
    g_pDriver = nullptr;
}

// A part that was not made answers E_NOINTERFACE. Success counts one reference on the driver
// itself, whichever interface was asked for.
HRESULT STDMETHODCALLTYPE CMMDriver::QueryInterface(REFIID iid, void** out)
{
  if (!out)
    return AudSetHR(E_POINTER);
  *out = nullptr;
  if (IsEqualIID(iid, IID_IUnknown))
    *out = static_cast<IUnknown*>(this);
  else if (IsEqualIID(iid, IID_IFileSys) && m_pFileSys)
    *out = static_cast<IFileSys*>(m_pFileSys);
  else if (IsEqualIID(iid, IID_IWaveDev) && m_pWaveDev)
    *out = static_cast<IWaveDev*>(m_pWaveDev);
  else if (IsEqualIID(iid, IID_IConfig) && m_pConfig)
    *out = static_cast<IConfig*>(m_pConfig);
  if (!*out)
    return AudSetHR(E_NOINTERFACE);
  ++m_ulRefs;
  return S_OK;
}

ULONG STDMETHODCALLTYPE CMMDriver::AddRef()
{
  return ++m_ulRefs;
}

ULONG STDMETHODCALLTYPE CMMDriver::Release()
{
  if (--m_ulRefs == 0) {
    delete this;
    return 0;
  }
  return m_ulRefs;
}
