/*
 * Negotiates the connection between two pins and answers queries about it. Connect on an output
 * pin picks candidate types, and TryConnection offers each to the other pin, whose
 * ReceiveConnection checks it from the input side. Both sides use the same hooks in the same
 * order: CheckConnect, CheckMediaType, SetMediaType, CompleteConnect; BreakConnect and
 * ClearConnection undo an attempt that fails after the type was accepted. Connect,
 * ReceiveConnection and Disconnect change the connected pin and the agreed type under the filter's
 * lock, and only while the filter is stopped.
 */
#include "platform/dshow/DsPin.h"

#include <cwchar>

#include "platform/dshow/DsEnumMediaTypes.h"
#include "platform/dshow/DsFilter.h"
#include "platform/dshow/DsLockScope.h"

namespace {

// A missing type counts as partial, and so does one with any of its three GUIDs left as GUID_NULL;
// Connect then searches the enumerated types instead of trying this one.
bool IsPartial(const AM_MEDIA_TYPE* type)
{
  return !type || IsEqualGUID(type->majortype, GUID_NULL) || IsEqualGUID(type->subtype, GUID_NULL) ||
         IsEqualGUID(type->formattype, GUID_NULL);
}

// A type fits a partial one when every GUID the partial one gives is equal.
bool Fits(const AM_MEDIA_TYPE& type, const AM_MEDIA_TYPE* wanted)
{
  if (!wanted)
    return true;
  return (IsEqualGUID(wanted->majortype, GUID_NULL) || IsEqualGUID(wanted->majortype, type.majortype)) &&
         (IsEqualGUID(wanted->subtype, GUID_NULL) || IsEqualGUID(wanted->subtype, type.subtype)) &&
         (IsEqualGUID(wanted->formattype, GUID_NULL) || IsEqualGUID(wanted->formattype, type.formattype));
}

}  // namespace

CDsPin::CDsPin(CDsFilter* filter, CRITICAL_SECTION* lock, const wchar_t* name, PIN_DIRECTION direction)
    : m_pFilter(filter), m_pLock(lock), m_direction(direction), m_pConnected(nullptr)
{
  m_name[0] = 0;
  if (name) {
    wcsncpy(m_name, name, MAX_PIN_NAME - 1);
    m_name[MAX_PIN_NAME - 1] = 0;
  }
}

CDsPin::~CDsPin()
{
  if (m_pConnected)
    m_pConnected->Release();
}

bool CDsPin::IsStopped() const
{
  return m_pFilter->IsStopped();
}

HRESULT CDsPin::GetMediaType(int position, CDsMediaType*)
{
  return position < 0 ? E_INVALIDARG : VFW_S_NO_MORE_ITEMS;
}

HRESULT CDsPin::SetMediaType(const CDsMediaType* type)
{
  return m_mt.Set(*type);
}

HRESULT CDsPin::CheckConnect(IPin* pin)
{
  PIN_DIRECTION other;
  if (FAILED(pin->QueryDirection(&other)))
    return E_FAIL;
  return other == m_direction ? VFW_E_INVALID_DIRECTION : S_OK;
}

HRESULT CDsPin::CompleteConnect(IPin*)
{
  return S_OK;
}

HRESULT CDsPin::BreakConnect()
{
  return S_OK;
}

HRESULT CDsPin::Active()
{
  return S_OK;
}

HRESULT CDsPin::Inactive()
{
  return S_OK;
}

HRESULT CDsPin::QueryInterface(REFIID iid, void** out)
{
  if (!out)
    return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IPin)) {
    *out = static_cast<IPin*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG CDsPin::AddRef()
{
  // The pin has no count of its own, so whoever holds a reference to the pin keeps the whole
  // filter alive.
  return m_pFilter->AddRef();
}

ULONG CDsPin::Release()
{
  return m_pFilter->Release();
}

void CDsPin::ClearConnection()
{
  if (m_pConnected) {
    m_pConnected->Release();
    m_pConnected = nullptr;
  }
  m_mt.Clear();
}

HRESULT CDsPin::TryConnection(IPin* receivePin, const CDsMediaType& type)
{
  HRESULT hr = CheckConnect(receivePin);
  if (FAILED(hr))
    return hr;
  // Any code but S_OK refuses the type, S_FALSE included.
  if (CheckMediaType(&type) != S_OK) {
    BreakConnect();
    return VFW_E_TYPE_NOT_ACCEPTED;
  }
  hr = SetMediaType(&type);
  if (SUCCEEDED(hr)) {
    // The pin already counts as connected, with its type set, while the other end runs
    // ReceiveConnection and while CompleteConnect runs, so both can query this end.
    m_pConnected = receivePin;
    m_pConnected->AddRef();
    hr = receivePin->ReceiveConnection(this, &type);
    if (SUCCEEDED(hr)) {
      hr = CompleteConnect(receivePin);
      if (SUCCEEDED(hr))
        return S_OK;
      // The other end accepted before CompleteConnect failed here, so it has to drop its half as
      // well.
      receivePin->Disconnect();
    }
  }
  // BreakConnect goes first because a derived pin can still reach the connected pin there;
  // ClearConnection then releases it.
  BreakConnect();
  ClearConnection();
  return FAILED(hr) ? hr : VFW_E_TYPE_NOT_ACCEPTED;
}

// Each fitting type gets a full connection attempt until one succeeds. With none fitting the
// result stays VFW_E_NO_ACCEPTABLE_TYPES; otherwise it is the last failure, so if two types fit
// and both fail, the second error is returned.
HRESULT CDsPin::TryTypes(IPin* receivePin, const AM_MEDIA_TYPE* wanted, IEnumMediaTypes* types)
{
  HRESULT last = VFW_E_NO_ACCEPTABLE_TYPES;
  AM_MEDIA_TYPE* type = nullptr;
  ULONG fetched = 0;
  while (types->Next(1, &type, &fetched) == S_OK && fetched == 1) {
    const bool fits = Fits(*type, wanted);
    CDsMediaType candidate(*type);
    // The fetched type is freed as soon as it is copied, which covers the skip below as well as
    // both outcomes of the attempt.
    DsDeleteMediaType(type);
    if (!fits)
      continue;
    const HRESULT hr = TryConnection(receivePin, candidate);
    if (SUCCEEDED(hr))
      return hr;
    last = hr;
  }
  return last;
}

HRESULT CDsPin::Connect(IPin* receivePin, const AM_MEDIA_TYPE* type)
{
  if (!receivePin)
    return E_POINTER;
  if (m_direction != PINDIR_OUTPUT)
    return E_UNEXPECTED;
  CDsLockScope lock(m_pLock);
  if (m_pConnected)
    return VFW_E_ALREADY_CONNECTED;
  if (!IsStopped())
    return VFW_E_NOT_STOPPED;
  // A type with all three GUIDs given is tried alone, with no fallback to the enumerated ones.
  if (!IsPartial(type))
    return TryConnection(receivePin, CDsMediaType(*type));

  // Our own types first, then the other pin's.
  HRESULT hr = VFW_E_NO_ACCEPTABLE_TYPES;
  IEnumMediaTypes* types = nullptr;
  if (SUCCEEDED(EnumMediaTypes(&types)) && types) {
    hr = TryTypes(receivePin, type, types);
    types->Release();
    if (SUCCEEDED(hr))
      return hr;
  }
  // The first enumerator is already released, so its pointer must not be used again.
  types = nullptr;
  if (SUCCEEDED(receivePin->EnumMediaTypes(&types)) && types) {
    hr = TryTypes(receivePin, type, types);
    types->Release();
  }
  return hr;
}

HRESULT CDsPin::ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* type)
{
  if (!connector || !type)
    return E_POINTER;
  if (m_direction != PINDIR_INPUT)
    return E_UNEXPECTED;
  CDsLockScope lock(m_pLock);
  if (m_pConnected)
    return VFW_E_ALREADY_CONNECTED;
  if (!IsStopped())
    return VFW_E_NOT_STOPPED;
  HRESULT hr = CheckConnect(connector);
  if (FAILED(hr))
    return hr;
  CDsMediaType mt(*type);
  if (CheckMediaType(&mt) != S_OK) {
    BreakConnect();
    return VFW_E_TYPE_NOT_ACCEPTED;
  }
  // This mirrors TryConnection but does not call the connector to disconnect: the connector is
  // still inside its own attempt and undoes its half when this returns a failure.
  hr = SetMediaType(&mt);
  if (SUCCEEDED(hr)) {
    m_pConnected = connector;
    m_pConnected->AddRef();
    hr = CompleteConnect(connector);
    if (SUCCEEDED(hr))
      return S_OK;
  }
  BreakConnect();
  ClearConnection();
  return hr;
}

HRESULT CDsPin::Disconnect()
{
  CDsLockScope lock(m_pLock);
  if (!IsStopped())
    return VFW_E_NOT_STOPPED;
  if (!m_pConnected)
    return S_FALSE;
  // The connection is cleared even when BreakConnect fails; its error is still reported.
  const HRESULT hr = BreakConnect();
  ClearConnection();
  return FAILED(hr) ? hr : S_OK;
}

HRESULT CDsPin::ConnectedTo(IPin** pin)
{
  if (!pin)
    return E_POINTER;
  CDsLockScope lock(m_pLock);
  *pin = m_pConnected;
  if (!m_pConnected)
    return VFW_E_NOT_CONNECTED;
  m_pConnected->AddRef();
  return S_OK;
}

HRESULT CDsPin::ConnectionMediaType(AM_MEDIA_TYPE* type)
{
  if (!type)
    return E_POINTER;
  CDsLockScope lock(m_pLock);
  if (!m_pConnected) {
    *type = AM_MEDIA_TYPE();
    return VFW_E_NOT_CONNECTED;
  }
  return DsCopyMediaType(type, &m_mt);
}

HRESULT CDsPin::QueryPinInfo(PIN_INFO* info)
{
  if (!info)
    return E_POINTER;
  info->pFilter = m_pFilter;
  // The caller receives this reference and releases it.
  m_pFilter->AddRef();
  info->dir = m_direction;
  wcsncpy(info->achName, m_name, MAX_PIN_NAME);
  info->achName[MAX_PIN_NAME - 1] = 0;
  return S_OK;
}

HRESULT CDsPin::QueryDirection(PIN_DIRECTION* direction)
{
  if (!direction)
    return E_POINTER;
  *direction = m_direction;
  return S_OK;
}

HRESULT CDsPin::QueryId(LPWSTR* id)
{
  if (!id)
    return E_POINTER;
  // The name doubles as the pin's id. The size counts the terminator, so "In" takes 3 characters
  // or 6 bytes; the caller frees the copy with CoTaskMemFree.
  const size_t bytes = (wcslen(m_name) + 1) * sizeof(wchar_t);
  *id = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
  if (!*id)
    return E_OUTOFMEMORY;
  memcpy(*id, m_name, bytes);
  return S_OK;
}

HRESULT CDsPin::QueryAccept(const AM_MEDIA_TYPE* type)
{
  if (!type)
    return E_POINTER;
  CDsMediaType mt(*type);
  return CheckMediaType(&mt) == S_OK ? S_OK : S_FALSE;
}

HRESULT CDsPin::EnumMediaTypes(IEnumMediaTypes** types)
{
  if (!types)
    return E_POINTER;
  *types = CDsEnumMediaTypes::Create(this, 0);
  return *types ? S_OK : E_OUTOFMEMORY;
}

HRESULT CDsPin::QueryInternalConnections(IPin**, ULONG*)
{
  return E_NOTIMPL;
}

HRESULT CDsPin::EndOfStream()
{
  // A pin that takes part in streaming as an input overrides this; one that does not refuses the
  // call.
  return E_UNEXPECTED;
}

HRESULT CDsPin::BeginFlush()
{
  return E_UNEXPECTED;
}

HRESULT CDsPin::EndFlush()
{
  return E_UNEXPECTED;
}

HRESULT CDsPin::NewSegment(REFERENCE_TIME, REFERENCE_TIME, double)
{
  return S_OK;
}
