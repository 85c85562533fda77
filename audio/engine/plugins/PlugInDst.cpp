/*
 * Writes the 16-bit PCM that a plug-in delivers to one or two mono files, mixing source audio into
 * what arrives past the range end. SetMediaType settles the channel counts, InitFileRefs then
 * sizes the mix buffer from the connected pin's allocator and creates the files, and
 * DoRenderSample divides each sample at the range end. Both helpers, deinterleaveAndWrite and
 * addSourceToTail, share the mix buffer and m_lPosition, which moves on as frames are written.
 * ReopenFileRefs comes last, once streaming is over.
 */
#include "audio/engine/plugins/PlugInDst.h"

#include <cstring>

#include "audio/engine/entry/AudEngine.h"
#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/files/DosFileSys.h"
#include "audio/engine/files/IFile.h"
#include "audio/engine/mixing/SampleRoutines.h"
#include "audio/engine/pictures/FileRef.h"
#include "audio/engine/plugins/AudioSource.h"
#include "audio/engine/plugins/PlugInMediaType.h"
#include "util/memory/UtilHeap.h"

namespace {
const size_t kPlugInDstFormatBytes = 18;
const int kTempNameSize = 260;
}

CPlugInDst::CPlugInDst(IUnknown* outer, HRESULT*, int sourceChannels, int channelConvert)
    : CDsRenderer(L"CPlugInDst", outer, CLSID_AudPlugInRender), m_format(), m_apFileRef{nullptr, nullptr},
      m_lWriteCount(0), m_lStart(0), m_lEnd(0), m_lPosition(0), m_pSource(nullptr), m_pMixBuffer(nullptr),
      m_lMixBytes(0), m_nSourceChannels(sourceChannels), m_nChannels(0), m_bChannelConvert(channelConvert)
{
}

CPlugInDst::~CPlugInDst()
{
  freeMemory();
}

void CPlugInDst::freeMemory()
{
  UtilFree(m_pMixBuffer);
  m_pMixBuffer = nullptr;
  m_lMixBytes = 0;
  for (CFileRef*& ref : m_apFileRef) {
    if (ref)
      ref->Release();
    ref = nullptr;
  }
}

// EC_ERRORABORT tells the filter graph that streaming has failed; the setup methods return their
// errors through AudSetHR alone.
HRESULT CPlugInDst::fail(HRESULT hr)
{
  NotifyEvent(EC_ERRORABORT, hr, hr);
  return AudSetHR(hr);
}

void CPlugInDst::SetSourceData(CAudioSource* source, long from, long to)
{
  m_pSource = source;
  m_lStart = m_lPosition = from;
  m_lEnd = to;
}

HRESULT CPlugInDst::CheckMediaType(const CDsMediaType* type)
{
  // The qualifier picks the shared free function; without it the method would call itself.
  return ::CheckMediaType(type);
}

HRESULT CPlugInDst::SetMediaType(const CDsMediaType* type)
{
  std::memcpy(&m_format, type->GetWaveFormat(), kPlugInDstFormatBytes);
  // Conversion swaps the layouts, 1 to 2 or 2 to 1. The count is fixed here, so the source
  // channels and the convert flag must be set before the media type is.
  m_nChannels = m_bChannelConvert ? 3 - m_nSourceChannels : m_format.nChannels;
  return S_OK;
}

HRESULT CPlugInDst::InitFileRefs()
{
  freeMemory();
  IMemAllocator* allocator = GetInputPin()->GetAllocator();
  if (!allocator)
    return AudSetHR(E_UNEXPECTED);
  ALLOCATOR_PROPERTIES properties = {};
  HRESULT hr = allocator->GetProperties(&properties);
  if (FAILED(hr))
    return AudSetHR(hr);
  m_pMixBuffer = static_cast<short*>(UtilAlloc(properties.cbBuffer));
  if (!m_pMixBuffer)
    return AudSetHR(E_OUTOFMEMORY);
  m_lMixBytes = properties.cbBuffer;

  // Each file holds one channel: at 44100 Hz the block is 2 bytes and the byte rate 88200.
  WAVEFORMATEX mono = m_format;
  mono.nChannels = 1;
  mono.nBlockAlign = 2;
  mono.nAvgBytesPerSec = 2 * mono.nSamplesPerSec;
  mono.cbSize = 0;
  IFileSys* fs = CAudEngine::GetFileSys();
  if (!fs)
    fs = &AudGetOwnFileSys();
  const int outputs = m_nChannels < 2 ? m_nChannels : 2;
  for (int i = 0; i < outputs; ++i) {
    char name[kTempNameSize] = {};
    hr = AudGetTempName(fs, name, kTempNameSize, "FX", nullptr);
    if (FAILED(hr))
      return AudSetHR(hr);
    m_apFileRef[i] = CFileRef::CreateNew(name, -1);
    if (!m_apFileRef[i])
      return AudSetHR(E_OUTOFMEMORY);
    hr = m_apFileRef[i]->GetFile() ? m_apFileRef[i]->GetFile()->SetWaveFormat(&mono) : AUD_E_CREATE;
    if (FAILED(hr))
      return AudSetHR(hr);
  }
  m_lWriteCount = 0;
  return S_OK;
}

HRESULT CPlugInDst::ReopenFileRefs()
{
  for (CFileRef* ref : m_apFileRef) {
    if (!ref)
      continue;
    HRESULT hr = S_OK;
    if (ref->IsOpen())
      hr = ref->Close();
    if (SUCCEEDED(hr) && !ref->IsOpen())
      hr = ref->Open();
    if (FAILED(hr))
      return AudSetHR(hr);
  }
  return S_OK;
}

HRESULT CPlugInDst::deinterleaveAndWrite(short* data, long frames)
{
  const bool split = m_nChannels == 2 && !m_bChannelConvert;
  // A plug-in may deliver samples larger than the allocator's buffers: the
  // split goes through the mix buffer in pieces that fit it.
  const long piece = split ? m_lMixBytes / 4 : frames;
  if (split && piece <= 0)
    return fail(E_UNEXPECTED);
  // Width of an incoming frame: under conversion m_nChannels describes the output, so the received
  // layout comes from m_nSourceChannels.
  const int frameSamples = m_bChannelConvert ? m_nSourceChannels : m_nChannels;
  while (frames > 0) {
    const long count = frames < piece ? frames : piece;
    const int n = static_cast<int>(count);
    if (m_nSourceChannels == 2 && m_nChannels == 1)
      WaveMix_Stereo2Mono(reinterpret_cast<uint32_t*>(data), data, n);
    short* blocks = data;
    // A step of 0 hands every output the same block, which is how mono input converted to stereo
    // fills both files.
    long step = 0;
    if (split) {
      // With 1024 frames the first channel fills entries 0 to 1023 of the mix buffer and the
      // second starts at 1024, so the step equals count.
      WaveMix_Deinterleave(reinterpret_cast<uint32_t*>(data), m_pMixBuffer, n, n);
      blocks = m_pMixBuffer;
      step = count;
    }
    const int outputs = m_nChannels < 2 ? m_nChannels : 2;
    for (int i = 0; i < outputs; ++i) {
      if (!m_apFileRef[i] || m_apFileRef[i]->Write(reinterpret_cast<char*>(blocks + i * step), count) != count)
        return fail(AUD_E_WRITE);
    }
    m_lWriteCount += count;
    m_lPosition += count;
    data += count * frameSamples;
    frames -= count;
  }
  return S_OK;
}

HRESULT CPlugInDst::addSourceToTail(short* data, long frames, long* added)
{
  *added = 0;
  if (!m_pSource)
    return S_OK;
  const long duration = m_pSource->GetDuration();
  // Clamped to the source's duration: at position 900 of 1000 with 300 frames wanted, 100 are
  // added, and the next call finds nothing left.
  const long from = m_lPosition < duration ? m_lPosition : duration;
  long to = from + frames < duration ? from + frames : duration;
  // The source's frames must fit the mix buffer.
  const long widest = m_lMixBytes / (2 * m_pSource->GetNumChannels());
  if (to - from > widest)
    to = from + widest;
  if (to <= from)
    return S_OK;
  if (!m_pSource->GetWaveData(from, to, reinterpret_cast<char*>(m_pMixBuffer)))
    return fail(E_FAIL);
  // One source sample to one output sample, wrapping like the mixer's sums;
  // never past the samples read or the frames given.
  const int frameSamples = m_bChannelConvert ? m_nSourceChannels : m_nChannels;
  const long outputSamples = (to - from) * frameSamples;
  const long sourceSamples = (to - from) * m_pSource->GetNumChannels();
  WaveMix_Sum(data, m_pMixBuffer, static_cast<int>(outputSamples < sourceSamples ? outputSamples : sourceSamples));
  *added = to - from;
  return S_OK;
}

HRESULT CPlugInDst::DoRenderSample(IMediaSample* sample)
{
  if (!m_apFileRef[0])
    return S_OK;
  BYTE* bytes = nullptr;
  if (FAILED(sample->GetPointer(&bytes)) || !bytes)
    return S_OK;
  const int frameSamples = m_bChannelConvert ? m_nSourceChannels : m_nChannels;
  if (frameSamples < 1)
    return S_OK;
  short* data = reinterpret_cast<short*>(bytes);
  const long frames = sample->GetActualDataLength() / (2 * frameSamples);

  long tail = 0;
  // Mono input written to two files gets no tail mixing. Otherwise, with the end at 1200, a
  // position of 1000 and 500 frames, 200 are written as they are and 300 form the tail. At exactly
  // 1200 the second test makes all 500 tail.
  if (m_nSourceChannels == 2 || m_nChannels == 1) {
    if (m_lEnd < m_lPosition)
      tail = frames;
    else if (m_lPosition + frames > m_lEnd)
      tail = m_lPosition + frames - m_lEnd;
  }
  // Must run before the tail loop: it moves m_lPosition up to the range end, where reading of the
  // source starts.
  HRESULT hr = deinterleaveAndWrite(data, frames - tail);
  if (FAILED(hr))
    return hr;
  data += (frames - tail) * frameSamples;

  // The source's audio goes into the tail as far as it reaches, one mix
  // buffer of it at a time.
  while (tail > 0) {
    long added = 0;
    hr = addSourceToTail(data, tail, &added);
    if (FAILED(hr))
      return hr;
    // Nothing added means that the source is missing or used up; the remaining tail is then
    // written unmixed.
    if (added <= 0)
      break;
    hr = deinterleaveAndWrite(data, added);
    if (FAILED(hr))
      return hr;
    data += added * frameSamples;
    tail -= added;
  }
  return deinterleaveAndWrite(data, tail);
}
