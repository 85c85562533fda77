/*
 * Registers a test plug-in in two steps, the COM class in the registry and then the entry in the
 * DirectShow filter mapper, and finds it again through the mapper by its name. The constructor
 * derives class id, name and registry key from one number, and the later steps and the destructor
 * work from these. COM must be initialised on the calling thread for the constructor, the
 * destructor and the lookup, as each creates the mapper.
 */
#include "platform/dshow/testfx/TestPlugInRegistration.h"

#include <oleauto.h>

#include <cwchar>

namespace {

volatile LONG g_serial = 0;

const wchar_t kModuleName[] = L"VLWTFX.DLL";

// The test plug-in module's path: beside the running program.
bool ModulePath(wchar_t* path, DWORD size)
{
  const DWORD n = GetModuleFileNameW(nullptr, path, size);
  // A result equal to the size means that the path was cut off, so it is refused like a failure.
  if (n == 0 || n >= size)
    return false;
  wchar_t* slash = wcsrchr(path, L'\\');
  // Counts the directory with its backslash, the module name and the final null: for C:\T\a.exe
  // that is 5 + 10 + 1 = 16 characters.
  if (!slash || static_cast<size_t>(slash + 1 - path) + wcslen(kModuleName) + 1 > size)
    return false;
  wcscpy(slash + 1, kModuleName);
  return true;
}

LONG SetString(HKEY key, const wchar_t* name, const wchar_t* value)
{
  // REG_SZ data is sized in bytes with the final null: the four letters of Both take 5 * 2 = 10. A
  // null name sets the key's default value.
  return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                        static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t)));
}

bool HasName(IMoniker* moniker, const wchar_t* name)
{
  IPropertyBag* bag = nullptr;
  if (FAILED(moniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag, reinterpret_cast<void**>(&bag))) || !bag)
    return false;
  VARIANT value;
  VariantInit(&value);
  bool same = false;
  // An entry without a readable string name counts as no match, not as an error.
  if (SUCCEEDED(bag->Read(L"FriendlyName", &value, nullptr)) && value.vt == VT_BSTR)
    same = wcscmp(value.bstrVal, name) == 0;
  // Frees the string that Read allocated, so the comparison has to come first.
  VariantClear(&value);
  bag->Release();
  return same;
}

}  // namespace

CTestPlugInRegistration::CTestPlugInRegistration(ETestPlugInKind kind) : m_hr(S_OK)
{
  const LONG serial = InterlockedIncrement(&g_serial);
  // The process id fills the upper bits and the serial the low byte: process 0x1234 with serial 1
  // gives 0x123401. Serials up to 255 stay clear of the process id.
  const unsigned long unique = (GetCurrentProcessId() << 8) ^ static_cast<unsigned long>(serial);
  m_clsid = TestPlugInClsid(unique, kind);
  swprintf(m_name, sizeof m_name / sizeof m_name[0], L"Test plug-in %d %08lx", static_cast<int>(kind), unique);
  wchar_t id[40] = {};
  // The text form of a GUID is 38 characters and a null, which fits in the 40; with the CLSID
  // prefix the key takes 45 of its 64.
  StringFromGUID2(m_clsid, id, 40);
  swprintf(m_clsidKey, sizeof m_clsidKey / sizeof m_clsidKey[0], L"CLSID\\%ls", id);
  m_hr = RegisterClass();
  // The mapper entry is made only once the class is registered; m_hr keeps the first failure for
  // GetResult.
  if (SUCCEEDED(m_hr))
    m_hr = RegisterWithMapper();
}

CTestPlugInRegistration::~CTestPlugInRegistration()
{
  // Runs after a failed registration too, so either entry may be absent; the results are not
  // looked at.
  TestPlugInUnregisterFromMapper(m_clsid);
  // The class key is this process's own.
  RegDeleteTreeW(HKEY_CLASSES_ROOT, m_clsidKey);
}

HRESULT CTestPlugInRegistration::RegisterClass()
{
  wchar_t path[MAX_PATH];
  if (!ModulePath(path, MAX_PATH))
    return E_FAIL;
  wchar_t serverKey[96];
  swprintf(serverKey, sizeof serverKey / sizeof serverKey[0], L"%ls\\InprocServer32", m_clsidKey);
  HKEY key = nullptr;
  // Creates the class key along with the subkey, since missing parent keys are made on the way.
  LONG status = RegCreateKeyExW(HKEY_CLASSES_ROOT, serverKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
  if (status != ERROR_SUCCESS)
    return HRESULT_FROM_WIN32(status);
  status = SetString(key, nullptr, path);
  // Both lets COM create the object directly in the caller's apartment, whichever kind that is.
  if (status == ERROR_SUCCESS)
    status = SetString(key, L"ThreadingModel", L"Both");
  RegCloseKey(key);
  return status == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(status);
}

HRESULT TestPlugInRegisterWithMapper(REFCLSID clsid, const wchar_t* name, const GUID& subtype)
{
  IFilterMapper2* mapper = nullptr;
  HRESULT hr = CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterMapper2,
                                reinterpret_cast<void**>(&mapper));
  if (FAILED(hr))
    return hr;
  // One major type and subtype pair serves both pins; it and the pin array are locals that need to
  // last only until RegisterFilter returns.
  REGPINTYPES types = {&MEDIATYPE_Audio, &subtype};
  REGFILTERPINS pins[2] = {};
  pins[0].strName = const_cast<LPWSTR>(L"In");
  pins[0].bOutput = FALSE;
  pins[0].nMediaTypes = 1;
  pins[0].lpMediaType = &types;
  pins[1].strName = const_cast<LPWSTR>(L"Out");
  pins[1].bOutput = TRUE;
  pins[1].nMediaTypes = 1;
  pins[1].lpMediaType = &types;
  REGFILTER2 filter = {};
  // Version 1 says that the pins are described by REGFILTERPINS, the rgPins member of the union.
  filter.dwVersion = 1;
  // With this merit the graph manager does not pick the plug-in by itself when it builds a graph;
  // it has to be asked for.
  filter.dwMerit = MERIT_DO_NOT_USE;
  filter.cPins = 2;
  filter.rgPins = pins;
  hr = mapper->RegisterFilter(clsid, name, nullptr, &CLSID_LegacyAmFilterCategory, nullptr, &filter);
  mapper->Release();
  return hr;
}

void TestPlugInUnregisterFromMapper(REFCLSID clsid)
{
  IFilterMapper2* mapper = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterMapper2,
                                 reinterpret_cast<void**>(&mapper)))) {
    // The category and the null instance must match those given to RegisterFilter, or the entry is
    // not found.
    mapper->UnregisterFilter(&CLSID_LegacyAmFilterCategory, nullptr, clsid);
    mapper->Release();
  }
}

HRESULT CTestPlugInRegistration::RegisterWithMapper()
{
  return TestPlugInRegisterWithMapper(m_clsid, m_name, MEDIASUBTYPE_PCM);
}

// The caller owns the one reference on the returned filter and has to release it.
IBaseFilter* CTestPlugInRegistration::CreateThroughMapper() const
{
  IFilterMapper2* mapper = nullptr;
  if (FAILED(CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterMapper2,
                              reinterpret_cast<void**>(&mapper))))
    return nullptr;
  GUID types[2] = {MEDIATYPE_Audio, MEDIASUBTYPE_PCM};
  IEnumMoniker* found = nullptr;
  IBaseFilter* filter = nullptr;
  // Asks for exact matches with an input and an output pin of PCM audio. The merit limit must be
  // as low as MERIT_DO_NOT_USE, since the plug-ins are registered with just that. The count of 1
  // means one pair, so types holds two GUIDs.
  if (SUCCEEDED(mapper->EnumMatchingFilters(&found, 0, TRUE, MERIT_DO_NOT_USE, TRUE, 1, types, nullptr, nullptr,
                                            FALSE, TRUE, 1, types, nullptr, nullptr)) &&
      found) {
    IMoniker* moniker = nullptr;
    // Ends at the first filter created; if the binding fails, filter stays null and the search
    // goes on.
    while (!filter && found->Next(1, &moniker, nullptr) == S_OK) {
      if (HasName(moniker, m_name))
        moniker->BindToObject(nullptr, nullptr, IID_IBaseFilter, reinterpret_cast<void**>(&filter));
      // Each moniker is released whether it matched or not, before Next overwrites the pointer.
      moniker->Release();
    }
    found->Release();
  }
  mapper->Release();
  return filter;
}
