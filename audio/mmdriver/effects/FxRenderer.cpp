/*
 * Writes the samples that reach the end of a chain into the destination set for the current block.
 * CheckMediaType admits the one channel count and rate that DoRenderSample can handle, and
 * DoRenderSample then copies, splits, doubles or mixes down the data. Successive samples are
 * appended at the running byte count, so SetDstBuffer must be called before each block to start it
 * anew.
 */
#include "audio/mmdriver/effects/FxRenderer.h"

#include <cstdint>
#include <cstring>

#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/mixing/SampleRoutines.h"
#include "audio/engine/plugins/PlugInMediaType.h"
#include "audio/engine/transport/AudTransport.h"

CFxRenderer::CFxRenderer(IUnknown* outer, HRESULT*)
    : CDsRenderer(L"CFxRenderer", outer, CLSID_FxRenderer), m_pDst(nullptr), m_lCapacity(0),
      m_lBytesWritten(0), m_nChannels(1), m_bChannelConvert(0)
{
}

void CFxRenderer::SetDstBuffer(void* destination, long capacity)
{
  m_pDst = static_cast<char*>(destination);
  m_lCapacity = capacity;
  m_lBytesWritten = 0;
}

HRESULT CFxRenderer::CheckMediaType(const CDsMediaType* type)
{
  // The scope operator picks the free function; the bare name would call this method again.
  if (FAILED(::CheckMediaType(type)))
    return E_INVALIDARG;
  const WAVEFORMATEX* format = type->GetWaveFormat();
  // 3 minus the count swaps mono and stereo: 1 becomes 2 and 2 becomes 1.
  const int wanted = m_bChannelConvert ? 3 - m_nChannels : m_nChannels;
  if (format->nChannels != wanted ||
      static_cast<long>(format->nSamplesPerSec) != CAudTransport::GetSampleRate())
    return E_INVALIDARG;
  return S_OK;
}

HRESULT CFxRenderer::DoRenderSample(IMediaSample* sample)
{
  if (!m_pDst)
    return AudSetHR(E_FAIL);
  BYTE* data = nullptr;
  const long length = sample->GetActualDataLength();
  if (length <= 0)
    return S_OK;
  if (FAILED(sample->GetPointer(&data)) || !data)
    return AudSetHR(E_POINTER);
  // For 4096 bytes, mono to mono and mono to stereo fill 4096 per plane; stereo to stereo and
  // stereo to mono fill 2048.
  const bool stereoOut = m_nChannels == 2;
  // Bytes each plane receives from this sample.
  const long planeBytes = stereoOut == (m_bChannelConvert != 0) ? length : length / 2;
  if (planeBytes > m_lCapacity - m_lBytesWritten)
    return AudSetHR(E_FAIL);
  char* at = m_pDst + m_lBytesWritten;
  if (!stereoOut && m_bChannelConvert) {
    WaveMix_Stereo2Mono(reinterpret_cast<const uint32_t*>(data), reinterpret_cast<int16_t*>(at),
                        static_cast<int>(length / 4));
  } else if (stereoOut && m_bChannelConvert) {
    std::memmove(at, data, static_cast<size_t>(length));
    // The right plane starts one capacity after the left, whatever has been written so far.
    std::memmove(at + m_lCapacity, data, static_cast<size_t>(length));
  } else if (!stereoOut) {
    std::memmove(at, data, static_cast<size_t>(length));
  } else {
    // A stereo frame is 4 bytes; the plane distance is given in 16-bit samples, hence half the
    // capacity.
    WaveMix_Deinterleave(reinterpret_cast<const uint32_t*>(data), reinterpret_cast<int16_t*>(at),
                         static_cast<int>(length / 4), static_cast<int>(m_lCapacity / 2));
  }
  m_lBytesWritten += planeBytes;
  return S_OK;
}
