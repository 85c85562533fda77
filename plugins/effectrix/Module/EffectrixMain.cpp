// The module's entry function and COM entry points: the factories register
// with NXPlug on load, and NXPlug serves the class objects and the
// registration.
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

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** out)
{
    return CActiveMovieManager::DllGetClassObject(clsid, iid, out);
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow()
{
    return CActiveMovieManager::DllCanUnloadNow();
}

extern "C" HRESULT STDAPICALLTYPE DllRegisterServer()
{
    return CActiveMovieManager::DllRegisterServer(GetEffectrixModule());
}

extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer()
{
    return CActiveMovieManager::DllUnregisterServer(GetEffectrixModule());
}
