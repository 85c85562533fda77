// The COM library as far as the engine uses it: the calling thread's use of
// the library, and object creation by class.
//
// The native program has no class registry: no class is registered, so
// CoCreateInstance of any class fails with REGDB_E_CLASSNOTREG once the
// thread has initialised the library. Libraries that the engine loads itself
// (its driver, through LoadLibraryA and the library's DllGetClassObject) are
// the built-in modules of compat/CompatModule.h.
#pragma once

#include "compat/CompatTypes.h"

struct IUnknown;

#define CLSCTX_INPROC_SERVER 0x1UL

// Counted per thread, as the platform does: the first call of a thread gives
// S_OK, every further one S_FALSE, and each wants its CoUninitialize.
HRESULT CoInitialize(LPVOID reserved);
void CoUninitialize();
// E_POINTER without object; else *object null and CO_E_NOTINITIALIZED on a
// thread that has not initialised the library, REGDB_E_CLASSNOTREG on one
// that has.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, LPVOID* object);
// The library loaded no server of its own: there is nothing to free.
void CoFreeUnusedLibraries();
