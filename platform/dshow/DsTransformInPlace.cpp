/*
 * Ties the filter to the two pins it contains; both get a pointer back to it and the address of
 * the same lock.
 */
#include "platform/dshow/DsTransformInPlace.h"

CDsTransformInPlace::CDsTransformInPlace(const wchar_t* name, IUnknown* outer, REFCLSID clsid)
    : CDsFilter(name, outer, &m_stateLock, clsid), m_input(this, &m_stateLock), m_output(this, &m_stateLock)
{
  InitializeCriticalSection(&m_stateLock);
}

CDsTransformInPlace::~CDsTransformInPlace()
{
  DeleteCriticalSection(&m_stateLock);
}

HRESULT CDsTransformInPlace::OnEndOfStream()
{
  // Nothing is left to send: this filter keeps no sample back between calls.
  return S_OK;
}

CDsPin* CDsTransformInPlace::GetPin(int n)
{
  // Pin 0 is the input and pin 1 the output; any other number, negative ones included, gives null.
  if (n == 0)
    return &m_input;
  return n == 1 ? &m_output : nullptr;
}
