/*
 * Makes a filter around one plug-in object and runs each sample through it in the sample's own
 * buffer. SetMediaType must have stored the frame size before Transform can turn a byte length
 * into the frame count the plug-in expects.
 */
#include "plugins/host/InPlacePlugInFilter.h"

CDsUnknown* CInPlacePlugInFilter::CreateInstance(IInPlaceFactory* factory, IUnknown* outer, HRESULT* hr)
{
  if (!factory) {
    *hr = E_UNEXPECTED;
    return nullptr;
  }
  *hr = S_OK;
  CInPlacePlugInFilter* filter = new (std::nothrow) CInPlacePlugInFilter(factory, outer, hr);
  if (!filter) {
    *hr = E_OUTOFMEMORY;
    return nullptr;
  }
  // The constructor can only report through hr; a filter left without its plug-in or state buffer
  // is destroyed here.
  if (FAILED(*hr)) {
    delete filter;
    return nullptr;
  }
  return filter;
}

CInPlacePlugInFilter::CInPlacePlugInFilter(IInPlaceFactory* factory, IUnknown* outer, HRESULT* hr)
    : CPlugInFilterBase(factory, outer, hr)
{
}

HRESULT CInPlacePlugInFilter::SetMediaType(PIN_DIRECTION direction, const CDsMediaType* type)
{
  WAVEFORMATEX format;
  if (!PlugInWaveFormat(type, &format))
    return E_INVALIDARG;
  // A refused input format returns before the frame size changes.
  if (direction == PINDIR_INPUT && !m_pPlugIn->SetInputFormat(&format))
    return E_INVALIDARG;
  // In place, input and output frames are the same.
  m_outputFrameSize = format.nBlockAlign ? format.nBlockAlign : 1;
  if (direction == PINDIR_OUTPUT)
    ReconnectInputFor(type);
  return S_OK;
}

HRESULT CInPlacePlugInFilter::Transform(IMediaSample* sample)
{
  CDsLockScope filter(GetStateLock());
  CDsLockScope receive(GetReceiveLock());
  BYTE* data = nullptr;
  if (FAILED(sample->GetPointer(&data)) || !data)
    return E_POINTER;
  // Whole frames only: 4410 bytes at 4 bytes a frame give 1102 frames, and the last 2 bytes stay
  // unprocessed.
  const int frames = sample->GetActualDataLength() / m_outputFrameSize;
  return m_pPlugIn->ProcessInPlace(reinterpret_cast<short*>(data), frames) ? S_OK : Abort();
}
