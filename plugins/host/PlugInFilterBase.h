// CPlugInFilterBase: what the two plug-in wrapper filters share. It makes
// and holds the plug-in object, keeps its state in the filter's persisted
// stream (version text, then the plug-in's state blob), offers the
// plug-in's property pages, checks input types, hands the agreed formats
// to the plug-in, starts and stops it with streaming and flushes, and
// drains its tail at the end of the stream. TFilter is the layer's
// transform filter the wrapper is built on, TPlugIn the plug-in layout.
//
// Locks: the filter lock, then the receive lock (start, stop, flushes,
// Transform); the end of the stream takes the receive lock only.
// Persistence and GetPages take neither.
#pragma once

#include <new>

#include "platform/dshow/DsInputPin.h"
#include "platform/dshow/DsLockScope.h"
#include "platform/dshow/DsOutputPin.h"
#include "platform/dshow/DsPersistStream.h"
#include "plugins/host/PlugInFormat.h"

template <class TFilter, class TPlugIn, class TFactory>
class CPlugInFilterBase : public CDsPersistStream, public ISpecifyPropertyPages, public TFilter
{
public:
  // The IUnknown of every interface goes to the filter's owner.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
  {
    return this->GetOwner()->QueryInterface(iid, out);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return this->GetOwner()->AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return this->GetOwner()->Release(); }

  HRESULT NonDelegatingQueryInterface(REFIID iid, void** out) override
  {
    if (!out)
      return E_POINTER;
    if (IsEqualIID(iid, IID_ISpecifyPropertyPages))
      return this->GetInterface(static_cast<ISpecifyPropertyPages*>(this), out);
    if (IsEqualIID(iid, IID_IPersistStream))
      return this->GetInterface(static_cast<IPersistStream*>(this), out);
    HRESULT hr = TFilter::NonDelegatingQueryInterface(iid, out);
    // Interfaces of the plug-in's own (its automation, say) are the
    // plug-in's: further requests on them are answered by the plug-in.
    if (FAILED(hr) && m_pPlugIn)
      hr = m_pPlugIn->QueryInterface(iid, out);
    return hr;
  }

  // IPersist (both the filter's and the stream's)
  HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) override
  {
    if (!clsid)
      return E_POINTER;
    *clsid = *m_pFactory->GetCLSID();
    return S_OK;
  }

  // CDsPersistStream
  int SizeMax() override { return m_stateSize; }

  HRESULT WriteToStream(IStream* stream) override
  {
    const int result = m_pPlugIn->GetState(m_pState, m_stateSize);
    if (result < 0)
      return static_cast<HRESULT>(result);
    if (m_stateSize == 0)
      return S_OK;
    return stream->Write(m_pState, static_cast<ULONG>(m_stateSize), nullptr);
  }

  HRESULT ReadFromStream(IStream* stream) override
  {
    if (m_stateSize > 0) {
      ULONG got = 0;
      const HRESULT hr = stream->Read(m_pState, static_cast<ULONG>(m_stateSize), &got);
      if (FAILED(hr))
        return hr;
      // A short stream would hand the plug-in a state partly old.
      if (got != static_cast<ULONG>(m_stateSize))
        return E_FAIL;
    }
    // The plug-in answers with a BOOL: a refused state is a failed load.
    return m_pPlugIn->SetState(m_pState, m_stateSize) ? S_OK : E_FAIL;
  }

  // ISpecifyPropertyPages
  HRESULT STDMETHODCALLTYPE GetPages(CAUUID* pages) override
  {
    if (!pages)
      return E_POINTER;
    return m_pPlugIn->GetPages(pages);
  }

  // The transform filter's hooks.
  const DsSetupFilter* GetSetupData() override { return PlugInSetupRecord(m_pFactory->GetCLSID(), m_pFactory->GetName()); }

  HRESULT CheckInputType(const CDsMediaType* type) override
  {
    WAVEFORMATEX format;
    if (!IsEqualGUID(type->majortype, MEDIATYPE_Audio) || type->bTemporalCompression ||
        !PlugInWaveFormat(type, &format) || format.wFormatTag != WAVE_FORMAT_PCM || format.wBitsPerSample != 16)
      return E_INVALIDARG;
    return m_pPlugIn->IsInputFormatSupported(&format) ? S_OK : E_INVALIDARG;
  }

  HRESULT StartStreaming() override
  {
    return CallLocked(&IAudioPlugIn::BeginStreaming);
  }

  HRESULT StopStreaming() override
  {
    return CallLocked(&IAudioPlugIn::EndStreaming);
  }

  HRESULT BeginFlush() override
  {
    const HRESULT hr = CallLocked(&IAudioPlugIn::EndStreaming);
    return FAILED(hr) ? hr : TFilter::BeginFlush();
  }

  HRESULT EndFlush() override
  {
    const HRESULT hr = CallLocked(&IAudioPlugIn::BeginStreaming);
    return FAILED(hr) ? hr : TFilter::EndFlush();
  }

  // Drains the plug-in's tail into buffers of the output pin until it says
  // no more, writes nothing or a delivery fails.
  HRESULT OnEndOfStream() override
  {
    CDsLockScope receive(this->GetReceiveLock());
    HRESULT result = S_OK;
    for (;;) {
      IMediaSample* sample = nullptr;
      if (FAILED(this->GetOutput()->GetDeliveryBuffer(&sample, nullptr, nullptr, 0)) || !sample)
        break;
      BYTE* data = nullptr;
      sample->GetPointer(&data);
      const int frames = sample->GetSize() / m_outputFrameSize;
      int written = 0;
      bool more = m_pPlugIn->GetTail(reinterpret_cast<short*>(data), frames, &written) != FALSE;
      written = ClampFrames(written, frames);
      // A call that writes nothing ends the tail, whatever it answered.
      if (more && written == 0)
        more = false;
      if (more) {
        sample->SetActualDataLength(written * m_outputFrameSize);
        const HRESULT hr = this->GetOutput()->Deliver(sample);
        if (FAILED(hr)) {
          result = hr;
          more = false;
        }
      }
      sample->Release();
      if (!more)
        break;
    }
    return result;
  }

  TPlugIn* GetPlugIn() const { return m_pPlugIn; }
  int GetOutputFrameSize() const { return m_outputFrameSize; }

protected:
  CPlugInFilterBase(TFactory* factory, IUnknown* outer, HRESULT* hr)
      : TFilter(L"Plug-In Filter", outer, *factory->GetCLSID()), m_pState(nullptr), m_stateSize(0),
        m_pFactory(factory), m_pPlugIn(nullptr), m_outputFrameSize(1)
  {
    IUnknown* object = factory->CreatePlugIn();
    if (!object) {
      *hr = E_OUTOFMEMORY;
      return;
    }
    object->AddRef();
    *hr = object->QueryInterface(IID_IAudioPlugIn, reinterpret_cast<void**>(&m_pPlugIn));
    object->Release();
    if (FAILED(*hr)) {
      m_pPlugIn = nullptr;
      return;
    }
    m_stateSize = m_pPlugIn->GetStateSize();
    if (m_stateSize < 0) {
      m_stateSize = 0;
      *hr = E_UNEXPECTED;
    } else if (m_stateSize > 0) {
      m_pState = new (std::nothrow) BYTE[static_cast<size_t>(m_stateSize)];
      if (!m_pState)
        *hr = E_OUTOFMEMORY;
    }
  }

  ~CPlugInFilterBase() override
  {
    delete[] m_pState;
    if (m_pPlugIn)
      m_pPlugIn->Release();
  }

  // Under the filter lock and the receive lock: a plug-in call that
  // answers FALSE aborts the graph with E_FAIL.
  HRESULT CallLocked(BOOL (STDMETHODCALLTYPE IAudioPlugIn::*call)())
  {
    CDsLockScope filter(this->GetStateLock());
    CDsLockScope receive(this->GetReceiveLock());
    return (m_pPlugIn->*call)() ? S_OK : Abort();
  }

  HRESULT Abort()
  {
    this->NotifyEvent(EC_ERRORABORT, E_FAIL, 0);
    return E_FAIL;
  }

  // With both pins connected, an output type other than the input's asks
  // the graph to connect the input again.
  void ReconnectInputFor(const CDsMediaType* outputType)
  {
    CDsInputPin* input = this->GetInput();
    if (!input->IsConnected() || !this->GetOutput()->IsConnected() || input->GetConnectionType().Equals(*outputType))
      return;
    FILTER_INFO info = {};
    if (SUCCEEDED(this->QueryFilterInfo(&info)) && info.pGraph) {
      info.pGraph->Reconnect(input);
      info.pGraph->Release();
    }
  }

  // A frame count a plug-in reported, kept within 0..capacity.
  static int ClampFrames(int frames, int capacity)
  {
    if (frames < 0)
      return 0;
    return frames > capacity ? capacity : frames;
  }

  BYTE* m_pState;
  int m_stateSize;
  TFactory* m_pFactory;
  TPlugIn* m_pPlugIn;
  int m_outputFrameSize;
};
