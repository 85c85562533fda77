// CDsEnumMediaTypes: IEnumMediaTypes over the types a pin offers (its
// GetMediaType hook), holding a reference on the pin's filter.
#pragma once

#include "platform/dshow/DsTypes.h"

class CDsPin;

class CDsEnumMediaTypes final : public IEnumMediaTypes
{
public:
  // A new enumerator with one reference, at position; null when out of memory.
  static CDsEnumMediaTypes* Create(CDsPin* pin, int position);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE Next(ULONG count, AM_MEDIA_TYPE** types, ULONG* fetched) override;
  HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
  HRESULT STDMETHODCALLTYPE Reset() override;
  HRESULT STDMETHODCALLTYPE Clone(IEnumMediaTypes** copy) override;

private:
  CDsEnumMediaTypes(CDsPin* pin, int position);
  ~CDsEnumMediaTypes();

  volatile LONG m_cRef;
  CDsPin* m_pPin;
  int m_position;
};
