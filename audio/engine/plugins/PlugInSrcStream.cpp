/*
 * Feeds a plug-in with PCM, one buffer for each call, under the pin's lock. SetSourceData sets the
 * range and rewinds the position; the PushBuffer without arguments then reads, converts and
 * delivers until the position reaches the end. The other PushBuffer bypasses the source and the
 * position and sends audio that the caller supplies. Both obey the convert flag, which must be set
 * before DecideBufferSize runs so that widened audio fits.
 */
#include "audio/engine/plugins/PlugInSrcStream.h"

#include <cstring>

#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/mixing/SampleRoutines.h"
#include "audio/engine/plugins/AudioSource.h"
#include "audio/engine/plugins/BufMediaSample.h"
#include "audio/engine/plugins/PlugInMediaType.h"
#include "audio/engine/plugins/SourceAdvise.h"
#include "platform/dshow/DsFilter.h"
#include "platform/dshow/DsLockScope.h"

namespace {
// The 18 bytes of a WAVEFORMATEX without extra bytes.
const size_t kPlugInSrcStreamFormatBytes = 18;
}

CPlugInSrcStream::CPlugInSrcStream(HRESULT*, CDsFilter* filter, const WAVEFORMATEX* format, long bufferBytes)
    : CDsOutputPin(filter, filter->GetStateLock(), L"Plug-in src"), m_format(), m_lStart(0), m_lEnd(0),
      m_lPosition(0), m_pSource(nullptr), m_pAdvise(nullptr), m_bChannelConvert(0), m_lBufferSize(bufferBytes),
      m_bConnected(0), m_bFirstBuffer(1)
{
  InitializeCriticalSection(&m_lock);
  std::memcpy(&m_format, format, kPlugInSrcStreamFormatBytes);
}

CPlugInSrcStream::~CPlugInSrcStream()
{
  DeleteCriticalSection(&m_lock);
}

void CPlugInSrcStream::SetWaveFormat(const WAVEFORMATEX* format)
{
  std::memcpy(&m_format, format, kPlugInSrcStreamFormatBytes);
}

HRESULT CPlugInSrcStream::CheckMediaType(const CDsMediaType* type)
{
  const HRESULT hr = ::CheckMediaType(type);
  if (FAILED(hr))
    return AudSetHR(hr);
  // The shared check ignores the channel count, so the pin insists on its own here.
  return type->GetWaveFormat()->nChannels == m_format.nChannels ? S_OK : E_INVALIDARG;
}

HRESULT CPlugInSrcStream::GetMediaType(int position, CDsMediaType* type)
{
  CDsLockScope lock(m_pFilter->GetStateLock());
  if (position < 0)
    return E_INVALIDARG;
  // VFW_S_NO_MORE_ITEMS is a success code, so a caller that lists types must compare with S_OK.
  if (position > 0)
    return VFW_S_NO_MORE_ITEMS;
  return ::GetMediaType(type, &m_format);
}

HRESULT CPlugInSrcStream::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES*)
{
  CDsLockScope lock(m_pFilter->GetStateLock());
  // A mono source widened in place needs room for the stereo frames.
  const long bytes = m_bChannelConvert && m_format.nChannels == 2 ? 2 * m_lBufferSize : m_lBufferSize;
  // With a size of 4096, a converting stereo pin asks for two buffers of 8192 bytes, enough for
  // 2048 mono samples widened to stereo.
  return SetBuffers(allocator, 2, bytes);
}

void CPlugInSrcStream::SetSourceData(CAudioSource* source, long from, long to)
{
  CDsLockScope lock(&m_lock);
  m_pSource = source;
  m_lStart = m_lPosition = from;
  m_lEnd = to;
  m_bFirstBuffer = 1;
}

HRESULT CPlugInSrcStream::PushBuffer()
{
  CDsLockScope lock(&m_lock);
  if (m_lPosition >= m_lEnd)
    return S_FALSE;
  if (!m_pSource)
    return AudSetHR(E_UNEXPECTED);
  IMediaSample* sample = nullptr;
  HRESULT hr = GetDeliveryBuffer(&sample, nullptr, nullptr, 0);
  if (FAILED(hr) || !sample)
    return AudSetHR(FAILED(hr) ? hr : E_UNEXPECTED);

  // Marks the first buffer after SetSourceData, so the plug-in can tell that it does not continue
  // earlier audio.
  sample->SetDiscontinuity(m_bFirstBuffer);
  m_bFirstBuffer = 0;
  BYTE* data = nullptr;
  sample->GetPointer(&data);
  const long capacity = sample->GetSize() / m_format.nBlockAlign;
  long n = m_lEnd - m_lPosition < capacity ? m_lEnd - m_lPosition : capacity;
  int ok = 0;
  if (!m_bChannelConvert) {
    ok = m_pSource->GetWaveData(m_lPosition, m_lPosition + n, reinterpret_cast<char*>(data));
  } else if (m_format.nChannels == 2) {
    // Mono source: the samples land in the front half and are widened.
    ok = m_pSource->GetWaveData(m_lPosition, m_lPosition + n, reinterpret_cast<char*>(data));
    if (ok)
      WaveMix_Mono2Stereo(reinterpret_cast<uint32_t*>(data), reinterpret_cast<int16_t*>(data), static_cast<int>(n));
  } else {
    // Stereo source into a mono pin: the stereo frames must fit the buffer.
    if (capacity < 2 * n)
      n /= 2;
    // A 2048-byte buffer on a mono pin has a capacity of 1024 frames but holds only 512 stereo
    // ones, so a full n has been halved. The rest of the range waits for the next call.
    ok = m_pSource->GetWaveData(m_lPosition, m_lPosition + n, reinterpret_cast<char*>(data));
    if (ok)
      WaveMix_Stereo2Mono(reinterpret_cast<uint32_t*>(data), reinterpret_cast<int16_t*>(data), static_cast<int>(n));
  }
  if (!ok) {
    // A failed read leaves m_lPosition where it was, but the sample must still be given back.
    sample->Release();
    return E_FAIL;
  }
  sample->SetActualDataLength(n * m_format.nBlockAlign);
  // The position and the sink are updated before delivery, so they also count a buffer that the
  // plug-in then rejects.
  m_lPosition += n;
  if (m_pAdvise)
    m_pAdvise->OnPush(n);
  hr = Deliver(sample);
  sample->Release();
  return hr;
}

HRESULT CPlugInSrcStream::PushBuffer(IMediaSample* sample, short* scratch)
{
  CDsLockScope lock(&m_lock);
  sample->SetDiscontinuity(m_bFirstBuffer);
  m_bFirstBuffer = 0;
  if (!m_bChannelConvert)
    return Deliver(sample);
  BYTE* data = nullptr;
  sample->GetPointer(&data);
  const long length = sample->GetActualDataLength();
  if (m_format.nChannels == 2) {
    // The length is in bytes: 1000 bytes of mono are 500 frames and widen to 2000 bytes in
    // scratch.
    WaveMix_Mono2Stereo(reinterpret_cast<uint32_t*>(scratch), reinterpret_cast<int16_t*>(data),
                        static_cast<int>(length / 2));
    CBufMediaSample wide;
    wide.SetPointer(reinterpret_cast<BYTE*>(scratch), 2 * length);
    // The wrapper lives on this stack frame, so the receiver must be done with it when Deliver
    // returns.
    return Deliver(&wide);
  }
  // Narrowing works in place: 1000 bytes of stereo are 250 frames and shrink to 500 bytes.
  WaveMix_Stereo2Mono(reinterpret_cast<uint32_t*>(data), reinterpret_cast<int16_t*>(data),
                      static_cast<int>(length / 4));
  sample->SetActualDataLength(length / 2);
  return Deliver(sample);
}
