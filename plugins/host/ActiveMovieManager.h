// CActiveMovieManager: the plug-in host's factory registry and the COM
// entry points it serves. A plug-in module registers its factories with
// AddFactory on process attach; its own DllGetClassObject and
// DllCanUnloadNow forward to the ones here, its DllRegisterServer calls
// DllRegisterServer with its own module handle, its DllUnregisterServer
// calls DllUnregisterServer with its own module handle, and on process
// detach it withdraws its entries with WithdrawFactories.
//
// The tables are shared by every module of the process: 192 classes in
// all, 64 of each kind (in-place, buffer-to-buffer, page).
#pragma once

#include "plugins/host/NXPlugApi.h"
#include "plugins/host/PlugInFactories.h"

// Classes in all, and factories of one kind.
constexpr int kMaxPlugInClasses = 192;
constexpr int kMaxPlugInsOfKind = 64;

class NXPLUG_API CActiveMovieManager
{
public:
  // E_POINTER for a null factory, E_UNEXPECTED when the tables are full.
  // A filter factory's description is its IPlugInInfo base.
  static HRESULT AddFactory(IInPlaceFactory* factory);
  static HRESULT AddFactory(IBufToBufFactory* factory);
  static HRESULT AddFactory(IPropPageFactory* factory);

  // The class factory of a registered class (IUnknown or IClassFactory).
  static HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** out);
  // S_FALSE while a lock is held or an object made here lives.
  static HRESULT DllCanUnloadNow();

  // Writes the class keys, filter-mapper entries and "NorvantaPlugIns"
  // descriptions of module's classes, with module's path.
  static HRESULT DllRegisterServer(HMODULE module);
  // Removes the class keys and filter-mapper entries of module's classes,
  // as registration writes only those; SELFREG_E_CLASS when module has no
  // classes to remove.
  static HRESULT DllUnregisterServer(HMODULE module);

  // Drops every entry that module registered; a module calls it when it
  // is unloaded (or fails its load), so that no entry outlives its factory.
  static void WithdrawFactories(HMODULE module);

  // The number of registered classes.
  static int GetClassCount();
};

// Also exported under the plain names: "DllRegisterServer" (taking the
// module handle), "DllUnregisterServer" (without an argument: the classes
// of the module that calls it), "DllGetClassObject", "DllCanUnloadNow" and:

// Loads the module file at path, calls its "DllRegisterServer" and unloads
// it: 1 registered, 0 not.
extern "C" NXPLUG_API BOOL WINAPI RegisterAX(const char* path);
