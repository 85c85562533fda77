// CPlugInDst: the engine's renderer for a plug-in's output. It writes the
// audio it is given into one or two new temporary "FX" wave files (left
// and right), mono, and adds the source audio that followed the range to a
// plug-in's tail (output past the pushed range).
#pragma once

#include "audio/engine/AudApi.h"
#include "platform/dshow/DsRenderer.h"

class CAudioSource;
class CFileRef;

// {6F6FCB81-B891-11CF-BBF8-00AA00A8658E}
inline const CLSID CLSID_AudPlugInRender = {0x6F6FCB81, 0xB891, 0x11CF, {0xBB, 0xF8, 0x00, 0xAA, 0x00, 0xA8, 0x65, 0x8E}};

class VLWAUD_API CPlugInDst : public CDsRenderer
{
public:
  // sourceChannels: the channels the renderer receives; channelConvert: the
  // plug-in's output layout is not the one wanted. The count starts at 0.
  CPlugInDst(IUnknown* outer, HRESULT* phr, int sourceChannels, int channelConvert);
  ~CPlugInDst() override;

  long GetWriteCount() const { return m_lWriteCount; }
  int GetNumChannels() const { return m_nChannels; }
  void SetSourceChannels(int channels) { m_nSourceChannels = channels; }
  int GetSourceChannels() const { return m_nSourceChannels; }
  CFileRef* GetFileRef(int index) const { return index >= 0 && index < 2 ? m_apFileRef[index] : nullptr; }
  int GetChannelConvert() const { return m_bChannelConvert; }
  void SetChannelConvert(int on) { m_bChannelConvert = on; }

  // No lock: call while nothing streams.
  void SetSourceData(CAudioSource* source, long from, long to);
  // Makes the mix buffer and the output files (after connecting).
  HRESULT InitFileRefs();
  // Completes the output files and opens them for reading.
  HRESULT ReopenFileRefs();

  HRESULT CheckMediaType(const CDsMediaType* type) override;
  HRESULT SetMediaType(const CDsMediaType* type) override;
  HRESULT DoRenderSample(IMediaSample* sample) override;

private:
  void freeMemory();
  // Writes frames frames of data to the output files.
  HRESULT deinterleaveAndWrite(short* data, long frames);
  // Adds the source audio that follows the range to the first tail frames.
  HRESULT addSourceToTail(short* data, long frames, long* added);
  HRESULT fail(HRESULT hr);

  WAVEFORMATEX m_format;
  CFileRef* m_apFileRef[2];
  long m_lWriteCount;
  long m_lStart;
  long m_lEnd;
  long m_lPosition;
  CAudioSource* m_pSource;
  short* m_pMixBuffer;
  long m_lMixBytes;
  int m_nSourceChannels;
  int m_nChannels;
  int m_bChannelConvert;
};
