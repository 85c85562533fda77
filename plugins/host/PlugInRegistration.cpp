// Registration of a plug-in module's classes: COM class keys, the filter
// mapper's entries of its filters and their "NorvantaPlugIns" descriptions.
#include <oleauto.h>

#include <cstdio>
#include <cstring>

#include "plugins/host/ActiveMovieManager.h"
#include "plugins/host/FactoryTables.h"
#include "plugins/host/PlugInFormat.h"

namespace {

// Keeps the layer's module handle on module for the life of the scope.
class CModuleInstanceScope
{
public:
  explicit CModuleInstanceScope(HMODULE module) : m_kept(DsGetModuleInstance()) { DsSetModuleInstance(module); }
  ~CModuleInstanceScope() { DsSetModuleInstance(m_kept); }

private:
  HINSTANCE m_kept;
};

// An open registry key, closed when the scope ends.
class CKey
{
public:
  CKey() = default;
  ~CKey()
  {
    if (m_key)
      RegCloseKey(m_key);
  }
  CKey(const CKey&) = delete;
  CKey& operator=(const CKey&) = delete;

  bool Create(HKEY root, const char* path)
  {
    return RegCreateKeyExA(root, path, 0, nullptr, 0, KEY_WRITE, nullptr, &m_key, nullptr) == ERROR_SUCCESS;
  }
  bool SetString(const char* name, const char* value)
  {
    return RegSetValueExA(m_key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                          static_cast<DWORD>(strlen(value) + 1)) == ERROR_SUCCESS;
  }
  bool SetDword(const char* name, DWORD value)
  {
    return RegSetValueExA(m_key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
           ERROR_SUCCESS;
  }
  HKEY Get() const { return m_key; }

private:
  HKEY m_key = nullptr;
};

// A wide text in the ANSI code page, into size bytes; false when it does
// not fit or cannot be converted.
bool ToAnsi(const wchar_t* text, char* target, int size)
{
  if (!text)
    return false;
  return WideCharToMultiByte(CP_ACP, 0, text, -1, target, size, nullptr, nullptr) > 0;
}

// The failure of a step that produced no HRESULT of its own.
HRESULT LastErrorResult(HRESULT fallback)
{
  const DWORD error = GetLastError();
  return error ? HRESULT_FROM_WIN32(error) : fallback;
}

// The class key of one entry: "CLSID\{...}" with its name, and
// "InprocServer32" with the module path and "Both".
HRESULT WriteClassKey(const char* clsidText, const wchar_t* name, const char* modulePath)
{
  char ansiName[128];
  if (!ToAnsi(name, ansiName, sizeof ansiName))
    return LastErrorResult(E_INVALIDARG);
  char path[80];
  snprintf(path, sizeof path, "CLSID\\%s", clsidText);
  CKey classKey;
  if (!classKey.Create(HKEY_CLASSES_ROOT, path) || !classKey.SetString(nullptr, ansiName))
    return LastErrorResult(E_ACCESSDENIED);
  CKey server;
  if (!server.Create(classKey.Get(), "InprocServer32") || !server.SetString(nullptr, modulePath) ||
      !server.SetString("ThreadingModel", "Both"))
    return LastErrorResult(E_ACCESSDENIED);
  return S_OK;
}

// "NorvantaPlugIns\{...}" with the description, help file and topic.
HRESULT WriteDescriptionKey(const char* clsidText, IPlugInInfo* info)
{
  char path[80];
  snprintf(path, sizeof path, "NorvantaPlugIns\\%s", clsidText);
  CKey key;
  if (!key.Create(HKEY_CLASSES_ROOT, path))
    return LastErrorResult(E_ACCESSDENIED);
  const char* description = info->GetDescription();
  if (description && !key.SetString("Description", description))
    return LastErrorResult(E_ACCESSDENIED);
  const char* helpFile = info->GetHelpFilePath();
  if (helpFile && !key.SetString("HelpFilePath", helpFile))
    return LastErrorResult(E_ACCESSDENIED);
  if (!key.SetDword("HelpFileTopic", info->GetHelpFileTopic()))
    return LastErrorResult(E_ACCESSDENIED);
  return S_OK;
}

// The type library in the module's resources, registered with its path;
// a module without one changes nothing.
void RegisterTypeLibrary(const wchar_t* modulePath)
{
  ITypeLib* library = nullptr;
  if (SUCCEEDED(LoadTypeLib(modulePath, &library)) && library) {
    RegisterTypeLib(library, const_cast<LPOLESTR>(modulePath), nullptr);
    library->Release();
  }
}

HRESULT RegisterEntry(int entry, IFilterMapper* mapper, const char* modulePath)
{
  const CDsFactoryTemplate& entryTemplate = CFactoryTables::GetTemplates()[entry];
  wchar_t wideId[40] = {};
  char clsidText[64];
  if (!StringFromGUID2(*entryTemplate.m_ClsID, wideId, 40) || !ToAnsi(wideId, clsidText, 63))
    return LastErrorResult(E_INVALIDARG);
  HRESULT hr = WriteClassKey(clsidText, entryTemplate.m_Name, modulePath);
  if (FAILED(hr))
    return hr;
  IPlugInInfo* info = CFactoryTables::GetInfo(entry);
  if (!info)
    return S_OK;
  hr = DsRegisterSetupFilter(mapper, PlugInMapperRecord(entryTemplate.m_ClsID, entryTemplate.m_Name, kPlugInRegisterMerit));
  if (FAILED(hr))
    return hr;
  return WriteDescriptionKey(clsidText, info);
}

}  // namespace

HRESULT CActiveMovieManager::DllRegisterServer(HMODULE module)
{
  CModuleInstanceScope instance(module);
  IFilterMapper* mapper = nullptr;
  HRESULT hr = DsCreateFilterMapper(&mapper);
  if (FAILED(hr)) {
    MessageBoxA(nullptr, "DirectShow not installed", "Plug-In Error", MB_OK);
    return hr;
  }
  char modulePath[MAX_PATH + 1] = {};
  wchar_t wideModulePath[MAX_PATH + 1] = {};
  const DWORD length = GetModuleFileNameA(module, modulePath, MAX_PATH);
  if (length == 0 || length >= MAX_PATH ||
      MultiByteToWideChar(CP_ACP, 0, modulePath, -1, wideModulePath, MAX_PATH + 1) == 0) {
    // A failed step is a failed registration, never the success before it.
    hr = LastErrorResult(E_FAIL);
  } else {
    RegisterTypeLibrary(wideModulePath);
    // Only this module's entries: another module's classes are not served
    // from this file.
    for (int entry = 0; entry < CFactoryTables::GetTemplateCount() && SUCCEEDED(hr); ++entry) {
      if (CFactoryTables::GetOwner(entry) == module)
        hr = RegisterEntry(entry, mapper, modulePath);
    }
  }
  mapper->Release();
  return hr;
}
