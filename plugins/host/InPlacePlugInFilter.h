// CInPlacePlugInFilter: the DirectShow filter around an in-place plug-in:
// each sample is processed in its own buffer and passed on.
#pragma once

#include "platform/dshow/DsTransformInPlace.h"
#include "plugins/host/PlugInFactories.h"
#include "plugins/host/PlugInFilterBase.h"

class CInPlacePlugInFilter final
    : public CPlugInFilterBase<CDsTransformInPlace, IInPlaceAudioPlugIn, IInPlaceFactory>
{
public:
  // A new filter from factory (E_UNEXPECTED without one), or null.
  static CDsUnknown* CreateInstance(IInPlaceFactory* factory, IUnknown* outer, HRESULT* hr);

  HRESULT SetMediaType(PIN_DIRECTION direction, const CDsMediaType* type) override;
  HRESULT Transform(IMediaSample* sample) override;

private:
  CInPlacePlugInFilter(IInPlaceFactory* factory, IUnknown* outer, HRESULT* hr);
};
