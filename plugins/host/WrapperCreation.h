// The creation of a wrapper object (filter or page) from its factory, as
// the kinds' creation entry points do it: no factory gives E_UNEXPECTED,
// no memory E_OUTOFMEMORY, and a wrapper whose construction failed is
// deleted.
#pragma once

#include <new>

#include "platform/dshow/DsUnknown.h"

template <class TWrapper, class TFactory>
CDsUnknown* CreateWrapper(TFactory* factory, IUnknown* outer, HRESULT* hr)
{
  if (!factory) {
    *hr = E_UNEXPECTED;
    return nullptr;
  }
  *hr = S_OK;
  TWrapper* wrapper = new (std::nothrow) TWrapper(factory, outer, hr);
  if (!wrapper) {
    *hr = E_OUTOFMEMORY;
    return nullptr;
  }
  if (FAILED(*hr)) {
    delete wrapper;
    return nullptr;
  }
  return wrapper;
}
