/*
 * Lists a pin's media types by asking GetMediaType for one index after another, with no count
 * known beforehand. Next and Skip share the position and treat a result other than S_OK as the
 * end; Clone starts a second, independent enumerator at the same place. The pin reference taken in
 * the constructor lasts until the destructor.
 */
#include "platform/dshow/DsEnumMediaTypes.h"

#include <new>

#include "platform/dshow/DsPin.h"

CDsEnumMediaTypes* CDsEnumMediaTypes::Create(CDsPin* pin, int position)
{
  return new (std::nothrow) CDsEnumMediaTypes(pin, position);
}

CDsEnumMediaTypes::CDsEnumMediaTypes(CDsPin* pin, int position) : m_cRef(1), m_pPin(pin), m_position(position)
{
  m_pPin->AddRef();
}

CDsEnumMediaTypes::~CDsEnumMediaTypes()
{
  m_pPin->Release();
}

HRESULT CDsEnumMediaTypes::QueryInterface(REFIID iid, void** out)
{
  if (!out)
    return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IEnumMediaTypes)) {
    *out = static_cast<IEnumMediaTypes*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG CDsEnumMediaTypes::AddRef()
{
  return static_cast<ULONG>(InterlockedIncrement(&m_cRef));
}

ULONG CDsEnumMediaTypes::Release()
{
  const LONG n = InterlockedDecrement(&m_cRef);
  if (n == 0)
    delete this;
  return static_cast<ULONG>(n);
}

HRESULT CDsEnumMediaTypes::Next(ULONG count, AM_MEDIA_TYPE** types, ULONG* fetched)
{
  if (!types)
    return E_POINTER;
  if (count > 1 && !fetched)
    return E_INVALIDARG;
  ULONG n = 0;
  while (n < count) {
    CDsMediaType type;
    if (m_pPin->GetMediaType(m_position, &type) != S_OK)
      break;
    // The caller gets a task-memory copy to free with DsDeleteMediaType, as the local type frees
    // its own contents at the end of the pass.
    AM_MEDIA_TYPE* copy = DsCreateMediaType(&type);
    if (!copy)
      break;
    types[n++] = copy;
    ++m_position;
  }
  if (fetched)
    *fetched = n;
  // With three types, position 1 and count 5, two are returned, the position becomes 3 and the
  // result is S_FALSE.
  return n == count ? S_OK : S_FALSE;
}

HRESULT CDsEnumMediaTypes::Skip(ULONG count)
{
  CDsMediaType type;
  while (count > 0) {
    // A skip that runs out of types keeps the steps already made, so the position ends just past
    // the last type.
    if (m_pPin->GetMediaType(m_position, &type) != S_OK)
      return S_FALSE;
    ++m_position;
    --count;
  }
  return S_OK;
}

HRESULT CDsEnumMediaTypes::Reset()
{
  m_position = 0;
  return S_OK;
}

HRESULT CDsEnumMediaTypes::Clone(IEnumMediaTypes** copy)
{
  if (!copy)
    return E_POINTER;
  *copy = Create(m_pPin, m_position);
  return *copy ? S_OK : E_OUTOFMEMORY;
}
