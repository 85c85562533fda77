// Filters of the layer tests: a push source of 16-bit PCM whose pin the test
// drives, and a renderer that keeps every byte it is given.
#pragma once

#include <vector>

#include "platform/dshow/DsPushSource.h"
#include "platform/dshow/DsRenderer.h"

// A 16-bit PCM type of channels at 44100 Hz.
CDsMediaType TestPcmType(int channels);

class CTestSourcePin : public CDsOutputPin
{
public:
  CTestSourcePin(CDsFilter* filter, CRITICAL_SECTION* lock, int channels, long bufferBytes);
  HRESULT CheckMediaType(const CDsMediaType* type) override;
  HRESULT GetMediaType(int position, CDsMediaType* type) override;
  HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* requested) override;
  // Delivers bytes in one sample of the allocator.
  HRESULT Push(const void* bytes, long size);

private:
  int m_channels;
  long m_bufferBytes;
};

class CTestSource : public CDsPushSource
{
public:
  // One reference held by the caller.
  static CTestSource* Create(int channels, long bufferBytes);
  CTestSourcePin* GetSourcePin() { return static_cast<CTestSourcePin*>(GetOutputPin()); }

private:
  CTestSource(int channels, long bufferBytes);
  ~CTestSource() override;
  CRITICAL_SECTION m_lock;
};

class CTestRenderer : public CDsRenderer
{
public:
  static CTestRenderer* Create();
  HRESULT CheckMediaType(const CDsMediaType* type) override;
  HRESULT DoRenderSample(IMediaSample* sample) override;

  std::vector<unsigned char> bytes;
  int samples = 0;

private:
  CTestRenderer();
};
