// CFxRenderer: the last filter of every effect chain. It writes what the
// plug-ins produce straight into driver memory, planar: for stereo output
// the left plane of capacity bytes is followed by the right plane (the two
// return voices of a loop lie one voice buffer apart). A block that does
// not fit the capacity is refused and nothing is written.
#pragma once

#include "audio/mmdriver/MMDrvApi.h"
#include "platform/dshow/DsRenderer.h"

// {F7C936A0-4C53-11D0-953F-00AA00A76449}
inline const CLSID CLSID_FxRenderer = {0xF7C936A0, 0x4C53, 0x11D0, {0x95, 0x3F, 0x00, 0xAA, 0x00, 0xA7, 0x64, 0x49}};

class VLWAUDMM_API CFxRenderer : public CDsRenderer
{
public:
  // The count starts at 0: the creator adds the first reference.
  CFxRenderer(IUnknown* outer, HRESULT* phr);

  // The destination of the next block; also starts its byte count anew.
  void SetDstBuffer(void* destination, long capacity);
  void SetNumChannels(int channels) { m_nChannels = channels; }
  int GetNumChannels() const { return m_nChannels; }
  // On: the plug-in delivers the other channel count, which is converted.
  void SetChannelConvert(int on) { m_bChannelConvert = on; }
  int GetChannelConvert() const { return m_bChannelConvert; }
  long GetBytesWritten() const { return m_lBytesWritten; }

  HRESULT CheckMediaType(const CDsMediaType* type) override;
  HRESULT DoRenderSample(IMediaSample* sample) override;

private:
  char* m_pDst;
  long m_lCapacity;      // bytes per channel plane
  long m_lBytesWritten;  // of the current block, per plane
  int m_nChannels;
  int m_bChannelConvert;
};
