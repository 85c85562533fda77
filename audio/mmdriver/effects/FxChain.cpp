/*
 * Runs audio blocks through a row of DirectShow plug-ins in a filter graph shared with other
 * chains. Build joins a source filter, the plug-ins in list order and a renderer; Push then feeds
 * a block in at the source and has the renderer write to the caller's buffer. Any change to the
 * list or the channel counts goes through TearDown, the change itself and Build. Since TearDown
 * stops the shared graph, the failure paths call RunIfAnyBuilt to get the other chains going
 * again.
 */
#include "audio/mmdriver/effects/FxChain.h"

#include <new>

#include <uuids.h>

#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/plugins/BufMediaSample.h"
#include "audio/engine/plugins/PlugInMediaType.h"
#include "audio/engine/plugins/PlugInSrc.h"
#include "audio/mmdriver/effects/FxGraph.h"
#include "audio/mmdriver/effects/FxPlugInList.h"
#include "audio/mmdriver/effects/FxRenderer.h"

namespace {

template <class T>
void ReleaseAndClear(T*& p)
{
  if (p)
    p->Release();
  p = nullptr;
}

// Inserts without letting a failed allocation leave the library.
bool InsertAt(std::vector<FxPlugInInstance*>* list, int index, FxPlugInInstance* instance)
{
  try {
    list->insert(list->begin() + index, instance);
    return true;
  } catch (...) {
    AudSetHR(E_OUTOFMEMORY);
    return false;
  }
}

}  // namespace

CFxChain::CFxChain(const void* owner, int channels)
    : m_pSource(nullptr), m_pRenderer(nullptr), m_pOwner(owner), m_nOutChannels(channels),
      m_nInChannels(channels), m_nSourceChannels(channels), m_bBuilt(0)
{
  CFxGraph::AddChain(owner, this);
}

// The plug-ins come out of the graph while the chain is still registered; the registration goes
// last.
CFxChain::~CFxChain()
{
  RemoveAll();
  CFxGraph::RemoveChain(m_pOwner);
}

// Creates the filter and takes its first two pins as input and output. The instance then owns
// three references, to the filter and both pins, which FreeInstance gives back.
FxPlugInInstance* CFxChain::CreateInstance(REFCLSID clsid)
{
  IBaseFilter* filter = nullptr;
  HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                reinterpret_cast<void**>(&filter));
  if (FAILED(hr)) {
    AudSetHR(hr);
    return nullptr;
  }
  IEnumPins* pins = nullptr;
  IPin* found[2] = {nullptr, nullptr};
  ULONG fetched = 0;
  hr = filter->EnumPins(&pins);
  if (SUCCEEDED(hr) && pins) {
    hr = pins->Next(2, found, &fetched);
    pins->Release();
  }
  // Next returns S_FALSE, a success code, when it delivers fewer pins than asked for, so the count
  // must be tested too. A single pin that was fetched still has to be released.
  if (FAILED(hr) || fetched < 2) {
    for (ULONG i = 0; i < fetched && i < 2; ++i)
      found[i]->Release();
    filter->Release();
    AudSetHR(FAILED(hr) ? hr : VFW_E_NOT_FOUND);
    return nullptr;
  }
  FxPlugInInstance* instance = new (std::nothrow) FxPlugInInstance;
  if (!instance) {
    found[0]->Release();
    found[1]->Release();
    filter->Release();
    AudSetHR(E_OUTOFMEMORY);
    return nullptr;
  }
  // The direction of the first pin settles both roles; the second pin gets the other one.
  PIN_DIRECTION direction = PINDIR_INPUT;
  found[0]->QueryDirection(&direction);
  instance->clsid = clsid;
  instance->filter = filter;
  instance->output = direction == PINDIR_OUTPUT ? found[0] : found[1];
  instance->input = direction == PINDIR_OUTPUT ? found[1] : found[0];
  return instance;
}

void CFxChain::FreeInstance(FxPlugInInstance* instance)
{
  if (!instance)
    return;
  ReleaseAndClear(instance->input);
  ReleaseAndClear(instance->output);
  ReleaseAndClear(instance->filter);
  delete instance;
}

int CFxChain::GetCount()
{
  return static_cast<int>(m_plugIns.size());
}

// The instance is created before TearDown, so an unknown or broken plug-in leaves the running
// chain untouched. An index equal to the count appends.
int CFxChain::Insert(int index, const FxPlugInInfo* info)
{
  if (!info || index < 0 || index > GetCount()) {
    AudSetHR(E_INVALIDARG);
    return 0;
  }
  FxPlugInInstance* instance = CreateInstance(info->clsid);
  if (!instance)
    return 0;
  TearDown();
  if (!InsertAt(&m_plugIns, index, instance) || FAILED(Build())) {
    // When InsertAt itself failed, the instance is not in the list and this index may hold a
    // neighbour, hence the comparison before erasing.
    if (index < GetCount() && m_plugIns[index] == instance)
      m_plugIns.erase(m_plugIns.begin() + index);
    FreeInstance(instance);
    CFxGraph::RunIfAnyBuilt();
    return 0;
  }
  return 1;
}

int CFxChain::Remove(int index)
{
  if (index < 0 || index >= GetCount())
    return 0;
  // The filter must be out of the graph before its references go, and TearDown finds it through
  // the list, so it runs before the entry is freed and erased.
  TearDown();
  FreeInstance(m_plugIns[index]);
  m_plugIns.erase(m_plugIns.begin() + index);
  if (FAILED(Build())) {
    CFxGraph::RunIfAnyBuilt();
    return 0;
  }
  return 1;
}

int CFxChain::GetPlugInInfo(int index, FxPlugInInfo* info)
{
  if (!info || index < 0 || index >= GetCount())
    return 0;
  // The details come from the list of known plug-ins, looked up by class id; a plug-in missing
  // there gives 0 although it is in the chain.
  const int entry = CFxPlugInList::Instance().Find(m_plugIns[index]->clsid);
  return entry >= 0 && CFxPlugInList::Instance().GetInfo(entry, info);
}

int CFxChain::GetPlugInObject(int index, IUnknown** object)
{
  if (!object || index < 0 || index >= GetCount())
    return 0;
  *object = m_plugIns[index]->filter;
  return 1;
}

// Moves the existing instance, so the filter object is not created anew. Within one chain toIndex
// counts positions before the move; another chain takes the instance through InsertEntry and
// rebuilds itself.
int CFxChain::Move(int index, IFxChain* to, int toIndex)
{
  if (!to || index < 0 || index >= GetCount() || toIndex < 0)
    return 0;
  TearDown();
  FxPlugInInstance* instance = m_plugIns[index];
  int result = 1;
  if (to == this) {
    if (toIndex > GetCount()) {
      result = 0;
    } else if (InsertAt(&m_plugIns, toIndex, instance)) {
      // The copy goes in first, which shifts the old entry by one if it lies at or behind the
      // target. In A B C, moving 2 to 0 gives C A B C and erases 3; moving 0 to 2 gives A B A C
      // and erases 0, leaving B A C.
      m_plugIns.erase(m_plugIns.begin() + (toIndex <= index ? index + 1 : index));
    } else {
      result = 0;
    }
  } else {
    m_plugIns.erase(m_plugIns.begin() + index);
    if (!to->InsertEntry(toIndex, instance))
      result = 0;
  }
  // This chain is rebuilt even when the insertion failed, so that the plug-ins it still holds are
  // connected again.
  if (FAILED(Build()))
    result = 0;
  if (!result)
    CFxGraph::RunIfAnyBuilt();
  return result;
}

void CFxChain::RemoveAll()
{
  TearDown();
  for (FxPlugInInstance* instance : m_plugIns)
    FreeInstance(instance);
  m_plugIns.clear();
  CFxGraph::RunIfAnyBuilt();
}

// Takes a finished instance from another chain, where Insert would create one from a class id.
int CFxChain::InsertEntry(int index, FxPlugInInstance* instance)
{
  if (!instance || index < 0 || index > GetCount())
    return 0;
  TearDown();
  if (!InsertAt(&m_plugIns, index, instance) || FAILED(Build())) {
    CFxGraph::RunIfAnyBuilt();
    return 0;
  }
  return 1;
}

// The channel counts are part of the media types agreed at connection, so new ones need a full
// rebuild. With no plug-ins the counts are just kept for the next Build.
HRESULT CFxChain::SetChannels(int in, int out)
{
  TearDown();
  m_nInChannels = in;
  m_nOutChannels = out;
  const HRESULT hr = Build();
  if (FAILED(hr))
    CFxGraph::RunIfAnyBuilt();
  return hr;
}

HRESULT CFxChain::Build()
{
  // An empty chain counts as success but stays unbuilt, so Push refuses to run on it.
  if (m_plugIns.empty())
    return S_OK;
  IFilterGraph* graph = CFxGraph::GetGraph();
  if (!graph)
    return AudSetHR(E_UNEXPECTED);
  if (m_bBuilt)
    return CFxGraph::Run();
  HRESULT hr = CFxGraph::Stop();
  if (FAILED(hr))
    return hr;
  // An earlier connection may have switched the source to the other channel count; each build
  // starts again from the chain's own.
  m_nSourceChannels = m_nInChannels;
  WAVEFORMATEX inFormat = {};
  CDsMediaType inType;
  InitMediaType(m_nInChannels, &inType, &inFormat);

  hr = S_OK;
  m_pSource = new (std::nothrow) CPlugInSrc(nullptr, &hr, &inFormat, CFxGraph::GetBlockBytes());
  if (!m_pSource)
    return AudSetHR(E_OUTOFMEMORY);
  // The chain keeps its own references to source and renderer, so both outlive their removal from
  // the graph until TearDown releases them.
  m_pSource->AddRef();
  m_pRenderer = new (std::nothrow) CFxRenderer(nullptr, &hr);
  if (m_pRenderer) {
    m_pRenderer->AddRef();
    m_pRenderer->SetNumChannels(m_nOutChannels);
  } else {
    hr = E_OUTOFMEMORY;
  }
  if (SUCCEEDED(hr))
    hr = graph->AddFilter(m_pSource, L"source");
  if (SUCCEEDED(hr))
    hr = graph->AddFilter(m_pRenderer, L"render");
  if (SUCCEEDED(hr))
    hr = ConnectPlugIns();
  if (SUCCEEDED(hr)) {
    m_pSource->GetStream()->SetConnected();
    m_bBuilt = 1;
    hr = CFxGraph::Run();
  }
  if (FAILED(hr)) {
    m_bBuilt = 1;  // everything that joined comes out again
    TearDown();
    return AudSetHR(hr);
  }
  return S_OK;
}

// Joins source, plug-ins and renderer from front to back, with a second try at each joint using
// another format. Channel counts are 1 or 2, so 3 - n gives the other one: 1 becomes 2, and 2
// becomes 1.
HRESULT CFxChain::ConnectPlugIns()
{
  IFilterGraph* graph = CFxGraph::GetGraph();
  WAVEFORMATEX inFormat = {};
  WAVEFORMATEX outFormat = {};
  CDsMediaType inType;
  CDsMediaType outType;
  InitMediaType(m_nInChannels, &inType, &inFormat);
  InitMediaType(m_nOutChannels, &outType, &outFormat);
  CPlugInSrcStream* sourcePin = m_pSource->GetStream();

  HRESULT hr = S_OK;
  for (size_t i = 0; i < m_plugIns.size() && SUCCEEDED(hr); ++i) {
    FxPlugInInstance* plugIn = m_plugIns[i];
    hr = graph->AddFilter(plugIn->filter, L"xform");
    if (FAILED(hr))
      break;
    if (i == 0) {
      hr = graph->ConnectDirect(sourcePin, plugIn->input, &inType);
      if (FAILED(hr)) {
        // The plug-in refuses the chain's channel count: the source offers
        // the other one, widening mono blocks itself when it became stereo.
        graph->Disconnect(sourcePin);
        graph->Disconnect(plugIn->input);
        m_nSourceChannels = 3 - m_nSourceChannels;
        InitMediaType(m_nSourceChannels, &inType, &inFormat);
        sourcePin->SetWaveFormat(&inFormat);
        sourcePin->SetChannelConvert(m_nSourceChannels == 2 && m_nInChannels == 1);
        hr = graph->ConnectDirect(sourcePin, plugIn->input, &inType);
      }
    } else {
      IPin* previous = m_plugIns[i - 1]->output;
      // The chain's output format is tried first, then the format the source ended up with. For a
      // chain with mono in and stereo out, a plug-in that refuses stereo can still be joined in
      // mono.
      hr = graph->ConnectDirect(previous, plugIn->input, &outType);
      if (FAILED(hr)) {
        graph->Disconnect(previous);
        graph->Disconnect(plugIn->input);
        hr = graph->ConnectDirect(previous, plugIn->input, &inType);
      }
    }
  }
  if (FAILED(hr))
    return hr;
  IPin* last = m_plugIns.back()->output;
  IPin* rendererPin = m_pRenderer->GetInputPin();
  hr = graph->ConnectDirect(last, rendererPin, &outType);
  // If the last plug-in cannot deliver the output channel count, the renderer accepts the other
  // count and converts.
  if (FAILED(hr)) {
    graph->Disconnect(last);
    graph->Disconnect(rendererPin);
    m_pRenderer->SetChannelConvert(1);
    InitMediaType(3 - m_nOutChannels, &outType, &outFormat);
    hr = graph->ConnectDirect(last, rendererPin, &outType);
  }
  return hr;
}

// Takes the filters out of the graph but keeps the plug-in instances, whose own references let the
// next Build connect the same filters again. Does nothing on a chain that is not built.
void CFxChain::TearDown()
{
  if (!m_bBuilt)
    return;
  IFilterGraph* graph = CFxGraph::GetGraph();
  if (graph) {
    // DirectShow refuses to disconnect the pins of a running filter, so the graph stops first.
    CFxGraph::Stop();
    if (m_pRenderer)
      graph->Disconnect(m_pRenderer->GetInputPin());
    for (size_t i = m_plugIns.size(); i-- > 0;) {
      graph->Disconnect(m_plugIns[i]->output);
      graph->Disconnect(m_plugIns[i]->input);
    }
    if (m_pSource)
      graph->Disconnect(m_pSource->GetStream());
    // Filters that never joined are not found: that is no failure here.
    if (m_pRenderer)
      graph->RemoveFilter(m_pRenderer);
    for (size_t i = m_plugIns.size(); i-- > 0;)
      graph->RemoveFilter(m_plugIns[i]->filter);
    if (m_pSource)
      graph->RemoveFilter(m_pSource);
  }
  // Source and renderer are released last, because the steps above still need their pins.
  ReleaseAndClear(m_pSource);
  ReleaseAndClear(m_pRenderer);
  m_bBuilt = 0;
}

HRESULT CFxChain::Push(void* data, long bytes, void* destination, long capacity, short* scratch)
{
  if (!m_bBuilt)
    return AudSetHR(E_UNEXPECTED);
  // The destination must be set before the push, since the renderer needs it when the processed
  // block arrives.
  m_pRenderer->SetDstBuffer(destination, capacity);
  // The sample lives on the stack, so no filter may hold on to it once PushBuffer has returned.
  CBufMediaSample sample;
  sample.SetPointer(static_cast<BYTE*>(data), bytes);
  const HRESULT hr = m_pSource->GetStream()->PushBuffer(&sample, scratch);
  return FAILED(hr) ? AudSetHR(hr) : S_OK;
}

// The flush goes in at the first plug-in's input pin and travels downstream, so that data held
// from earlier blocks is dropped. BeginFlush and EndFlush must come as a pair, as a pin refuses
// samples in between.
void CFxChain::Flush()
{
  if (!m_bBuilt)
    return;
  CPlugInSrcStream* pin = m_pSource->GetStream();
  if (IPin* next = pin->GetConnected()) {
    next->BeginFlush();
    next->EndFlush();
  }
  // The next block counts as the first of a new run.
  pin->SetFirstBuffer(1);
}
