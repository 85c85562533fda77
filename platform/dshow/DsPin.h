// CDsPin: the connection logic every pin shares (media-type agreement with
// the pin at the other end, connect and disconnect), with hooks for the
// media types a derived pin accepts and offers. A pin lives inside its
// filter and counts its references on it.
#pragma once

#include "platform/dshow/DsMediaType.h"

class CDsFilter;

class CDsPin : public IPin
{
public:
  // lock: the filter's state lock, held around connection changes.
  CDsPin(CDsFilter* filter, CRITICAL_SECTION* lock, const wchar_t* name, PIN_DIRECTION direction);
  virtual ~CDsPin();
  CDsPin(const CDsPin&) = delete;
  CDsPin& operator=(const CDsPin&) = delete;

  // S_OK when the pin takes type; anything else refuses it.
  virtual HRESULT CheckMediaType(const CDsMediaType* type) = 0;
  // The pin's preferred type number position: S_OK, VFW_S_NO_MORE_ITEMS past
  // the last, E_INVALIDARG for a negative position.
  virtual HRESULT GetMediaType(int position, CDsMediaType* type);
  // Takes the agreed type.
  virtual HRESULT SetMediaType(const CDsMediaType* type);
  // Checks the other pin before a type is tried (directions must differ).
  virtual HRESULT CheckConnect(IPin* pin);
  // After both ends agreed; a failure undoes the connection.
  virtual HRESULT CompleteConnect(IPin* receivePin);
  // Drops what the connection set up.
  virtual HRESULT BreakConnect();
  // Streaming starts (stopped to paused) and stops.
  virtual HRESULT Active();
  virtual HRESULT Inactive();

  bool IsConnected() const { return m_pConnected != nullptr; }
  IPin* GetConnected() const { return m_pConnected; }
  const CDsMediaType& GetConnectionType() const { return m_mt; }
  const wchar_t* GetName() const { return m_name; }
  CDsFilter* GetFilter() const { return m_pFilter; }
  bool IsStopped() const;

  // IUnknown: the filter's count.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  // IPin
  HRESULT STDMETHODCALLTYPE Connect(IPin* receivePin, const AM_MEDIA_TYPE* type) override;
  HRESULT STDMETHODCALLTYPE ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* type) override;
  HRESULT STDMETHODCALLTYPE Disconnect() override;
  HRESULT STDMETHODCALLTYPE ConnectedTo(IPin** pin) override;
  HRESULT STDMETHODCALLTYPE ConnectionMediaType(AM_MEDIA_TYPE* type) override;
  HRESULT STDMETHODCALLTYPE QueryPinInfo(PIN_INFO* info) override;
  HRESULT STDMETHODCALLTYPE QueryDirection(PIN_DIRECTION* direction) override;
  HRESULT STDMETHODCALLTYPE QueryId(LPWSTR* id) override;
  HRESULT STDMETHODCALLTYPE QueryAccept(const AM_MEDIA_TYPE* type) override;
  HRESULT STDMETHODCALLTYPE EnumMediaTypes(IEnumMediaTypes** types) override;
  HRESULT STDMETHODCALLTYPE QueryInternalConnections(IPin** pins, ULONG* count) override;
  HRESULT STDMETHODCALLTYPE EndOfStream() override;
  HRESULT STDMETHODCALLTYPE BeginFlush() override;
  HRESULT STDMETHODCALLTYPE EndFlush() override;
  HRESULT STDMETHODCALLTYPE NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

protected:
  CDsFilter* m_pFilter;
  CRITICAL_SECTION* m_pLock;

private:
  // Tries one fully given type with receivePin.
  HRESULT TryConnection(IPin* receivePin, const CDsMediaType& type);
  // Tries the types of enumerator types that fit the partial type wanted.
  HRESULT TryTypes(IPin* receivePin, const AM_MEDIA_TYPE* wanted, IEnumMediaTypes* types);
  void ClearConnection();

  wchar_t m_name[MAX_PIN_NAME];
  PIN_DIRECTION m_direction;
  IPin* m_pConnected;
  CDsMediaType m_mt;
};
