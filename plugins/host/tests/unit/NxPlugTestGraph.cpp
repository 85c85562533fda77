/*
 * Builds what the host tests share: a filter made through the host's class factory, sample data,
 * and a filter graph in which that filter sits between a push source and a renderer. A graph
 * object is used in the order ConnectInput, ConnectOutput, Run, Push, EndOfStream, NextEvent; the
 * data goes from the source through the filter into the renderer, and events come back from the
 * graph manager. The filter under test belongs to the caller, who releases it after the graph
 * object is gone.
 */
#include "plugins/host/tests/unit/NxPlugTestGraph.h"

#include <algorithm>

IBaseFilter* CreateHostFilter(REFCLSID clsid, HRESULT* hr)
{
  HRESULT result = S_OK;
  IClassFactory* factory = nullptr;
  IBaseFilter* filter = nullptr;
  result = CActiveMovieManager::DllGetClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  if (SUCCEEDED(result)) {
    result = factory->CreateInstance(nullptr, IID_IBaseFilter, reinterpret_cast<void**>(&filter));
    factory->Release();
  }
  if (hr)
    *hr = result;
  return SUCCEEDED(result) ? filter : nullptr;
}

IPin* FilterPin(IBaseFilter* filter, int n)
{
  IEnumPins* pins = nullptr;
  if (FAILED(filter->EnumPins(&pins)))
    return nullptr;
  IPin* pin = nullptr;
  if (n > 0)
    pins->Skip(static_cast<ULONG>(n));
  if (pins->Next(1, &pin, nullptr) != S_OK)
    pin = nullptr;
  pins->Release();
  // The reference from Next is given up at once, so the pointer is good only while the filter
  // keeps its pin alive.
  if (pin)
    pin->Release();
  return pin;
}

void WithdrawProgramFactories()
{
  CActiveMovieManager::WithdrawFactories(GetModuleHandleW(nullptr));
}

std::vector<int16_t> TestRamp(int count, int seed)
{
  std::vector<int16_t> samples(static_cast<size_t>(count));
  // The cast keeps the low 16 bits: with seed 9, sample 0 is 117, and sample 68 is 32825, stored
  // as -32711.
  for (int i = 0; i < count; ++i)
    samples[static_cast<size_t>(i)] = static_cast<int16_t>((i * 37 + seed) * 13);
  return samples;
}

CTestGraph::CTestGraph(IBaseFilter* filterUnderTest, int channels, long bytes) : filter(filterUnderTest), bufferBytes(bytes)
{
  source = CTestSource::Create(channels, bytes);
  renderer = CTestRenderer::Create();
  // On failure graph, control and events stay null, which the destructor checks for.
  if (FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                              reinterpret_cast<void**>(&graph))))
    return;
  graph->AddFilter(renderer, L"render");
  graph->AddFilter(filter, L"plug-in");
  graph->AddFilter(source, L"source");
  graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control));
  graph->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(&events));
}

CTestGraph::~CTestGraph()
{
  if (control) {
    control->Stop();
    control->Release();
  }
  if (events)
    events->Release();
  if (graph)
    graph->Release();
  source->Release();
  renderer->Release();
}

HRESULT CTestGraph::ConnectInput()
{
  return graph->ConnectDirect(source->GetSourcePin(), FilterPin(filter, 0), nullptr);
}

HRESULT CTestGraph::ConnectOutput()
{
  return graph->ConnectDirect(FilterPin(filter, 1), renderer->GetInputPin(), nullptr);
}

HRESULT CTestGraph::Run()
{
  return control->Run();
}

HRESULT CTestGraph::Push(const std::vector<int16_t>& samples)
{
  // A sample has two bytes, so 4096 bytes hold 2048 samples, and 6244 samples go out as three full
  // buffers and one of 100.
  const size_t perBuffer = static_cast<size_t>(bufferBytes / 2);
  for (size_t at = 0; at < samples.size(); at += perBuffer) {
    const size_t n = std::min(samples.size() - at, perBuffer);
    const HRESULT hr = source->GetSourcePin()->Push(&samples[at], static_cast<long>(n * 2));
    if (hr != S_OK)
      return hr;
  }
  return S_OK;
}

HRESULT CTestGraph::EndOfStream()
{
  return source->GetSourcePin()->DeliverEndOfStream();
}

long CTestGraph::NextEvent(long* param, DWORD timeoutMs)
{
  // Notices of the graph itself (clock changes and the like) are skipped.
  for (;;) {
    long code = 0;
    LONG_PTR p1 = 0;
    LONG_PTR p2 = 0;
    // Each wait gets the whole timeout again, so skipped events can make the call last longer than
    // timeoutMs.
    if (events->GetEvent(&code, &p1, &p2, static_cast<long>(timeoutMs)) != S_OK)
      return 0;
    events->FreeEventParams(code, p1, p2);
    if (code == EC_COMPLETE || code == EC_ERRORABORT || code == EC_USERABORT || code == EC_STREAM_ERROR_STOPPED) {
      if (param)
        *param = static_cast<long>(p1);
      return code;
    }
  }
}
