// The private filter graph of a plug-in run: building it, pushing the audio
// through it, taking it down.
#include "audio/engine/plugins/AudAMFilterImp.h"

#include <new>

#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/plugins/PlugInDst.h"
#include "audio/engine/plugins/PlugInMediaType.h"
#include "audio/engine/plugins/PlugInSrc.h"
#include "audio/engine/settings/AudGuard.h"

namespace {

const long kBufferBytes = 32768;
// Milliseconds RunLoop waits for a first event before it pushes audio; the later polls do not
// wait.
const DWORD kFirstEventWait = 1000;

template <class T>
void AudAMFilterGraphReleaseAndClear(T*& p)
{
  if (p)
    p->Release();
  p = nullptr;
}

}  // namespace

// Builds the chain source, plug-in, renderer once; later calls return at once, whatever channel
// counts they pass. A failure leaves the members made so far in place, and Disconnect, which the
// destructor calls, takes down such a partial graph.
HRESULT CAudAMFilterImp::Connect(int channelsIn, int channelsOut)
{
  if (m_bConnected)
    return S_OK;
  if (!m_pPlugIn)
    return AudSetHR(E_POINTER);
  HRESULT hr = CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                reinterpret_cast<void**>(&m_pGraph));
  if (FAILED(hr)) {
    m_pGraph = nullptr;
    return AudSetHR(hr);
  }
  WAVEFORMATEX inFormat = {};
  WAVEFORMATEX outFormat = {};
  CDsMediaType inType;
  CDsMediaType outType;
  InitMediaType(channelsIn, &inType, &inFormat);
  InitMediaType(channelsOut, &outType, &outFormat);

  hr = S_OK;
  m_pSource = new (std::nothrow) CPlugInSrc(nullptr, &hr, &inFormat, kBufferBytes);
  if (!m_pSource)
    return AudSetHR(E_OUTOFMEMORY);
  // This reference is the object's own, apart from any the graph takes, and is dropped in
  // Disconnect.
  m_pSource->AddRef();
  if (FAILED(hr))
    return AudSetHR(hr);
  m_pSourcePin = m_pSource->GetStream();
  m_pSourcePin->AddRef();
  m_pSource->GetStream()->SetAdviseSink(this);

  m_pRenderer = new (std::nothrow) CPlugInDst(nullptr, &hr, channelsOut, 0);
  if (!m_pRenderer)
    return AudSetHR(E_OUTOFMEMORY);
  m_pRenderer->AddRef();
  m_pRendererPin = m_pRenderer->GetInputPin();
  m_pRendererPin->AddRef();

  // The plug-in's first two pins: the input one and the other.
  IEnumPins* pins = nullptr;
  hr = m_pPlugIn->EnumPins(&pins);
  if (FAILED(hr) || !pins)
    return AudSetHR(FAILED(hr) ? hr : E_UNEXPECTED);
  ULONG fetched = 0;
  hr = pins->Next(2, m_apPlugInPins, &fetched);
  pins->Release();
  // A single pin that was fetched stays in m_apPlugInPins and is released by Disconnect.
  if (fetched < 2)
    return AudSetHR(VFW_E_NOT_FOUND);
  PIN_DIRECTION direction = PINDIR_INPUT;
  m_apPlugInPins[0]->QueryDirection(&direction);
  // Only the first pin is asked for its direction; the second is taken to be the opposite one.
  IPin* plugInInput = direction == PINDIR_INPUT ? m_apPlugInPins[0] : m_apPlugInPins[1];
  IPin* plugInOutput = direction == PINDIR_INPUT ? m_apPlugInPins[1] : m_apPlugInPins[0];

  hr = m_pGraph->AddFilter(m_pRenderer, L"PlugIn render");
  if (SUCCEEDED(hr))
    hr = m_pGraph->AddFilter(m_pPlugIn, L"PlugIn xform");
  if (SUCCEEDED(hr))
    hr = m_pGraph->AddFilter(m_pSource, L"PlugIn source");
  if (FAILED(hr))
    return AudSetHR(hr);

  // When the plug-in refuses the engine's channel count, the other count is
  // tried once and the engine converts on that side.
  hr = m_pGraph->ConnectDirect(m_pSourcePin, plugInInput, &inType);
  if (FAILED(hr)) {
    m_pGraph->Disconnect(m_pSourcePin);
    m_pGraph->Disconnect(plugInInput);
    // 3 - channelsIn swaps mono and stereo: 1 becomes 2 and 2 becomes 1. The stream's format has
    // to change along with the media type, so that what it pushes matches what was agreed.
    InitMediaType(3 - channelsIn, &inType, &inFormat);
    m_pSource->GetStream()->SetWaveFormat(&inFormat);
    m_pSource->GetStream()->SetChannelConvert(1);
    hr = m_pGraph->ConnectDirect(m_pSourcePin, plugInInput, &inType);
    if (FAILED(hr))
      return AudSetHR(hr);
  }
  hr = m_pGraph->ConnectDirect(plugInOutput, m_pRendererPin, &outType);
  if (FAILED(hr)) {
    m_pGraph->Disconnect(plugInOutput);
    m_pGraph->Disconnect(m_pRendererPin);
    InitMediaType(3 - channelsOut, &outType, &outFormat);
    // The renderer is told the channel count it will now receive, while channelsOut remains the
    // count it was created with.
    m_pRenderer->SetSourceChannels(3 - channelsOut);
    m_pRenderer->SetChannelConvert(1);
    hr = m_pGraph->ConnectDirect(plugInOutput, m_pRendererPin, &outType);
    if (FAILED(hr))
      return AudSetHR(hr);
  }
  m_pSource->GetStream()->SetConnected();
  m_bConnected = 1;
  return S_OK;
}

// Takes the graph down from any stage of Connect, hence the null checks. The graph is stopped
// first, then pins are disconnected and filters removed while the pointers to them are still held;
// the references go last. Cleared pointers let it be called again.
HRESULT CAudAMFilterImp::Disconnect()
{
  if (m_pGraph) {
    if (m_pControl)
      m_pControl->Stop();
    AudAMFilterGraphReleaseAndClear(m_pEvent);
    AudAMFilterGraphReleaseAndClear(m_pControl);
    IPin* const pins[] = {m_pRendererPin, m_apPlugInPins[1], m_apPlugInPins[0], m_pSourcePin};
    for (IPin* pin : pins) {
      if (pin)
        m_pGraph->Disconnect(pin);
    }
    IBaseFilter* const filters[] = {m_pRenderer, m_pPlugIn, m_pSource};
    for (IBaseFilter* filter : filters) {
      if (!filter)
        continue;
      const HRESULT hr = m_pGraph->RemoveFilter(filter);
      // A filter that never joined is not in the graph.
      if (FAILED(hr) && hr != VFW_E_NOT_FOUND && hr != E_FAIL)
        return AudSetHR(hr);
    }
  }
  AudAMFilterGraphReleaseAndClear(m_apPlugInPins[0]);
  AudAMFilterGraphReleaseAndClear(m_apPlugInPins[1]);
  AudAMFilterGraphReleaseAndClear(m_pSourcePin);
  AudAMFilterGraphReleaseAndClear(m_pRendererPin);
  AudAMFilterGraphReleaseAndClear(m_pSource);
  AudAMFilterGraphReleaseAndClear(m_pRenderer);
  AudAMFilterGraphReleaseAndClear(m_pGraph);
  m_bConnected = 0;
  return S_OK;
}

// Takes at most one event from the graph. Returns 0 when none came in time or it was not an abort,
// and a negative error code after an abort, with the graph already stopped.
long CAudAMFilterImp::WaitEvent(DWORD timeout)
{
  long code = 0;
  LONG_PTR param1 = 0;
  LONG_PTR param2 = 0;
  if (m_pEvent->GetEvent(&code, &param1, &param2, timeout) != S_OK)
    return 0;
  m_pEvent->FreeEventParams(code, param1, param2);
  if (code != EC_USERABORT && code != EC_ERRORABORT)
    return 0;
  m_pControl->Stop();
  // The error abort's first parameter is the error (the engine's renderer
  // puts it in both).
  const long error = static_cast<long>(param1);
  // A user abort carries no error in this parameter, so a value that is not negative becomes
  // E_FAIL and the result still reads as a failure.
  return error < 0 ? error : E_FAIL;
}

// Pushes the source's range through the graph buffer by buffer on the calling thread, polling for
// an abort between buffers. The result is a failure code, or a success code both at the end of the
// range and on cancellation, so callers must test IsCancelled separately.
HRESULT CAudAMFilterImp::RunLoop()
{
  HRESULT hr = m_pControl->Run();
  if (FAILED(hr))
    return hr;
  long event = WaitEvent(kFirstEventWait);
  HRESULT result = S_OK;
  for (;;) {
    if (event < 0) {
      result = event;
      break;
    }
    // m_lPushed grows in OnPush while buffers are pushed. As m_lReported starts at -1, the first
    // turn reports 0 and shows the progress before any audio has gone through.
    if (m_lPushed != m_lReported) {
      m_lReported = m_lPushed;
      m_progress.Update(m_lPushed, m_lTotal);
    }
    if (IsCancelled())
      break;
    result = m_pSource->GetStream()->PushBuffer();
    if (FAILED(result)) {
      // An abort waiting in the event queue tells the cause better than the failed push, so its
      // error is preferred.
      const long error = WaitEvent(0);
      if (error < 0)
        result = error;
      break;
    }
    // S_FALSE from PushBuffer marks the end of the range. It is a success code, so it passes the
    // callers' FAILED tests unless delivering the end of stream fails.
    if (result == S_FALSE) {
      const HRESULT end = m_pSource->GetStream()->DeliverEndOfStream();
      if (FAILED(end))
        result = end;
      break;
    }
    event = WaitEvent(0);
  }
  m_pControl->Stop();
  return result;
}

// AudRunGuarded takes a plain function and a context, so the result travels back through m_hrRun.
void CAudAMFilterImp::RunGuarded(void* context)
{
  CAudAMFilterImp* self = static_cast<CAudAMFilterImp*>(context);
  self->m_hrRun = self->RunLoop();
}

// Needs the graph that Connect built. Both interfaces are fetched on the first run and kept for
// the following clips and passes until Disconnect releases them.
HRESULT CAudAMFilterImp::Run()
{
  if (!m_pControl && FAILED(m_pGraph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&m_pControl)))) {
    m_pControl = nullptr;
    return AudSetHR(E_NOINTERFACE);
  }
  if (!m_pEvent && FAILED(m_pGraph->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(&m_pEvent)))) {
    m_pEvent = nullptr;
    return AudSetHR(E_NOINTERFACE);
  }
  m_hrRun = S_OK;
  // A fault inside the graph is reported and ends the run.
  if (AudRunGuarded(&CAudAMFilterImp::RunGuarded, this, nullptr) != AudGuardDone) {
    // A fault can leave RunLoop before its own Stop, so the graph is stopped here as well.
    m_pControl->Stop();
    m_hrRun = E_ABORT;
  }
  if (FAILED(m_hrRun))
    AudSetHR(m_hrRun);
  return m_hrRun;
}
