/*
 * Copies, compares and frees media types together with the two things they own, a task-memory
 * format block and a reference on pUnk. The free functions work on plain AM_MEDIA_TYPE structures,
 * and CDsMediaType builds on them. Its copy constructors and assignment go through Set.
 */
#include "platform/dshow/DsMediaType.h"

#include <cstring>

void DsFreeMediaTypeContents(AM_MEDIA_TYPE& type)
{
  if (type.pbFormat)
    CoTaskMemFree(type.pbFormat);
  type.pbFormat = nullptr;
  type.cbFormat = 0;
  if (type.pUnk)
    type.pUnk->Release();
  type.pUnk = nullptr;
}

HRESULT DsCopyMediaType(AM_MEDIA_TYPE* target, const AM_MEDIA_TYPE* source)
{
  *target = *source;
  // The structure copy brought in the source's block pointer. It is dropped at once, so that
  // target never shares that block.
  target->pbFormat = nullptr;
  target->cbFormat = 0;
  if (source->cbFormat && source->pbFormat) {
    target->pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(source->cbFormat));
    if (!target->pbFormat) {
      // No reference was taken on pUnk yet. Left in place, it would make a later cleanup release
      // one that belongs to source.
      target->pUnk = nullptr;
      return E_OUTOFMEMORY;
    }
    std::memcpy(target->pbFormat, source->pbFormat, source->cbFormat);
    target->cbFormat = source->cbFormat;
  }
  if (target->pUnk)
    target->pUnk->AddRef();
  return S_OK;
}

AM_MEDIA_TYPE* DsCreateMediaType(const AM_MEDIA_TYPE* source)
{
  AM_MEDIA_TYPE* type = static_cast<AM_MEDIA_TYPE*>(CoTaskMemAlloc(sizeof(AM_MEDIA_TYPE)));
  if (type && FAILED(DsCopyMediaType(type, source))) {
    CoTaskMemFree(type);
    type = nullptr;
  }
  return type;
}

void DsDeleteMediaType(AM_MEDIA_TYPE* type)
{
  if (!type)
    return;
  DsFreeMediaTypeContents(*type);
  CoTaskMemFree(type);
}

CDsMediaType::CDsMediaType() : AM_MEDIA_TYPE()
{
  bFixedSizeSamples = TRUE;
  lSampleSize = 1;
}

CDsMediaType::CDsMediaType(const CDsMediaType& other) : AM_MEDIA_TYPE()
{
  Set(other);
}

CDsMediaType::CDsMediaType(const AM_MEDIA_TYPE& other) : AM_MEDIA_TYPE()
{
  Set(other);
}

CDsMediaType::~CDsMediaType()
{
  DsFreeMediaTypeContents(*this);
}

CDsMediaType& CDsMediaType::operator=(const CDsMediaType& other)
{
  if (this != &other)
    Set(other);
  return *this;
}

HRESULT CDsMediaType::Set(const AM_MEDIA_TYPE& other)
{
  // Setting a type to itself would otherwise free the block before copying it.
  if (&other == this)
    return S_OK;
  DsFreeMediaTypeContents(*this);
  const HRESULT hr = DsCopyMediaType(this, &other);
  if (FAILED(hr))
    Clear();
  return hr;
}

void CDsMediaType::Clear()
{
  DsFreeMediaTypeContents(*this);
  static_cast<AM_MEDIA_TYPE&>(*this) = AM_MEDIA_TYPE();
}

HRESULT CDsMediaType::SetFormat(const void* format, ULONG size)
{
  BYTE* block = nullptr;
  if (size) {
    // The new block is filled before the old one is freed, so format may point into the current
    // block, and running out of memory leaves the type unchanged.
    block = static_cast<BYTE*>(CoTaskMemAlloc(size));
    if (!block)
      return E_OUTOFMEMORY;
    std::memcpy(block, format, size);
  }
  if (pbFormat)
    CoTaskMemFree(pbFormat);
  pbFormat = block;
  cbFormat = size;
  return S_OK;
}

bool CDsMediaType::Equals(const AM_MEDIA_TYPE& other) const
{
  return IsEqualGUID(majortype, other.majortype) && IsEqualGUID(subtype, other.subtype) &&
         IsEqualGUID(formattype, other.formattype) && cbFormat == other.cbFormat &&
         (cbFormat == 0 || std::memcmp(pbFormat, other.pbFormat, cbFormat) == 0);
}

const WAVEFORMATEX* CDsMediaType::GetWaveFormat() const
{
  // The smallest size accepted is 14 + 2 = 16 bytes, which ends before cbSize, so callers have to
  // check cbFormat before reading that field. The returned pointer refers to this type's own block
  // and ends with it.
  if (!IsEqualGUID(formattype, FORMAT_WaveFormatEx) || cbFormat < sizeof(WAVEFORMAT) + sizeof(WORD) || !pbFormat)
    return nullptr;
  return reinterpret_cast<const WAVEFORMATEX*>(pbFormat);
}
