// CBufToBufPlugInFilter: the DirectShow filter around a buffer-to-buffer
// plug-in: each input sample becomes a new output sample, of a PCM output
// format the plug-in accepts from a table of eight.
#pragma once

#include "platform/dshow/DsBufToBufTransform.h"
#include "plugins/host/PlugInFactories.h"
#include "plugins/host/PlugInFilterBase.h"

class CBufToBufPlugInFilter final
    : public CPlugInFilterBase<CDsBufToBufTransform, IBufToBufAudioPlugIn, IBufToBufFactory>
{
public:
  static const int kOutputTypes = 8;

  // A new filter from factory (E_UNEXPECTED without one), or null.
  static CDsUnknown* CreateInstance(IBufToBufFactory* factory, IUnknown* outer, HRESULT* hr);
  // Output type index (0-7): mono then stereo, each at 11025, 22050,
  // 44100 and 48000 Hz, 16-bit PCM.
  static WAVEFORMATEX OutputFormat(int index);

  HRESULT CheckTransform(const CDsMediaType* input, const CDsMediaType* output) override;
  HRESULT GetMediaType(int position, CDsMediaType* type) override;
  HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* requested) override;
  HRESULT SetMediaType(PIN_DIRECTION direction, const CDsMediaType* type) override;
  HRESULT Transform(IMediaSample* input, IMediaSample* output) override;

  int GetInputFrameSize() const { return m_inputFrameSize; }

private:
  CBufToBufPlugInFilter(IBufToBufFactory* factory, IUnknown* outer, HRESULT* hr);

  int m_inputFrameSize;
  int m_outputTypes[kOutputTypes];
  BOOL m_bTypesBuilt;
};
