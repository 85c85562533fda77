// CDsEnumPins: IEnumPins over a filter's pins, holding a reference on the
// filter.
#pragma once

#include "platform/dshow/DsTypes.h"

class CDsFilter;

class CDsEnumPins final : public IEnumPins
{
public:
  // A new enumerator with one reference, at position; null when out of memory.
  static CDsEnumPins* Create(CDsFilter* filter, int position);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE Next(ULONG count, IPin** pins, ULONG* fetched) override;
  HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
  HRESULT STDMETHODCALLTYPE Reset() override;
  HRESULT STDMETHODCALLTYPE Clone(IEnumPins** copy) override;

private:
  CDsEnumPins(CDsFilter* filter, int position);
  ~CDsEnumPins();

  volatile LONG m_cRef;
  CDsFilter* m_pFilter;
  int m_position;
};
