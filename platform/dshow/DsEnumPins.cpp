/*
 * Walks a filter's pins by index, from a position that Next advances and Clone copies. No list of
 * pins is kept here; the filter is asked for its count and pins during the walk. The reference on
 * the filter, held from constructor to destructor, keeps the pins' owner alive meanwhile.
 */
#include "platform/dshow/DsEnumPins.h"

#include <new>

#include "platform/dshow/DsFilter.h"
#include "platform/dshow/DsPin.h"

CDsEnumPins* CDsEnumPins::Create(CDsFilter* filter, int position)
{
  return new (std::nothrow) CDsEnumPins(filter, position);
}

CDsEnumPins::CDsEnumPins(CDsFilter* filter, int position) : m_cRef(1), m_pFilter(filter), m_position(position)
{
  m_pFilter->AddRef();
}

CDsEnumPins::~CDsEnumPins()
{
  m_pFilter->Release();
}

HRESULT CDsEnumPins::QueryInterface(REFIID iid, void** out)
{
  if (!out)
    return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IEnumPins)) {
    *out = static_cast<IEnumPins*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG CDsEnumPins::AddRef()
{
  return static_cast<ULONG>(InterlockedIncrement(&m_cRef));
}

ULONG CDsEnumPins::Release()
{
  const LONG n = InterlockedDecrement(&m_cRef);
  if (n == 0)
    delete this;
  return static_cast<ULONG>(n);
}

HRESULT CDsEnumPins::Next(ULONG count, IPin** pins, ULONG* fetched)
{
  if (!pins)
    return E_POINTER;
  // Without fetched, the caller could not tell how many of several entries were filled.
  if (count > 1 && !fetched)
    return E_INVALIDARG;
  ULONG n = 0;
  while (n < count && m_position < m_pFilter->GetPinCount()) {
    // The position moves on before the null check, so an empty slot is passed over and cannot hold
    // up the loop. With pins A, null, B and count 2, the caller gets A and B, and the position is
    // 3.
    CDsPin* pin = m_pFilter->GetPin(m_position++);
    if (!pin)
      continue;
    pins[n++] = pin;
    // This reference belongs to the caller, who has to release it.
    pin->AddRef();
  }
  if (fetched)
    *fetched = n;
  return n == count ? S_OK : S_FALSE;
}

HRESULT CDsEnumPins::Skip(ULONG count)
{
  const int left = m_pFilter->GetPinCount() - m_position;
  if (static_cast<LONG>(count) > left) {
    m_position = m_pFilter->GetPinCount();
    return S_FALSE;
  }
  m_position += static_cast<int>(count);
  return S_OK;
}

HRESULT CDsEnumPins::Reset()
{
  m_position = 0;
  return S_OK;
}

HRESULT CDsEnumPins::Clone(IEnumPins** copy)
{
  if (!copy)
    return E_POINTER;
  *copy = Create(m_pFilter, m_position);
  return *copy ? S_OK : E_OUTOFMEMORY;
}
