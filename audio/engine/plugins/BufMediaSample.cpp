/*
 * Answers media sample queries about a buffer that the caller supplied through SetPointer, with
 * times that read as zero.
 */
#include "audio/engine/plugins/BufMediaSample.h"

HRESULT CBufMediaSample::QueryInterface(REFIID iid, void** out)
{
  if (!out)
    return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IMediaSample)) {
    *out = static_cast<IMediaSample*>(this);
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

HRESULT CBufMediaSample::GetPointer(BYTE** data)
{
  if (!data)
    return E_POINTER;
  *data = m_pData;
  return S_OK;
}

HRESULT CBufMediaSample::GetTime(REFERENCE_TIME* start, REFERENCE_TIME* end)
{
  if (start)
    *start = 0;
  if (end)
    *end = 0;
  return S_OK;
}

HRESULT CBufMediaSample::GetMediaType(AM_MEDIA_TYPE** type)
{
  // S_FALSE with a null type is the DirectShow way of saying that the format has not changed since
  // the previous sample.
  if (type)
    *type = nullptr;
  return S_FALSE;
}

HRESULT CBufMediaSample::GetMediaTime(LONGLONG* start, LONGLONG* end)
{
  if (start)
    *start = 0;
  if (end)
    *end = 0;
  return S_OK;
}
