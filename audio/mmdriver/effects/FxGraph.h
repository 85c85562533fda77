// CFxGraph: the one filter graph of the process that every effect chain
// lives in, with the dictionary of chains by their owner (the insert or
// loop that made them). The first chain makes the graph, the last one
// gone frees it; every rebuild of any chain stops and restarts the whole
// graph, and the graph runs whenever at least one chain is built.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <strmif.h>

#include <map>

#include "audio/mmdriver/MMDrvApi.h"

class CFxChain;

class VLWAUDMM_API CFxGraph
{
public:
  // Adds the chain of owner; the first one creates the graph. Without a
  // graph the chain still joins (its builds then fail).
  static void AddChain(const void* owner, CFxChain* chain);
  // Removes the chain; the last one releases the graph.
  static void RemoveChain(const void* owner);
  // The chain of owner, null when none.
  static CFxChain* LookupChain(const void* owner);
  // Calls fn for every chain.
  template <class Fn>
  static void ForEachChain(Fn fn)
  {
    Lock lock;
    for (auto& entry : Chains())
      fn(entry.second);
  }

  static IFilterGraph* GetGraph();
  // Each is skipped when the running flag already says so. Run: E_FAIL
  // when the graph does not report running within 10 s.
  static HRESULT Run();
  static HRESULT Stop();
  static int IsRunning();
  // Runs the graph when some chain is built.
  static HRESULT RunIfAnyBuilt();

  // Bytes of the buffers a chain's source offers (the device's mix block).
  static long GetBlockBytes();
  static void SetBlockBytes(long bytes);

private:
  class Lock
  {
  public:
    Lock();
    ~Lock();
  };
  static std::map<const void*, CFxChain*>& Chains();
};
