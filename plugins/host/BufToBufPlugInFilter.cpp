/*
 * Runs a plug-in whose output may differ from its input in format and in length as a filter
 * between two pins. While the pins connect, the plug-in is asked which formats it takes, and
 * SetMediaType then gives it the agreed ones and keeps a frame size for each side.
 * DecideBufferSize and Transform use these two sizes to turn bytes into frames and back, so both
 * formats must be set before buffers are sized or data flows.
 */
#include "plugins/host/BufToBufPlugInFilter.h"

// Returns null with a failure code in hr, or a new filter that the caller owns.
CDsUnknown* CBufToBufPlugInFilter::CreateInstance(IBufToBufFactory* factory, IUnknown* outer, HRESULT* hr)
{
  if (!factory) {
    *hr = E_UNEXPECTED;
    return nullptr;
  }
  *hr = S_OK;
  CBufToBufPlugInFilter* filter = new (std::nothrow) CBufToBufPlugInFilter(factory, outer, hr);
  if (!filter) {
    *hr = E_OUTOFMEMORY;
    return nullptr;
  }
  // A constructor cannot return a failure, so it reports one through hr, and the half-built filter
  // is deleted here.
  if (FAILED(*hr)) {
    delete filter;
    return nullptr;
  }
  return filter;
}

// An input frame size of 1 keeps the divisions by it valid until a format has been set.
CBufToBufPlugInFilter::CBufToBufPlugInFilter(IBufToBufFactory* factory, IUnknown* outer, HRESULT* hr)
    : CPlugInFilterBase(factory, outer, hr), m_inputFrameSize(1), m_bTypesBuilt(FALSE)
{
  // -1 marks an unused place and so the end of the list that GetMediaType builds.
  for (int& type : m_outputTypes)
    type = -1;
}

// Indexes 0 to 3 are mono and 4 to 7 stereo, each at the four rates in turn. Index 6 is 44100 Hz
// stereo, with 4 bytes a frame and 176400 bytes a second.
WAVEFORMATEX CBufToBufPlugInFilter::OutputFormat(int index)
{
  static const DWORD kRates[4] = {11025, 22050, 44100, 48000};
  WAVEFORMATEX format = {};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = static_cast<WORD>(index < 4 ? 1 : 2);
  format.nSamplesPerSec = kRates[index % 4];
  format.wBitsPerSample = 16;
  format.nBlockAlign = static_cast<WORD>(2 * format.nChannels);
  format.nAvgBytesPerSec = format.nBlockAlign * format.nSamplesPerSec;
  format.cbSize = 0;
  return format;
}

HRESULT CBufToBufPlugInFilter::CheckTransform(const CDsMediaType* input, const CDsMediaType* output)
{
  WAVEFORMATEX in;
  WAVEFORMATEX out;
  if (!IsEqualGUID(input->majortype, MEDIATYPE_Audio) || !IsEqualGUID(output->majortype, MEDIATYPE_Audio) ||
      !PlugInWaveFormat(input, &in) || !PlugInWaveFormat(output, &out))
    return E_INVALIDARG;
  return m_pPlugIn->IsTransformSupported(&in, &out) ? S_OK : E_INVALIDARG;
}

HRESULT CBufToBufPlugInFilter::GetMediaType(int position, CDsMediaType* type)
{
  if (position < 0)
    return E_INVALIDARG;
  if (position >= kOutputTypes)
    return VFW_S_NO_MORE_ITEMS;
  if (!m_bTypesBuilt) {
    // Built once, in table order, from what the plug-in accepts.
    int count = 0;
    for (int index = 0; index < kOutputTypes; ++index) {
      const WAVEFORMATEX format = OutputFormat(index);
      // Accepted formats are packed to the front. If the plug-in takes only 22050 Hz mono and
      // 44100 Hz stereo, the list holds 1, 6 and then -1, and position 2 ends the enumeration. The
      // end code is a success code, so callers must compare with S_OK.
      if (m_pPlugIn->IsOutputFormatSupported(&format))
        m_outputTypes[count++] = index;
    }
    m_bTypesBuilt = TRUE;
  }
  if (m_outputTypes[position] < 0)
    return VFW_S_NO_MORE_ITEMS;
  const WAVEFORMATEX format = OutputFormat(m_outputTypes[position]);
  type->Clear();
  type->majortype = MEDIATYPE_Audio;
  type->subtype = MEDIASUBTYPE_PCM;
  type->formattype = FORMAT_WaveFormatEx;
  type->bFixedSizeSamples = TRUE;
  type->bTemporalCompression = FALSE;
  type->lSampleSize = format.nBlockAlign;
  return type->SetFormat(&format, sizeof format);
}

// The output buffer must hold what one full input buffer turns into. With 8820 bytes of 16-bit
// mono, 4410 frames come in; if the plug-in answers 8820 frames and the output is 16-bit stereo,
// 35280 bytes are asked for.
HRESULT CBufToBufPlugInFilter::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES*)
{
  IMemAllocator* upstream = GetInputPin()->GetAllocator();
  if (!allocator || !GetInputPin()->IsConnected() || !upstream)
    return E_UNEXPECTED;
  ALLOCATOR_PROPERTIES input = {};
  HRESULT hr = upstream->GetProperties(&input);
  if (FAILED(hr))
    return hr;
  const int inputFrames = input.cbBuffer / m_inputFrameSize;
  int outputFrames = inputFrames;
  if (!m_pPlugIn->GetOutputFrames(inputFrames, &outputFrames) || outputFrames <= 0)
    return E_FAIL;
  ALLOCATOR_PROPERTIES wanted = {};
  wanted.cBuffers = 1;
  wanted.cbBuffer = outputFrames * m_outputFrameSize;
  wanted.cbAlign = 1;
  ALLOCATOR_PROPERTIES granted = {};
  hr = allocator->SetProperties(&wanted, &granted);
  if (FAILED(hr))
    return hr;
  // An allocator may succeed and still grant less than was asked, so the granted values decide.
  return granted.cBuffers < wanted.cBuffers || granted.cbBuffer < wanted.cbBuffer ? E_INVALIDARG : S_OK;
}

HRESULT CBufToBufPlugInFilter::SetMediaType(PIN_DIRECTION direction, const CDsMediaType* type)
{
  WAVEFORMATEX format;
  if (!PlugInWaveFormat(type, &format))
    return E_INVALIDARG;
  // A block alignment of 0 would later be a divisor, so it counts as 1.
  const int frameSize = format.nBlockAlign ? format.nBlockAlign : 1;
  if (direction == PINDIR_INPUT) {
    if (!m_pPlugIn->SetInputFormat(&format))
      return E_INVALIDARG;
    // The input's frames are its own: the output keeps its frame size.
    m_inputFrameSize = frameSize;
  } else {
    m_outputFrameSize = frameSize;
  }
  if (direction == PINDIR_OUTPUT)
    ReconnectInputFor(type);
  if (direction == PINDIR_OUTPUT && !m_pPlugIn->SetOutputFormat(&format))
    return E_INVALIDARG;
  return S_OK;
}

HRESULT CBufToBufPlugInFilter::Transform(IMediaSample* input, IMediaSample* output)
{
  // Both locks are held until the return, the state lock taken first. Code that needs both must
  // keep this order, or two threads could block each other.
  CDsLockScope filter(GetStateLock());
  CDsLockScope receive(GetReceiveLock());
  BYTE* in = nullptr;
  BYTE* out = nullptr;
  if (FAILED(input->GetPointer(&in)) || FAILED(output->GetPointer(&out)) || !in || !out)
    return E_POINTER;
  // The division drops an incomplete last frame: 10 bytes at 4 bytes a frame are 2 frames.
  const int inputFrames = input->GetActualDataLength() / m_inputFrameSize;
  const int capacity = output->GetSize() / m_outputFrameSize;
  // A plug-in that leaves this count alone is taken to have filled the whole buffer.
  int written = capacity;
  if (!m_pPlugIn->ProcessBuffer(reinterpret_cast<const short*>(in), inputFrames, reinterpret_cast<short*>(out),
                                capacity, &written))
    return Abort();
  // The count comes from the plug-in, so it is limited to the buffer's capacity before it becomes
  // a length in bytes.
  output->SetActualDataLength(ClampFrames(written, capacity) * m_outputFrameSize);
  return S_OK;
}
