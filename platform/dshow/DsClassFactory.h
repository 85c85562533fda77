// The class factory of the layer's COM modules and the module entry points
// it serves. A module describes its classes in a template table (name,
// class id, creation routine, initialisation routine); DsDllGetClassObject
// hands out a class factory for an entry of it, DsDllCanUnloadNow answers
// while objects or locks live, DsDllEntryPoint records the module and runs
// the initialisation routines.
#pragma once

#include "platform/dshow/DsUnknown.h"

// Makes a new object with the controlling outer object (or null); the
// result is the object (its non-delegating IUnknown through GetInner), or
// null with the reason in *hr. A non-null object with a failing *hr is
// deleted by the caller.
typedef CDsUnknown* (*DsCreateObjectFn)(IUnknown* outer, HRESULT* hr);
// Called with TRUE when the module is loaded and FALSE when it goes.
typedef void (*DsInitRoutineFn)(BOOL loading, const CLSID* clsid);

struct CDsFactoryTemplate
{
  const wchar_t* m_Name;
  const CLSID* m_ClsID;
  DsCreateObjectFn m_lpfnNew;
  DsInitRoutineFn m_lpfnInit;
};

// The class factory of the first entry of templates[0..count) with clsid:
// only IUnknown and IClassFactory can be asked for (else E_NOINTERFACE), an
// unknown class id gives CLASS_E_CLASSNOTAVAILABLE.
HRESULT DsDllGetClassObject(const CDsFactoryTemplate* templates, int count, REFCLSID clsid, REFIID iid, void** out);
// S_FALSE while a server lock is held or an object of the layer lives.
HRESULT DsDllCanUnloadNow();
// The module's entry function: records module and platform on attach and
// calls every entry's initialisation routine.
BOOL DsDllEntryPoint(HINSTANCE module, DWORD reason, const CDsFactoryTemplate* templates, int count);

// The module handle the layer's registration works with (the module's
// own, or another while a host registers that one).
HINSTANCE DsGetModuleInstance();
void DsSetModuleInstance(HINSTANCE module);
// The platform recorded at attach (VER_PLATFORM_WIN32_NT or _WINDOWS).
DWORD DsGetPlatform();

// Removes every class of templates[0..count), last to first: creates the
// class in-process for IAMovieSetup and calls its Unregister (classes
// without it are skipped), then deletes its key under HKEY_CLASSES_ROOT
// "CLSID". The last HRESULT; a failure stops.
HRESULT DsDllUnregisterServer(const CDsFactoryTemplate* templates, int count);
