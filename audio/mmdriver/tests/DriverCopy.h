// A copy of the driver library in a folder of its own, so that its settings
// file (AUDMM.INI beside the library) and its one driver object belong to
// one test alone.
#pragma once

#include <objbase.h>

#include <string>

#include "audio/mmdriver/tests/MMTestSupport.h"

typedef HRESULT(STDAPICALLTYPE* GetClassObjectProc)(REFCLSID, REFIID, void**);

class CDriverCopy
{
public:
  explicit CDriverCopy(const char* name, const std::string& settings = "")
      : m_folder(name), m_path(m_folder / "VLWAUDMM.DLL")
  {
    CopyFileA((MMTestProgramFolder() + "VLWAUDMM.DLL").c_str(), m_path.c_str(), FALSE);
    if (!settings.empty())
      WriteTextFile(m_folder / "AUDMM.INI", settings);
    MarkProfiled(m_folder / "AUDMM.INI");
  }
  ~CDriverCopy()
  {
    if (m_module)
      FreeLibrary(m_module);
  }
  const std::string& Path() const { return m_path; }
  std::string Settings() const { return m_folder / "AUDMM.INI"; }
  HMODULE Load()
  {
    if (!m_module)
      m_module = LoadLibraryA(m_path.c_str());
    return m_module;
  }
  template <class T>
  T Proc(const char* name)
  {
    return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(Load(), name)));
  }
  IClassFactory* Factory(REFCLSID clsid = GUID_NULL)
  {
    IClassFactory* factory = nullptr;
    auto get = Proc<GetClassObjectProc>("DllGetClassObject");
    if (get && FAILED(get(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory))))
      return nullptr;
    return factory;
  }

private:
  CMMTestFolder m_folder;
  std::string m_path;
  HMODULE m_module = nullptr;
};
