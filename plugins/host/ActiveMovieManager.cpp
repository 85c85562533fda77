#include "plugins/host/ActiveMovieManager.h"

#include "plugins/host/FactoryTables.h"

namespace {

template <class TFactory>
HRESULT AddFilterFactory(EFactoryKind kind, TFactory* factory)
{
  if (!factory)
    return E_POINTER;
  // The description is the factory's second base.
  IPlugInInfo* info = dynamic_cast<IPlugInInfo*>(factory);
  return CFactoryTables::Add(kind, factory, info, factory->GetName(), factory->GetCLSID(), ModuleOfAddress(factory));
}

}  // namespace

HRESULT CActiveMovieManager::AddFactory(IInPlaceFactory* factory)
{
  return AddFilterFactory(FactoryKindInPlace, factory);
}

HRESULT CActiveMovieManager::AddFactory(IBufToBufFactory* factory)
{
  return AddFilterFactory(FactoryKindBufToBuf, factory);
}

HRESULT CActiveMovieManager::AddFactory(IPropPageFactory* factory)
{
  if (!factory)
    return E_POINTER;
  return CFactoryTables::Add(FactoryKindPage, factory, nullptr, factory->GetName(), factory->GetCLSID(),
                             ModuleOfAddress(factory));
}

HRESULT CActiveMovieManager::DllGetClassObject(REFCLSID clsid, REFIID iid, void** out)
{
  return DsDllGetClassObject(CFactoryTables::GetTemplates(), CFactoryTables::GetTemplateCount(), clsid, iid, out);
}

HRESULT CActiveMovieManager::DllCanUnloadNow()
{
  return DsDllCanUnloadNow();
}

HRESULT CActiveMovieManager::DllUnregisterServer()
{
  return DsDllUnregisterServer(CFactoryTables::GetTemplates(), CFactoryTables::GetTemplateCount());
}

void CActiveMovieManager::WithdrawFactories(HMODULE module)
{
  CFactoryTables::Withdraw(module);
}

int CActiveMovieManager::GetClassCount()
{
  return CFactoryTables::GetTemplateCount();
}
