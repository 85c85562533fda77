/*
 * Multiplies 16-bit PCM samples in place by a gain of 2, or by the gain the last BeginPass set.
 * The kind given at creation decides which channel counts are accepted, whether Transform fails or
 * faults, and whether the pass interface can be queried.
 */
#include "platform/dshow/testfx/TestGainFilter.h"

#include <cstdint>
#include <new>

CTestGainFilter* CTestGainFilter::Create(ETestPlugInKind kind, REFCLSID clsid)
{
  CTestGainFilter* filter = new (std::nothrow) CTestGainFilter(kind, clsid);
  // The count starts at 0, so this makes the caller's reference.
  if (filter)
    filter->NonDelegatingAddRef();
  return filter;
}

CTestGainFilter::CTestGainFilter(ETestPlugInKind kind, REFCLSID clsid)
    : CDsTransformInPlace(L"Test gain", nullptr, clsid), m_kind(kind), m_gain(2)
{
}

HRESULT CTestGainFilter::NonDelegatingQueryInterface(REFIID iid, void** out)
{
  // The class implements IAudioPlugIn for every kind, but only the two-pass kind admits to it; for
  // the others the query goes on to the base.
  if (m_kind == TestPlugInTwoPass && IsEqualIID(iid, IID_IAudioPlugIn))
    return GetInterface(static_cast<IAudioPlugIn*>(this), out);
  return CDsTransformInPlace::NonDelegatingQueryInterface(iid, out);
}

HRESULT CTestGainFilter::CheckInputType(const CDsMediaType* type)
{
  const WAVEFORMATEX* format = type->GetWaveFormat();
  if (!IsEqualGUID(type->majortype, MEDIATYPE_Audio) || !format || format->wFormatTag != WAVE_FORMAT_PCM ||
      format->wBitsPerSample != 16)
    return VFW_E_TYPE_NOT_ACCEPTED;
  if (m_kind == TestPlugInMonoOnly && format->nChannels != 1)
    return VFW_E_TYPE_NOT_ACCEPTED;
  if (m_kind == TestPlugInStereoOnly && format->nChannels != 2)
    return VFW_E_TYPE_NOT_ACCEPTED;
  // This kind must be settled here, because the test below takes only one or two channels.
  if (m_kind == TestPlugInSixChannels)
    return format->nChannels == 6 ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
  return format->nChannels == 1 || format->nChannels == 2 ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CTestGainFilter::Transform(IMediaSample* sample)
{
  if (m_kind == TestPlugInFailing)
    return E_FAIL;
  if (m_kind == TestPlugInCrashing) {
    // A plug-in with a bug: the host must survive its fault.
    volatile uintptr_t bad = 0x10;
    *reinterpret_cast<volatile int*>(bad) = 1;
  }
  BYTE* data = nullptr;
  if (FAILED(sample->GetPointer(&data)))
    return E_POINTER;
  // Length in 16-bit samples over all channels; an odd last byte is left as it is.
  const long count = sample->GetActualDataLength() / 2;
  short* samples = reinterpret_cast<short*>(data);
  // Unsigned arithmetic keeps the wrap well defined: at gain 2, 20000 becomes 40000, stored as
  // -25536, while -3 is 65533, doubled to 131066, whose low 16 bits are -6.
  for (long i = 0; i < count; ++i)
    samples[i] = static_cast<short>(static_cast<unsigned short>(samples[i]) * static_cast<unsigned>(m_gain));
  return S_OK;
}

HRESULT CTestGainFilter::GetPages(CAUUID* pages)
{
  if (!pages)
    return E_POINTER;
  // An empty page list is a success, and there is no array for the caller to free.
  pages->cElems = 0;
  pages->pElems = nullptr;
  return S_OK;
}

int CTestGainFilter::GetPassCount()
{
  return 2;
}

BOOL CTestGainFilter::BeginPass(int pass, long, long)
{
  // Pass 0 gives gain 2 and pass 1 gives gain 3; the value stays until the next call.
  m_gain = pass + 2;
  return TRUE;
}
