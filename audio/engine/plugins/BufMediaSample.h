// CBufMediaSample: a media sample over a caller's buffer, for delivering
// converted audio without an allocator. It is not reference counted: it
// lives on its user's stack, and AddRef and Release return 1.
#pragma once

#include "audio/engine/AudApi.h"
#include "platform/dshow/DsTypes.h"

// Only the data pointer, the size and the discontinuity flag are stored. The other setters accept
// their values and drop them, so code that fills in a sample does not fail.
class VLWAUD_API CBufMediaSample : public IMediaSample
{
public:
  CBufMediaSample() : m_pData(nullptr), m_lSize(0), m_bDiscontinuity(FALSE) {}
  CBufMediaSample(const CBufMediaSample& other) = default;
  CBufMediaSample& operator=(const CBufMediaSample& other) = default;
  virtual ~CBufMediaSample() = default;

  // Takes neither a copy nor ownership, so the buffer must stay valid until delivery is over. The
  // size is in bytes and serves as both capacity and data length.
  void SetPointer(BYTE* data, long size)
  {
    m_pData = data;
    m_lSize = size;
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  HRESULT STDMETHODCALLTYPE GetPointer(BYTE** data) override;
  long STDMETHODCALLTYPE GetSize() override { return m_lSize; }
  HRESULT STDMETHODCALLTYPE GetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) override;
  HRESULT STDMETHODCALLTYPE SetTime(REFERENCE_TIME*, REFERENCE_TIME*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE IsSyncPoint() override { return S_FALSE; }
  HRESULT STDMETHODCALLTYPE SetSyncPoint(BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE IsPreroll() override { return S_FALSE; }
  HRESULT STDMETHODCALLTYPE SetPreroll(BOOL) override { return S_OK; }
  long STDMETHODCALLTYPE GetActualDataLength() override { return m_lSize; }
  // The length is dropped: GetActualDataLength keeps returning the size from SetPointer, so a
  // shorter sample needs a new SetPointer call.
  HRESULT STDMETHODCALLTYPE SetActualDataLength(long) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetMediaType(AM_MEDIA_TYPE** type) override;
  HRESULT STDMETHODCALLTYPE SetMediaType(AM_MEDIA_TYPE*) override { return S_OK; }
  // S_OK and S_FALSE are both success codes, so callers must compare with S_OK instead of using
  // SUCCEEDED.
  HRESULT STDMETHODCALLTYPE IsDiscontinuity() override { return m_bDiscontinuity ? S_OK : S_FALSE; }
  HRESULT STDMETHODCALLTYPE SetDiscontinuity(BOOL on) override
  {
    m_bDiscontinuity = on;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetMediaTime(LONGLONG* start, LONGLONG* end) override;
  HRESULT STDMETHODCALLTYPE SetMediaTime(LONGLONG*, LONGLONG*) override { return S_OK; }

private:
  BYTE* m_pData;
  long m_lSize;
  BOOL m_bDiscontinuity;
};
