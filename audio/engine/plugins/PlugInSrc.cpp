/*
 * Builds the push source around one output pin that it owns; the state lock is initialised before
 * the pin is created.
 */
#include "audio/engine/plugins/PlugInSrc.h"

#include <new>

CPlugInSrc::CPlugInSrc(IUnknown* outer, HRESULT* phr, const WAVEFORMATEX* format, long bufferBytes)
    : CDsPushSource(L"CPlugInSrc", outer, &m_stateLock, CLSID_AudPlugInSource), m_pStream(nullptr)
{
  InitializeCriticalSection(&m_stateLock);
  m_pStream = new (std::nothrow) CPlugInSrcStream(phr, this, format, bufferBytes);
  // GetStream returns null after this failure.
  if (!m_pStream && phr)
    *phr = E_OUTOFMEMORY;
  SetPin(m_pStream);
}

CPlugInSrc::~CPlugInSrc()
{
  // The pin goes before the lock it uses.
  SetPin(nullptr);
  delete m_pStream;
  DeleteCriticalSection(&m_stateLock);
}
