/*
 * Connects a driver library's entry points to its class factory and registry entry. OnDllMain must
 * have seen the process attach before Register runs, since it records the module whose path is
 * registered.
 */
#include "audio/engine/driver/DriverServer.h"

#include "audio/engine/registry/AudRegistry.h"

CDriverServer::CDriverServer(CBaseClassFactory& factory, REFCLSID clsid, const char* description)
  : m_factory(factory), m_clsid(clsid), m_pszDescription(description), m_hInstance(nullptr)
{
}

BOOL CDriverServer::OnDllMain(HINSTANCE instance, DWORD reason)
{
  if (reason != DLL_PROCESS_ATTACH)
    return reason == DLL_PROCESS_DETACH;
  m_hInstance = instance;
  DisableThreadLibraryCalls(instance);
  return TRUE;
}

HRESULT CDriverServer::GetClassObject(REFCLSID clsid, REFIID iid, void** out)
{
  if (!IsEqualCLSID(clsid, m_clsid) && !IsEqualCLSID(clsid, GUID_NULL))
    return CLASS_E_CLASSNOTAVAILABLE;
  // Every failure of the query, a null out included, is reported as E_INVALIDARG.
  if (FAILED(m_factory.QueryInterface(iid, out))) {
    if (out)
      *out = nullptr;
    return E_INVALIDARG;
  }
  return S_OK;
}

HRESULT CDriverServer::Register() const
{
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(m_hInstance, path, MAX_PATH);
  // A result equal to the buffer size means the path was cut off, and a shortened path must not be
  // registered.
  if (length == 0 || length >= MAX_PATH)
    return E_FAIL;
  return AudRegisterDriver(m_clsid, m_pszDescription, path);
}

HRESULT CDriverServer::Unregister() const
{
  return AudUnregisterDriver(m_clsid);
}
