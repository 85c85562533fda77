// CDsFilter: the base of the layer's filters. It keeps the state (stopped,
// paused, running), the graph it belongs to, the reference clock and the
// event sink, and tells its pins when streaming starts and stops. A derived
// filter says which pins it has. A filter with a setup record
// (GetSetupData) also answers IAMovieSetup, which enters that record in the
// filter mapper and removes it.
#pragma once

#include "platform/dshow/DsSetup.h"
#include "platform/dshow/DsUnknown.h"

class CDsPin;

class CDsFilter : public CDsUnknown, public IBaseFilter, public IAMovieSetup
{
public:
  // stateLock is the derived filter's (it outlives this base).
  CDsFilter(const wchar_t* name, IUnknown* outer, CRITICAL_SECTION* stateLock, REFCLSID clsid);
  ~CDsFilter() override;

  virtual int GetPinCount() = 0;
  // Pin n (0-based), null past the last; no reference added.
  virtual CDsPin* GetPin(int n) = 0;

  CRITICAL_SECTION* GetStateLock() const { return m_pStateLock; }
  FILTER_STATE GetFilterState() const { return m_state; }
  bool IsStopped() const { return m_state == State_Stopped; }
  // Sends an event to the graph's event sink; E_NOTIMPL outside a graph.
  HRESULT NotifyEvent(long code, LONG_PTR param1, LONG_PTR param2);
  // The filter's setup record, null for none (the default).
  virtual const DsSetupFilter* GetSetupData();

  DS_DECLARE_IUNKNOWN
  HRESULT NonDelegatingQueryInterface(REFIID iid, void** out) override;

  // IPersist
  HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) override;
  // IMediaFilter
  HRESULT STDMETHODCALLTYPE Stop() override;
  HRESULT STDMETHODCALLTYPE Pause() override;
  HRESULT STDMETHODCALLTYPE Run(REFERENCE_TIME start) override;
  HRESULT STDMETHODCALLTYPE GetState(DWORD timeout, FILTER_STATE* state) override;
  HRESULT STDMETHODCALLTYPE SetSyncSource(IReferenceClock* clock) override;
  HRESULT STDMETHODCALLTYPE GetSyncSource(IReferenceClock** clock) override;
  // IBaseFilter
  HRESULT STDMETHODCALLTYPE EnumPins(IEnumPins** pins) override;
  HRESULT STDMETHODCALLTYPE FindPin(LPCWSTR id, IPin** pin) override;
  HRESULT STDMETHODCALLTYPE QueryFilterInfo(FILTER_INFO* info) override;
  HRESULT STDMETHODCALLTYPE JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) override;
  HRESULT STDMETHODCALLTYPE QueryVendorInfo(LPWSTR* info) override;
  // IAMovieSetup
  HRESULT STDMETHODCALLTYPE Register() override;
  HRESULT STDMETHODCALLTYPE Unregister() override;

protected:
  CRITICAL_SECTION* m_pStateLock;
  FILTER_STATE m_state;
  REFERENCE_TIME m_tStart;

private:
  CLSID m_clsid;
  IReferenceClock* m_pClock;
  // Weak: the graph holds its filters, not the other way round.
  IFilterGraph* m_pGraph;
  IMediaEventSink* m_pSink;
  wchar_t m_name[MAX_FILTER_NAME];
};
