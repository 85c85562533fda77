/*
 * Turns a factory kind and slot number into a plain function pointer. A creation function receives
 * only the outer object and the result, so the slot number is compiled into a function of its own,
 * which looks up its factory when called.
 */
#include "plugins/host/KindEntryPoints.h"

#include <array>
#include <utility>

#include "plugins/host/BufToBufPlugInFilter.h"
#include "plugins/host/InPlacePlugInFilter.h"
#include "plugins/host/PlugInPropertyPage.h"

namespace {

template <int Slot>
CDsUnknown* CreateInPlace(IUnknown* outer, HRESULT* hr)
{
  // The slot is untyped and the cast checks nothing: Add must have been given an IInPlaceFactory
  // pointer for this kind. An emptied slot yields null, which CreateInstance answers with
  // E_UNEXPECTED.
  return CInPlacePlugInFilter::CreateInstance(
      static_cast<IInPlaceFactory*>(CFactoryTables::GetFactory(FactoryKindInPlace, Slot)), outer, hr);
}

template <int Slot>
CDsUnknown* CreateBufToBuf(IUnknown* outer, HRESULT* hr)
{
  return CBufToBufPlugInFilter::CreateInstance(
      static_cast<IBufToBufFactory*>(CFactoryTables::GetFactory(FactoryKindBufToBuf, Slot)), outer, hr);
}

template <int Slot>
CDsUnknown* CreatePage(IUnknown* outer, HRESULT* hr)
{
  return CPlugInPropertyPage::CreateInstance(
      static_cast<IPropPageFactory*>(CFactoryTables::GetFactory(FactoryKindPage, Slot)), outer, hr);
}

template <int... Slots>
constexpr std::array<std::array<DsCreateObjectFn, sizeof...(Slots)>, FactoryKindCount> MakeEntryPoints(
    std::integer_sequence<int, Slots...>)
{
  // The rows must follow the values of EFactoryKind, which index them.
  return {{{{&CreateInPlace<Slots>...}}, {{&CreateBufToBuf<Slots>...}}, {{&CreatePage<Slots>...}}}};
}

const auto kEntryPoints = MakeEntryPoints(std::make_integer_sequence<int, CFactoryTables::kMaxOfKind>());

}  // namespace

DsCreateObjectFn GetKindEntryPoint(EFactoryKind kind, int slot)
{
  if (kind < 0 || kind >= FactoryKindCount || slot < 0 || slot >= CFactoryTables::kMaxOfKind)
    return nullptr;
  return kEntryPoints[kind][static_cast<size_t>(slot)];
}
