// The tests' plug-ins registered through the filter mapper are found by
// their audio types and run in a graph from their module.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/dshow/AudioPlugIn.h"
#include "platform/dshow/testfx/TestPlugInRegistration.h"
#include "platform/dshow/tests/DsTestFilters.h"

namespace {

// Each test runs in the multithreaded apartment. SUCCEEDED also accepts S_FALSE, the answer when
// the thread had already joined, and that too must be matched by a CoUninitialize. COM objects a
// test makes have to be released inside its body, before TearDown leaves the apartment.
class DsMapper : public ::testing::Test
{
protected:
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))); }
  void TearDown() override { CoUninitialize(); }
};

TEST_F(DsMapper, FindsEachRegisteredKindAndItsProcessingInterface)
{
  const struct
  {
    ETestPlugInKind kind;
    bool hasPasses;
  } cases[] = {{TestPlugInGain, false}, {TestPlugInMonoOnly, false}, {TestPlugInTwoPass, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    CTestPlugInRegistration registration(c.kind);
    ASSERT_EQ(S_OK, registration.GetResult());
    IBaseFilter* filter = registration.CreateThroughMapper();
    ASSERT_NE(nullptr, filter);
    CLSID clsid = {};
    EXPECT_EQ(S_OK, filter->GetClassID(&clsid));
    EXPECT_TRUE(IsEqualCLSID(registration.GetClsid(), clsid));
    IAudioPlugIn* plugIn = nullptr;
    // The result is compared with hasPasses rather than asserted, since two of the three kinds are
    // expected to refuse this interface. plugIn stays null for those, so the pass count is read
    // from the two-pass kind alone.
    const HRESULT hr = filter->QueryInterface(IID_IAudioPlugIn, reinterpret_cast<void**>(&plugIn));
    EXPECT_EQ(c.hasPasses, SUCCEEDED(hr));
    if (plugIn) {
      EXPECT_EQ(2, plugIn->GetPassCount());
      plugIn->Release();
    }
    // Release returns the count that remains, so zero proves that neither the mapper nor the
    // queries above left a reference behind. The registration leaves scope after this, once its
    // filter is gone.
    EXPECT_EQ(0u, filter->Release());
  }
}

TEST_F(DsMapper, AnUnregisteredPlugInIsNoLongerFound)
{
  // Held by pointer so that it can end in the middle of the test, while the second registration of
  // the same kind lives on to the end of the scope.
  CTestPlugInRegistration* registration = new CTestPlugInRegistration(TestPlugInGain);
  ASSERT_EQ(S_OK, registration->GetResult());
  CTestPlugInRegistration other(TestPlugInGain);
  delete registration;
  // Another registration of the same kind is still there.
  IBaseFilter* filter = other.CreateThroughMapper();
  ASSERT_NE(nullptr, filter);
  filter->Release();
  IBaseFilter* none = nullptr;
  EXPECT_EQ(REGDB_E_CLASSNOTREG, CoCreateInstance(TestPlugInClsid(0xFFFFFF00u, TestPlugInGain), nullptr,
                                                   CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                                   reinterpret_cast<void**>(&none)));
}

TEST_F(DsMapper, TheModulesGainFilterRunsInAGraph)
{
  CTestPlugInRegistration registration(TestPlugInGain);
  ASSERT_EQ(S_OK, registration.GetResult());
  IBaseFilter* gain = registration.CreateThroughMapper();
  ASSERT_NE(nullptr, gain);
  CTestSource* source = CTestSource::Create(2, 4096);
  CTestRenderer* renderer = CTestRenderer::Create();
  IGraphBuilder* graph = nullptr;
  ASSERT_EQ(S_OK, CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                   reinterpret_cast<void**>(&graph)));
  graph->AddFilter(renderer, L"render");
  graph->AddFilter(gain, L"gain");
  graph->AddFilter(source, L"source");
  // The graph manager agrees the types with the module's pins.
  IPin* in = nullptr;
  IPin* out = nullptr;
  // FindPin hands out a reference to each pin, which is why both are released once the connections
  // stand.
  ASSERT_EQ(S_OK, gain->FindPin(L"In", &in));
  ASSERT_EQ(S_OK, gain->FindPin(L"Out", &out));
  ASSERT_EQ(S_OK, graph->Connect(source->GetSourcePin(), in));
  ASSERT_EQ(S_OK, graph->Connect(out, renderer->GetInputPin()));
  in->Release();
  out->Release();
  IMediaControl* control = nullptr;
  IMediaEvent* events = nullptr;
  graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control));
  graph->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(&events));
  ASSERT_TRUE(SUCCEEDED(control->Run()));
  // Four 16-bit values are two stereo frames, 8 bytes in one sample. The gain doubles each value,
  // and -16384 becomes -32768, the lowest that 16 bits hold, so the expected result needs no
  // clipping.
  const int16_t frames[4] = {1, -2, 300, -16384};
  ASSERT_EQ(S_OK, source->GetSourcePin()->Push(frames, sizeof frames));
  ASSERT_EQ(S_OK, source->GetSourcePin()->DeliverEndOfStream());
  long code = 0;
  // Completion is signalled once the end of stream has reached the renderer, so all bytes are in
  // by the comparison below. The wait gives up after 10 seconds instead of hanging the test run.
  EXPECT_EQ(S_OK, events->WaitForCompletion(10000, &code));
  EXPECT_EQ(EC_COMPLETE, code);
  const int16_t doubled[4] = {2, -4, 600, -32768};
  ASSERT_EQ(sizeof doubled, renderer->bytes.size());
  EXPECT_EQ(0, memcmp(doubled, renderer->bytes.data(), sizeof doubled));
  control->Stop();
  // Both interfaces belong to the graph object and keep it alive, and the graph keeps its filters.
  // All three must go before the filters' own counts can be expected to reach zero.
  events->Release();
  control->Release();
  graph->Release();
  EXPECT_EQ(0u, gain->Release());
  EXPECT_EQ(0u, source->Release());
  EXPECT_EQ(0u, renderer->Release());
}

}  // namespace
