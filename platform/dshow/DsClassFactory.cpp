/*
 * Hands out COM objects for the classes of a template table and ties the module's lifetime to
 * them. A class request goes through DsDllGetClassObject to a factory, whose CreateInstance calls
 * the entry's creation routine and then asks the new object for the wanted interface. Factories
 * and server locks are counted in module-wide variables, which DsDllCanUnloadNow reads together
 * with the count of live objects. DsDllUnregisterServer works from the outside instead: it creates
 * the classes through COM and then deletes their registry keys.
 */
#include "platform/dshow/DsClassFactory.h"

#include <cstdio>
#include <new>

namespace {

volatile LONG g_serverLocks = 0;
volatile LONG g_factories = 0;
HINSTANCE g_module = nullptr;
DWORD g_platform = 0;

// The class factory of one template entry. It keeps a copy of the entry,
// so that it stays usable whatever happens to the table.
class CDsClassFactory final : public IClassFactory
{
public:
  explicit CDsClassFactory(const CDsFactoryTemplate& entry) : m_cRef(0), m_entry(entry)
  {
    InterlockedIncrement(&g_factories);
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
  {
    if (!out)
      return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
      *out = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }

  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_cRef)); }

  ULONG STDMETHODCALLTYPE Release() override
  {
    const LONG n = InterlockedDecrement(&m_cRef);
    if (n == 0)
      delete this;
    return static_cast<ULONG>(n < 0 ? 0 : n);
  }

  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override
  {
    if (!out)
      return E_POINTER;
    *out = nullptr;
    // An aggregated object hands its outer object nothing but IUnknown.
    if (outer && !IsEqualIID(iid, IID_IUnknown))
      return CLASS_E_NOAGGREGATION;
    HRESULT hr = S_OK;
    CDsUnknown* object = m_entry.m_lpfnNew(outer, &hr);
    if (!object)
      return FAILED(hr) ? hr : E_OUTOFMEMORY;
    // The creation routine can return an object and a failure together. The object is then deleted
    // directly, before a reference is taken here.
    if (FAILED(hr)) {
      delete object;
      return hr;
    }
    // The non-delegating calls act on the object itself; with an outer object, plain AddRef and
    // Release would go to that one. The temporary reference spans the query, and after a success
    // the caller's own reference outlives the release.
    object->NonDelegatingAddRef();
    hr = object->NonDelegatingQueryInterface(iid, out);
    object->NonDelegatingRelease();
    return hr;
  }

  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override
  {
    if (lock)
      InterlockedIncrement(&g_serverLocks);
    else
      InterlockedDecrement(&g_serverLocks);
    return S_OK;
  }

private:
  ~CDsClassFactory() { InterlockedDecrement(&g_factories); }

  volatile LONG m_cRef;
  CDsFactoryTemplate m_entry;
};

// Deletes key under root with everything below it, deepest first.
LONG DeleteKeyTree(HKEY root, const char* path)
{
  HKEY key = nullptr;
  LONG status = RegOpenKeyExA(root, path, 0, KEY_READ | KEY_WRITE, &key);
  if (status != ERROR_SUCCESS)
    return status;
  char child[256];
  // Index 0 is asked for on each pass because a deletion moves the remaining subkeys up: with A
  // and B, the passes see A, then B, then no more items.
  for (;;) {
    DWORD size = sizeof child;
    status = RegEnumKeyExA(key, 0, child, &size, nullptr, nullptr, nullptr, nullptr);
    if (status != ERROR_SUCCESS)
      break;
    char sub[600];
    snprintf(sub, sizeof sub, "%s\\%s", path, child);
    status = DeleteKeyTree(root, sub);
    if (status != ERROR_SUCCESS) {
      RegCloseKey(key);
      return status;
    }
  }
  // The handle is closed before the key itself is deleted; by now its subkeys are gone, which
  // RegDeleteKeyA requires on Windows NT.
  RegCloseKey(key);
  return RegDeleteKeyA(root, path);
}

}  // namespace

HRESULT DsDllGetClassObject(const CDsFactoryTemplate* templates, int count, REFCLSID clsid, REFIID iid, void** out)
{
  if (!out)
    return E_POINTER;
  *out = nullptr;
  if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IClassFactory))
    return E_NOINTERFACE;
  for (int i = 0; i < count; ++i) {
    const CDsFactoryTemplate& entry = templates[i];
    if (!entry.m_ClsID || !IsEqualCLSID(*entry.m_ClsID, clsid) || !entry.m_lpfnNew)
      continue;
    // The factory starts with a count of 0 and gets its first reference from QueryInterface. That
    // call cannot fail here, since iid was checked above; a failure would leak the factory.
    CDsClassFactory* factory = new (std::nothrow) CDsClassFactory(entry);
    if (!factory)
      return E_OUTOFMEMORY;
    return factory->QueryInterface(iid, out);
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT DsDllCanUnloadNow()
{
  return g_serverLocks > 0 || g_factories > 0 || CDsUnknown::GetLiveObjects() > 0 ? S_FALSE : S_OK;
}

BOOL DsDllEntryPoint(HINSTANCE module, DWORD reason, const CDsFactoryTemplate* templates, int count)
{
  // Thread attach and detach change nothing and report success.
  if (reason != DLL_PROCESS_ATTACH && reason != DLL_PROCESS_DETACH)
    return TRUE;
  const BOOL loading = reason == DLL_PROCESS_ATTACH;
  if (loading) {
    g_module = module;
    OSVERSIONINFOA version = {};
    // GetVersionExA needs the structure size filled in first. If the call fails, g_platform keeps
    // its value.
    version.dwOSVersionInfoSize = sizeof version;
    if (GetVersionExA(&version))
      g_platform = version.dwPlatformId;
  }
  for (int i = 0; i < count; ++i) {
    if (templates[i].m_lpfnInit)
      templates[i].m_lpfnInit(loading, templates[i].m_ClsID);
  }
  return TRUE;
}

HINSTANCE DsGetModuleInstance()
{
  return g_module;
}

void DsSetModuleInstance(HINSTANCE module)
{
  g_module = module;
}

DWORD DsGetPlatform()
{
  return g_platform;
}

HRESULT DsDllUnregisterServer(const CDsFactoryTemplate* templates, int count)
{
  HRESULT hr = S_OK;
  for (int i = count - 1; i >= 0; --i) {
    const CLSID* clsid = templates[i].m_ClsID;
    if (!clsid)
      continue;
    IAMovieSetup* setup = nullptr;
    // COM finds the class through its registration, so this has to come before the key is deleted
    // below. The calling thread must have COM initialised.
    hr = CoCreateInstance(*clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IAMovieSetup, reinterpret_cast<void**>(&setup));
    if (SUCCEEDED(hr) && setup) {
      hr = setup->Unregister();
      setup->Release();
    } else if (hr == E_NOINTERFACE || hr == VFW_E_NEED_OWNER) {
      // A class without IAMovieSetup, such as a CDsFilter whose GetSetupData returns null, has no
      // filter record to remove, but its key is still deleted.
      hr = S_OK;
    }
    if (FAILED(hr))
      break;
    wchar_t wide[40] = {};
    char text[40] = {};
    // The text form has 38 characters and a terminator, so 40 places suffice, and it is plain
    // ASCII, so the narrowing loses nothing. With the prefix, path takes 6 + 38 = 44 characters.
    StringFromGUID2(*clsid, wide, 40);
    for (int c = 0; c < 39 && wide[c]; ++c)
      text[c] = static_cast<char>(wide[c]);
    char path[64];
    snprintf(path, sizeof path, "CLSID\\%s", text);
    const LONG status = DeleteKeyTree(HKEY_CLASSES_ROOT, path);
    hr = status == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(status);
    if (FAILED(hr))
      break;
  }
  return hr;
}
