#include "plugins/host/ActiveMovieManager.h"

#include <vector>

#include "plugins/host/FactoryTables.h"

namespace {

// SELFREG_E_CLASS, the self-registration failure "classes not removed"
// (<olectl.h> declares its own DllRegisterServer, which differs from ours).
const HRESULT kClassesNotRemoved = static_cast<HRESULT>(0x80040201L);

template <class TFactory>
HRESULT AddFilterFactory(EFactoryKind kind, TFactory* factory)
{
  if (!factory)
    return E_POINTER;
  // The description is the factory's second base.
  IPlugInInfo* info = dynamic_cast<IPlugInInfo*>(factory);
  return CFactoryTables::Add(kind, factory, info, factory->GetName(), factory->GetCLSID(), ModuleOfObject(factory));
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
                             ModuleOfObject(factory));
}

HRESULT CActiveMovieManager::DllGetClassObject(REFCLSID clsid, REFIID iid, void** out)
{
  return DsDllGetClassObject(CFactoryTables::GetTemplates(), CFactoryTables::GetTemplateCount(), clsid, iid, out);
}

HRESULT CActiveMovieManager::DllCanUnloadNow()
{
  return DsDllCanUnloadNow();
}

HRESULT CActiveMovieManager::DllUnregisterServer(HMODULE module)
{
  // Only module's entries, in their table order: the tables are shared by
  // every module of the process, whose classes are not this module's to
  // remove.
  std::vector<CDsFactoryTemplate> own;
  for (int entry = 0; entry < CFactoryTables::GetTemplateCount(); ++entry) {
    if (CFactoryTables::GetOwner(entry) == module)
      own.push_back(CFactoryTables::GetTemplates()[entry]);
  }
  // A module without classes is not unregistered: removing nothing is no
  // success to report.
  if (own.empty())
    return kClassesNotRemoved;
  return DsDllUnregisterServer(own.data(), static_cast<int>(own.size()));
}

void CActiveMovieManager::WithdrawFactories(HMODULE module)
{
  CFactoryTables::Withdraw(module);
}

int CActiveMovieManager::GetClassCount()
{
  return CFactoryTables::GetTemplateCount();
}
