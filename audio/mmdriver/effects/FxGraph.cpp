/*
 * Keeps the process's one DirectShow filter graph alive for as long as chains are registered.
 * AddChain counts each chain and creates the graph at the first, while RemoveChain stops and
 * releases it at the last. Run and Stop go through ChangeState, which updates the running flag
 * only once the graph has confirmed the new state. The dictionary is reached under one critical
 * section.
 */
#include "audio/mmdriver/effects/FxGraph.h"

#include <control.h>
#include <uuids.h>
#include <vfwmsgs.h>

#include "audio/engine/entry/AudErrors.h"
#include "audio/mmdriver/effects/FxChain.h"

namespace {

IFilterGraph* g_pGraph = nullptr;
int g_nGraphRefs = 0;
int g_bRunning = 0;
long g_lBlockBytes = 65536;
const DWORD kStateWaitMs = 10000;

CRITICAL_SECTION* ChainLock()
{
  // Function-local statics make the lock ready at its first use, even for a chain registered
  // during static initialization.
  static CRITICAL_SECTION lock;
  static const bool made = (InitializeCriticalSection(&lock), true);
  (void)made;
  return &lock;
}

// A failed change leaves the running flag as it was, so the next Run or Stop tries again.
HRESULT ChangeState(bool run)
{
  if (!g_pGraph)
    return AudSetHR(E_UNEXPECTED);
  IMediaControl* control = nullptr;
  HRESULT hr = g_pGraph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control));
  if (FAILED(hr))
    return AudSetHR(hr);
  hr = run ? control->Run() : control->Stop();
  if (SUCCEEDED(hr)) {
    OAFilterState state = State_Stopped;
    // A filter graph may change state asynchronously, so this waits for it to settle. An
    // intermediate state is a success code and needs its own test.
    const HRESULT got = control->GetState(kStateWaitMs, &state);
    const OAFilterState wanted = run ? State_Running : State_Stopped;
    hr = SUCCEEDED(got) && got != VFW_S_STATE_INTERMEDIATE && state == wanted ? S_OK : E_FAIL;
  }
  control->Release();
  if (FAILED(hr))
    return AudSetHR(hr);
  g_bRunning = run ? 1 : 0;
  return S_OK;
}

}  // namespace

CFxGraph::Lock::Lock()
{
  EnterCriticalSection(ChainLock());
}

CFxGraph::Lock::~Lock()
{
  LeaveCriticalSection(ChainLock());
}

std::map<const void*, CFxChain*>& CFxGraph::Chains()
{
  static std::map<const void*, CFxChain*> chains;
  return chains;
}

void CFxGraph::AddChain(const void* owner, CFxChain* chain)
{
  Lock lock;
  if (g_nGraphRefs++ == 0) {
    if (FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterGraph,
                                reinterpret_cast<void**>(&g_pGraph))))
      g_pGraph = nullptr;
    g_bRunning = 0;
  }
  Chains()[owner] = chain;
}

void CFxGraph::RemoveChain(const void* owner)
{
  Lock lock;
  // An unknown owner leaves the count alone, so removing a chain twice cannot release the graph
  // early.
  if (!Chains().erase(owner))
    return;
  if (--g_nGraphRefs == 0) {
    if (g_pGraph) {
      if (g_bRunning)
        ChangeState(false);
      g_pGraph->Release();
    }
    g_pGraph = nullptr;
    g_bRunning = 0;
  }
}

CFxChain* CFxGraph::LookupChain(const void* owner)
{
  Lock lock;
  auto found = Chains().find(owner);
  return found == Chains().end() ? nullptr : found->second;
}

IFilterGraph* CFxGraph::GetGraph()
{
  return g_pGraph;
}

HRESULT CFxGraph::Run()
{
  return g_bRunning ? S_OK : ChangeState(true);
}

HRESULT CFxGraph::Stop()
{
  return g_bRunning ? ChangeState(false) : S_OK;
}

int CFxGraph::IsRunning()
{
  return g_bRunning;
}

HRESULT CFxGraph::RunIfAnyBuilt()
{
  bool any = false;
  ForEachChain([&any](CFxChain* chain) { any = any || chain->IsBuilt(); });
  // Run is called after the walk has released the lock, so its wait does not block the dictionary.
  return any ? Run() : S_OK;
}

long CFxGraph::GetBlockBytes()
{
  return g_lBlockBytes;
}

void CFxGraph::SetBlockBytes(long bytes)
{
  if (bytes > 0)
    g_lBlockBytes = bytes;
}
