// Helpers of the plug-in host tests: filters made through the host's own
// class factory, their pins, and a graph of our push source, a wrapper
// filter and our renderer.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/dshow/tests/DsTestFilters.h"
#include "plugins/host/ActiveMovieManager.h"

// A filter of clsid made through CActiveMovieManager's class factory; null
// with the reason in *hr.
IBaseFilter* CreateHostFilter(REFCLSID clsid, HRESULT* hr = nullptr);
// Pin n of filter (no reference kept by the caller).
IPin* FilterPin(IBaseFilter* filter, int n);

// Unregisters every entry of this test program from the host's tables.
void WithdrawProgramFactories();

std::vector<int16_t> TestRamp(int count, int seed);

// Source (channels) -> filter -> renderer in a filter graph.
class CTestGraph
{
public:
  CTestGraph(IBaseFilter* filter, int channels, long bufferBytes = 4096);
  ~CTestGraph();

  // Connects source to filter and filter to renderer.
  HRESULT ConnectInput();
  HRESULT ConnectOutput();
  HRESULT Run();
  // Pushes samples in buffers of the source's size; the first failure.
  HRESULT Push(const std::vector<int16_t>& samples);
  HRESULT EndOfStream();
  // The next event that ends the stream (completion or an abort) within
  // the timeout, 0 when none; its first parameter in *param.
  long NextEvent(long* param, DWORD timeoutMs = 5000);

  CTestSource* source = nullptr;
  CTestRenderer* renderer = nullptr;
  IBaseFilter* filter = nullptr;
  IGraphBuilder* graph = nullptr;
  IMediaControl* control = nullptr;
  IMediaEvent* events = nullptr;
  long bufferBytes;
};
