// CDriverServer: what the exported entry points of a driver library do. A
// driver keeps one static instance over its class factory and defines its
// entry points (DllMain, DllGetClassObject, DllCanUnloadNow,
// DllRegisterServer, DllUnregisterServer) with VLW_DRIVER_SERVER_ENTRY_POINTS,
// which forward to it.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <unknwn.h>

#include "audio/engine/AudApi.h"
#include "audio/engine/driver/BaseClassFactory.h"

class VLWAUD_API CDriverServer
{
public:
  // The driver's class id and the description it is registered under.
  CDriverServer(CBaseClassFactory& factory, REFCLSID clsid, const char* description);

  CDriverServer(const CDriverServer&) = delete;
  CDriverServer& operator=(const CDriverServer&) = delete;

  // DllMain: keeps the module handle on attach; thread calls are not wanted.
  BOOL OnDllMain(HINSTANCE instance, DWORD reason);
  HINSTANCE GetInstance() const { return m_hInstance; }

  // The factory for the driver's class id (or GUID_NULL);
  // CLASS_E_CLASSNOTAVAILABLE for another class, E_INVALIDARG (out null)
  // when the factory lacks iid.
  HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** out);
  HRESULT CanUnloadNow() const { return m_factory.DllCanUnloadNow(); }
  // Registers the library's own path as the driver; E_FAIL when the path
  // cannot be had.
  HRESULT Register() const;
  HRESULT Unregister() const;

private:
  CBaseClassFactory& m_factory;
  const CLSID& m_clsid;
  const char* m_pszDescription;
  HINSTANCE m_hInstance;
};

// Defines the driver library's entry points over the CDriverServer server.
#define VLW_DRIVER_SERVER_ENTRY_POINTS(server)                                                        \
  extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)                           \
  {                                                                                                   \
    return (server).OnDllMain(instance, reason);                                                      \
  }                                                                                                   \
  extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, \
                                                                            void** out)                 \
  {                                                                                                   \
    return (server).GetClassObject(clsid, iid, out);                                                  \
  }                                                                                                   \
  extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllCanUnloadNow()                          \
  {                                                                                                   \
    return (server).CanUnloadNow();                                                                   \
  }                                                                                                   \
  extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllRegisterServer()                        \
  {                                                                                                   \
    return (server).Register();                                                                       \
  }                                                                                                   \
  extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllUnregisterServer()                      \
  {                                                                                                   \
    return (server).Unregister();                                                                     \
  }
