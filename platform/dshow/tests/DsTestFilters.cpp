/*
 * Supplies a graph with known PCM and collects what comes out at its far end. The source offers
 * exactly one media type, built by TestPcmType, and sends data only when a test calls Push on its
 * pin; the renderer takes 16-bit audio and appends each sample's bytes to a vector the test can
 * compare. Both filters are made through Create, which returns them with one reference for the
 * caller to release. Push needs a connected pin and a running or paused graph, because its buffers
 * come from the connection's allocator.
 */
#include "platform/dshow/tests/DsTestFilters.h"

#include <cstring>

CDsMediaType TestPcmType(int channels)
{
  WAVEFORMATEX format = {};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = static_cast<WORD>(channels);
  format.nSamplesPerSec = 44100;
  format.wBitsPerSample = 16;
  // A block is one 16-bit value per channel: for 2 channels 4 bytes, which gives 44100 * 4 =
  // 176400 bytes per second below. The rate is derived from this field, so the block size has to
  // be set first.
  format.nBlockAlign = static_cast<WORD>(2 * channels);
  format.nAvgBytesPerSec = 44100 * format.nBlockAlign;
  CDsMediaType type;
  type.majortype = MEDIATYPE_Audio;
  type.subtype = MEDIASUBTYPE_PCM;
  type.formattype = FORMAT_WaveFormatEx;
  type.bFixedSizeSamples = TRUE;
  type.lSampleSize = format.nBlockAlign;
  type.SetFormat(&format, sizeof format);
  return type;
}

CTestSourcePin::CTestSourcePin(CDsFilter* filter, CRITICAL_SECTION* lock, int channels, long bufferBytes)
    : CDsOutputPin(filter, lock, L"Out"), m_channels(channels), m_bufferBytes(bufferBytes)
{
}

// Accepts only the type the pin itself offers, so a peer cannot talk it into another rate or
// channel count.
HRESULT CTestSourcePin::CheckMediaType(const CDsMediaType* type)
{
  return TestPcmType(m_channels).Equals(*type) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CTestSourcePin::GetMediaType(int position, CDsMediaType* type)
{
  if (position < 0)
    return E_INVALIDARG;
  if (position > 0)
    return VFW_S_NO_MORE_ITEMS;
  return type->Set(TestPcmType(m_channels));
}

HRESULT CTestSourcePin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES*)
{
  // Two buffers of the size given at creation; what the downstream pin requested is ignored.
  return SetBuffers(allocator, 2, m_bufferBytes);
}

// Copies the bytes into a buffer of the allocator and delivers it on the calling thread. size has
// to fit the m_bufferBytes the source was created with. GetDeliveryBuffer may wait until a buffer
// is free.
HRESULT CTestSourcePin::Push(const void* bytes, long size)
{
  IMediaSample* sample = nullptr;
  HRESULT hr = GetDeliveryBuffer(&sample, nullptr, nullptr, 0);
  if (FAILED(hr))
    return hr;
  BYTE* data = nullptr;
  sample->GetPointer(&data);
  std::memcpy(data, bytes, static_cast<size_t>(size));
  sample->SetActualDataLength(size);
  hr = Deliver(sample);
  // Gives up this function's reference whether or not delivery succeeded; without it the two
  // buffers would soon run out and the next Push would wait.
  sample->Release();
  return hr;
}

// {3C1F2A10-0D4B-4E51-9A0E-5D7E11A0C001}
static const CLSID kTestSourceClsid = {0x3C1F2A10, 0x0D4B, 0x4E51, {0x9A, 0x0E, 0x5D, 0x7E, 0x11, 0xA0, 0xC0, 0x01}};
// {3C1F2A10-0D4B-4E51-9A0E-5D7E11A0C002}
static const CLSID kTestRendererClsid = {0x3C1F2A10, 0x0D4B, 0x4E51, {0x9A, 0x0E, 0x5D, 0x7E, 0x11, 0xA0, 0xC0, 0x02}};

CTestSource* CTestSource::Create(int channels, long bufferBytes)
{
  CTestSource* source = new CTestSource(channels, bufferBytes);
  source->NonDelegatingAddRef();
  return source;
}

CTestSource::CTestSource(int channels, long bufferBytes)
    : CDsPushSource(L"Test source", nullptr, &m_lock, kTestSourceClsid)
{
  // The base was given only the address of the lock so far; it has to be initialized before the
  // pin that shares it is made.
  InitializeCriticalSection(&m_lock);
  SetPin(new CTestSourcePin(this, &m_lock, channels, bufferBytes));
}

CTestSource::~CTestSource()
{
  // The pin goes with the base; the lock after it.
  delete GetOutputPin();
  // Clears the pointer to the deleted pin before the base destructor runs.
  SetPin(nullptr);
  DeleteCriticalSection(&m_lock);
}

CTestRenderer* CTestRenderer::Create()
{
  CTestRenderer* renderer = new CTestRenderer();
  renderer->NonDelegatingAddRef();
  return renderer;
}

CTestRenderer::CTestRenderer() : CDsRenderer(L"Test renderer", nullptr, kTestRendererClsid) {}

HRESULT CTestRenderer::CheckMediaType(const CDsMediaType* type)
{
  const WAVEFORMATEX* format = type->GetWaveFormat();
  // Channel count and rate are left open; a type without a wave format is refused.
  return format && format->wBitsPerSample == 16 ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CTestRenderer::DoRenderSample(IMediaSample* sample)
{
  BYTE* data = nullptr;
  sample->GetPointer(&data);
  const long n = sample->GetActualDataLength();
  bytes.insert(bytes.end(), data, data + n);
  ++samples;
  return S_OK;
}
