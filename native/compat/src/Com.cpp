// The calling thread's use of the COM library, and class creation in a
// program without a class registry.
#include "CompatInternal.h"

#include <objbase.h>

namespace {
thread_local int t_initialisations = 0;
}

HRESULT CoInitialize(LPVOID)
{
    return t_initialisations++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize()
{
    if (t_initialisations > 0)
        --t_initialisations;
}

HRESULT CoCreateInstance(REFCLSID, IUnknown*, DWORD, REFIID, LPVOID* object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    return t_initialisations > 0 ? REGDB_E_CLASSNOTREG : CO_E_NOTINITIALIZED;
}

void CoFreeUnusedLibraries()
{
}
