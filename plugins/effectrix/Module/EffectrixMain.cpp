// The module's entry function and COM entry points: the factories register
// with NXPlug on load, and NXPlug serves the class objects and the
// registration. The entry points have names of their own, exported under
// the COM names by Effectrix.def: NXPlug exports those names too, and in
// the 32-bit build, where this module's own are decorated (@0), the linker
// would export NXPlug's imported ones in their place.
#include "plugins/effectrix/Module/EffectrixFactories.h"
#include "plugins/effectrix/Module/ModuleTexts.h"
#include "plugins/host/ActiveMovieManager.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        SetEffectrixModule(module);
        DisableThreadLibraryCalls(module);
        // A refused registration fails the load: none may outlive it.
        if (FAILED(CActiveMovieManager::AddFactory(static_cast<IInPlaceFactory*>(&theEffectFactory))) ||
            FAILED(CActiveMovieManager::AddFactory(&theReverbPageFactory)) ||
            FAILED(CActiveMovieManager::AddFactory(&theChorusPageFactory))) {
            CActiveMovieManager::WithdrawFactories(module);
            return FALSE;
        }
    } else if (reason == DLL_PROCESS_DETACH) {
        CActiveMovieManager::WithdrawFactories(module);
    }
    return TRUE;
}

extern "C" HRESULT STDAPICALLTYPE EffectrixGetClassObject(REFCLSID clsid, REFIID iid, void** out)
{
    return CActiveMovieManager::DllGetClassObject(clsid, iid, out);
}

extern "C" HRESULT STDAPICALLTYPE EffectrixCanUnloadNow()
{
    return CActiveMovieManager::DllCanUnloadNow();
}

extern "C" HRESULT STDAPICALLTYPE EffectrixRegisterServer()
{
    return CActiveMovieManager::DllRegisterServer(GetEffectrixModule());
}

extern "C" HRESULT STDAPICALLTYPE EffectrixUnregisterServer()
{
    return CActiveMovieManager::DllUnregisterServer(GetEffectrixModule());
}
