/*
 * Loads one type description under a lock and caches it, so that simultaneous first callers share
 * a single load.
 */
#include "plugins/effectrix/Effect/EffectTypeInfo.h"

#include <oleauto.h>

#include <mutex>

#include "plugins/effectrix/Effect/PlugInParams.h"

namespace {

std::mutex theTypeInfoLock;
ITypeInfo* theTypeInfo = nullptr;

}

ITypeInfo* GetPlugInParamsTypeInfo()
{
    std::lock_guard<std::mutex> hold(theTypeInfoLock);
    if (theTypeInfo)
        return theTypeInfo;
    ITypeLib* library = nullptr;
    if (FAILED(LoadRegTypeLib(LIBID_PlugInTypeLibrary, 1, 0, 0, &library)) || !library)
        return nullptr;
    ITypeInfo* info = nullptr;
    if (FAILED(library->GetTypeInfoOfGuid(IID_IPlugInParams, &info)))
        info = nullptr;
    // The type info keeps its library alive, so this reference can go.
    library->Release();
    // The cache keeps the reference; callers that pass the pointer on must AddRef it.
    theTypeInfo = info;
    return theTypeInfo;
}
