// CPlugInSrcStream: the output pin of the plug-in source. Its owner sets the
// audio source and range, then pushes buffer after buffer from its own
// thread; the pin converts between mono and stereo when the source's
// layout is not the pin's.
#pragma once

#include "audio/engine/AudApi.h"
#include "platform/dshow/DsOutputPin.h"

class CAudioSource;
class ISourceAdvise;

class VLWAUD_API CPlugInSrcStream : public CDsOutputPin
{
public:
  CPlugInSrcStream(HRESULT* phr, CDsFilter* filter, const WAVEFORMATEX* format, long bufferBytes);
  ~CPlugInSrcStream() override;

  const WAVEFORMATEX* GetWaveFormat() const { return &m_format; }
  void SetWaveFormat(const WAVEFORMATEX* format);
  void SetAdviseSink(ISourceAdvise* sink) { m_pAdvise = sink; }
  int GetChannelConvert() const { return m_bChannelConvert; }
  void SetChannelConvert(int on) { m_bChannelConvert = on; }
  int IsConnected() const { return m_bConnected; }
  void SetConnected() { m_bConnected = 1; }
  int IsFirstBuffer() const { return m_bFirstBuffer; }
  void SetFirstBuffer(int on) { m_bFirstBuffer = on; }
  long GetPosition() const { return m_lPosition; }

  // Under the pin's lock: reads [from, to) of source next.
  void SetSourceData(CAudioSource* source, long from, long to);
  // Delivers the next buffer of the source; S_FALSE once the range is done.
  HRESULT PushBuffer();
  // Delivers sample (filled by the caller), converted on the way when the
  // channels differ; scratch must hold twice the sample's data.
  HRESULT PushBuffer(IMediaSample* sample, short* scratch);

  HRESULT CheckMediaType(const CDsMediaType* type) override;
  HRESULT GetMediaType(int position, CDsMediaType* type) override;
  HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* requested) override;

private:
  CRITICAL_SECTION m_lock;
  WAVEFORMATEX m_format;
  long m_lStart;
  long m_lEnd;
  long m_lPosition;
  CAudioSource* m_pSource;
  ISourceAdvise* m_pAdvise;
  int m_bChannelConvert;
  long m_lBufferSize;
  int m_bConnected;
  int m_bFirstBuffer;
};
