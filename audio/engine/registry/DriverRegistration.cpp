// Registration of driver classes and the per-user list of driver classes.
#include <objbase.h>

#include <cstdio>

#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/registry/AudRegistry.h"

namespace {

// Size of a class in registry form with its terminator, with room to spare.
const int GuidTextSize = 64;

// An open registry key, closed when it goes out of scope.
class CScopedKey
{
public:
  CScopedKey() = default;
  ~CScopedKey()
  {
    if (m_hKey)
      RegCloseKey(m_hKey);
  }
  CScopedKey(const CScopedKey&) = delete;
  CScopedKey& operator=(const CScopedKey&) = delete;

  bool Open(HKEY parent, const char* path)
  {
    return RegOpenKeyExA(parent, path, 0, KEY_READ | KEY_WRITE, &m_hKey) == ERROR_SUCCESS;
  }
  bool Create(HKEY parent, const char* path)
  {
    return RegCreateKeyExA(parent, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                           KEY_READ | KEY_WRITE, nullptr, &m_hKey, nullptr) == ERROR_SUCCESS;
  }
  bool SetString(const char* name, const char* text)
  {
    return RegSetValueExA(m_hKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                          static_cast<DWORD>(lstrlenA(text) + 1)) == ERROR_SUCCESS;
  }
  operator HKEY() const { return m_hKey; }

private:
  HKEY m_hKey = nullptr;
};

void IndexName(int index, char (&name)[16])
{
  std::snprintf(name, sizeof name, "%d", index);
}

} // namespace

HRESULT AudGuidToRegistryForm(REFGUID clsid, char* out, int outSize)
{
  wchar_t wide[GuidTextSize];
  if (!StringFromGUID2(clsid, wide, GuidTextSize))
    return E_FAIL;
  return WideToAnsi(wide, out, outSize);
}

HRESULT AudRegisterDriver(GUID clsid, const char* description, const char* path)
{
  if (!description || !path)
    return AudSetHR(E_INVALIDARG);
  char classText[GuidTextSize];
  if (FAILED(AudGuidToRegistryForm(clsid, classText, GuidTextSize)))
    return AudSetHR(E_FAIL);

  CScopedKey classes;
  if (!classes.Open(HKEY_CLASSES_ROOT, "CLSID"))
    return AudSetHR(E_FAIL);
  CScopedKey classKey;
  if (!classKey.Create(classes, classText) || !classKey.SetString(nullptr, description))
    return AudSetHR(E_FAIL);
  CScopedKey server;
  if (!server.Create(classKey, "InprocServer32") || !server.SetString(nullptr, path))
    return AudSetHR(E_FAIL);

  CScopedKey drivers;
  if (!drivers.Create(HKEY_LOCAL_MACHINE, AUD_DRIVERS_KEY))
    return AudSetHR(E_FAIL);
  CScopedKey driverKey;
  if (!driverKey.Create(drivers, classText) || !driverKey.SetString(nullptr, description))
    return AudSetHR(E_FAIL);
  return S_OK;
}

HRESULT AudUnregisterDriver(GUID clsid)
{
  char classText[GuidTextSize];
  if (FAILED(AudGuidToRegistryForm(clsid, classText, GuidTextSize)))
    return AudSetHR(E_FAIL);

  CScopedKey classes;
  if (!classes.Open(HKEY_CLASSES_ROOT, "CLSID"))
    return AudSetHR(E_FAIL);
  // The class key has a subkey, which RegDeleteKey would refuse.
  RegDeleteTreeA(classes, classText);

  CScopedKey drivers;
  if (!drivers.Create(HKEY_LOCAL_MACHINE, AUD_DRIVERS_KEY))
    return AudSetHR(E_FAIL);
  RegDeleteTreeA(drivers, classText);
  return S_OK;
}

HRESULT AudGetDriverCLSID(int index, GUID* clsid)
{
  if (!clsid)
    return AudSetHR(E_POINTER);
  CScopedKey drivers;
  if (!drivers.Open(HKEY_CURRENT_USER, AUD_DRIVERS_KEY))
    return AudSetHR(E_FAIL);

  char name[16];
  IndexName(index, name);
  char text[GuidTextSize + 1] = "";
  DWORD type = 0;
  DWORD size = GuidTextSize;
  if (RegQueryValueExA(drivers, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) !=
          ERROR_SUCCESS ||
      type != REG_SZ)
    return AudSetHR(E_FAIL);
  text[GuidTextSize] = '\0';

  wchar_t wide[GuidTextSize + 1];
  HRESULT hr = AnsiToWide(text, wide, GuidTextSize + 1);
  if (SUCCEEDED(hr))
    hr = CLSIDFromString(wide, clsid);
  if (FAILED(hr))
    return AudSetHR(hr);
  return S_OK;
}

HRESULT AudSetDriverCLSID(int index, GUID clsid)
{
  char classText[GuidTextSize];
  if (FAILED(AudGuidToRegistryForm(clsid, classText, GuidTextSize)))
    return AudSetHR(E_FAIL);
  CScopedKey drivers;
  if (!drivers.Create(HKEY_CURRENT_USER, AUD_DRIVERS_KEY))
    return AudSetHR(E_FAIL);
  char name[16];
  IndexName(index, name);
  if (!drivers.SetString(name, classText))
    return AudSetHR(E_FAIL);
  return S_OK;
}
