// Our source, our in-place transform and our renderer in a graph of the
// system's filter graph manager.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/dshow/testfx/TestGainFilter.h"
#include "platform/dshow/tests/DsTestFilters.h"

namespace {

// Room for 2048 samples of 16 bits, the number the tests build their lengths from.
const long kBufferBytes = 4096;

std::vector<int16_t> Ramp(int count, int seed)
{
  std::vector<int16_t> samples(static_cast<size_t>(count));
  // Seed 5 starts 65, 546. Longer ramps pass the 16-bit range and wrap, so the samples cover large
  // and negative values as well.
  for (int i = 0; i < count; ++i)
    samples[static_cast<size_t>(i)] = static_cast<int16_t>((i * 37 + seed) * 13);
  return samples;
}

std::vector<unsigned char> Doubled(const std::vector<int16_t>& samples)
{
  std::vector<unsigned char> bytes;
  for (int16_t s : samples) {
    // The expected result of gain 2 with the same wrap as the filter's, low byte first as in
    // memory: 546 gives 1092, or 0x0444, stored as 44 04, and -1 gives FE FF.
    const uint16_t d = static_cast<uint16_t>(static_cast<uint16_t>(s) * 2u);
    bytes.push_back(static_cast<unsigned char>(d & 0xFF));
    bytes.push_back(static_cast<unsigned char>(d >> 8));
  }
  return bytes;
}

// Builds source, gain and renderer into a connected graph before each test and afterwards checks
// that nothing is left alive. Tests push samples from their own thread, and the renderer collects
// what arrives.
class DsGraph : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
    // Taken before the first filter is made, so that TearDown can compare against it.
    liveBefore = CDsUnknown::GetLiveObjects();
    source = CTestSource::Create(1, kBufferBytes);
    gain = CTestGainFilter::Create(TestPlugInGain, TestPlugInClsid(1, TestPlugInGain));
    renderer = CTestRenderer::Create();
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                     reinterpret_cast<void**>(&graph)));
    ASSERT_EQ(S_OK, graph->AddFilter(renderer, L"render"));
    ASSERT_EQ(S_OK, graph->AddFilter(gain, L"gain"));
    ASSERT_EQ(S_OK, graph->AddFilter(source, L"source"));
    CDsMediaType type = TestPcmType(1);
    // The source side must be connected first: the gain's output pin answers VFW_E_NOT_CONNECTED
    // to any type until its input has one.
    ASSERT_EQ(S_OK, graph->ConnectDirect(source->GetSourcePin(), gain->GetInputPin(), &type));
    ASSERT_EQ(S_OK, graph->ConnectDirect(gain->GetOutputPin(), renderer->GetInputPin(), &type));
    ASSERT_EQ(S_OK, graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control)));
    ASSERT_EQ(S_OK, graph->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(&events)));
  }

  void TearDown() override
  {
    // The null checks here let TearDown clean up after a SetUp that stopped at a failed assertion.
    if (control)
      control->Stop();
    if (events)
      events->Release();
    if (control)
      control->Release();
    if (graph)
      graph->Release();
    // Only our own references are left: each release is the last.
    CDsUnknown* const filters[] = {source, gain, renderer};
    for (CDsUnknown* filter : filters) {
      if (filter) {
        // The graph's references went with the graph, so a result other than 0 means that some pin
        // or caller still holds the filter.
        EXPECT_EQ(0u, filter->NonDelegatingRelease());
      }
    }
    EXPECT_EQ(liveBefore, CDsUnknown::GetLiveObjects());
    // Comes last, since the releases above still need COM.
    CoUninitialize();
  }

  // Pushes samples in buffers of the allocator's size.
  void PushAll(const std::vector<int16_t>& samples)
  {
    const long perBuffer = kBufferBytes / 2;
    for (size_t at = 0; at < samples.size(); at += static_cast<size_t>(perBuffer)) {
      // The last buffer may be short: 123 samples left over go out as 246 bytes.
      const size_t n = std::min(samples.size() - at, static_cast<size_t>(perBuffer));
      // A failed assertion leaves only this helper; the calling test goes on.
      ASSERT_EQ(S_OK, source->GetSourcePin()->Push(&samples[at], static_cast<long>(n * 2)));
    }
  }

  long WaitForCompletion()
  {
    long code = 0;
    // Waits at most 10 seconds. EXPECT is used because ASSERT cannot stand in a function that
    // returns a value.
    EXPECT_EQ(S_OK, events->WaitForCompletion(10000, &code));
    return code;
  }

  LONG liveBefore = 0;
  // The filters are held by the reference their Create gave, besides those the graph takes.
  CTestSource* source = nullptr;
  CTestGainFilter* gain = nullptr;
  CTestRenderer* renderer = nullptr;
  IGraphBuilder* graph = nullptr;
  IMediaControl* control = nullptr;
  IMediaEvent* events = nullptr;
};

TEST_F(DsGraph, RunsToCompletionWithEveryByteProcessed)
{
  // 50 full buffers and one of 123 samples, hence the 51 samples expected at the renderer.
  const std::vector<int16_t> samples = Ramp(50 * 2048 + 123, 5);
  ASSERT_TRUE(SUCCEEDED(control->Run()));
  PushAll(samples);
  ASSERT_EQ(S_OK, source->GetSourcePin()->DeliverEndOfStream());
  EXPECT_EQ(EC_COMPLETE, WaitForCompletion());
  EXPECT_EQ(51, renderer->samples);
  EXPECT_EQ(Doubled(samples), renderer->bytes);
}

TEST_F(DsGraph, StopsMidStreamAndRunsAgain)
{
  // Exactly ten full buffers and no end of stream, so the stop comes in an unfinished stream.
  const std::vector<int16_t> first = Ramp(10 * 2048, 1);
  ASSERT_TRUE(SUCCEEDED(control->Run()));
  PushAll(first);
  ASSERT_TRUE(SUCCEEDED(control->Stop()));
  // Stopped: the allocator is decommitted and nothing reaches the renderer.
  EXPECT_TRUE(FAILED(source->GetSourcePin()->Push(first.data(), 16)));

  // Drops the first run's bytes, so that the comparison at the end covers the second run alone.
  renderer->bytes.clear();
  // Another seed and a length that ends in a short buffer: 14345 samples, or 7 full buffers and 9
  // samples.
  const std::vector<int16_t> second = Ramp(7 * 2048 + 9, 77);
  ASSERT_TRUE(SUCCEEDED(control->Run()));
  PushAll(second);
  ASSERT_EQ(S_OK, source->GetSourcePin()->DeliverEndOfStream());
  EXPECT_EQ(EC_COMPLETE, WaitForCompletion());
  EXPECT_EQ(Doubled(second), renderer->bytes);
}

TEST_F(DsGraph, EndOfStreamBeforeRunCompletesWhenTheGraphRuns)
{
  // Push and the end of the stream are called on this thread while the graph is paused, so both
  // must return without waiting for Run. EC_COMPLETE is expected only once the graph runs.
  ASSERT_TRUE(SUCCEEDED(control->Pause()));
  const std::vector<int16_t> samples = Ramp(100, 3);
  PushAll(samples);
  ASSERT_EQ(S_OK, source->GetSourcePin()->DeliverEndOfStream());
  ASSERT_TRUE(SUCCEEDED(control->Run()));
  EXPECT_EQ(EC_COMPLETE, WaitForCompletion());
  EXPECT_EQ(Doubled(samples), renderer->bytes);
}

TEST_F(DsGraph, DisconnectedFiltersLeaveTheGraphWithoutReferences)
{
  EXPECT_EQ(S_OK, graph->Disconnect(renderer->GetInputPin()));
  // Disconnect acts on one pin only, so both ends of the connection are named.
  EXPECT_EQ(S_OK, graph->Disconnect(gain->GetOutputPin()));
  EXPECT_EQ(S_OK, graph->RemoveFilter(renderer));
  EXPECT_FALSE(renderer->GetInputPin()->IsConnected());
  // The graph held one reference, now given back.
  EXPECT_EQ(1, renderer->GetRefCount());
}

TEST(DsMediaTypes, AnOutputPinRefusesATypeItDoesNotOffer)
{
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
  CTestSource* source = CTestSource::Create(1, kBufferBytes);
  CTestGainFilter* stereoOnly = CTestGainFilter::Create(TestPlugInStereoOnly, TestPlugInClsid(1, TestPlugInStereoOnly));
  CDsMediaType mono = TestPcmType(1);
  // Without a graph the pins are connected directly; the source offers mono, which the stereo-only
  // kind refuses.
  EXPECT_EQ(VFW_E_TYPE_NOT_ACCEPTED, source->GetSourcePin()->Connect(stereoOnly->GetInputPin(), &mono));
  EXPECT_FALSE(source->GetSourcePin()->IsConnected());
  // A partial type lets the pins agree on what both take; here nothing.
  EXPECT_TRUE(FAILED(source->GetSourcePin()->Connect(stereoOnly->GetInputPin(), nullptr)));
  // A refused connection must leave no reference behind on either filter, so these releases are
  // the last.
  EXPECT_EQ(0u, stereoOnly->Release());
  EXPECT_EQ(0u, source->Release());
  CoUninitialize();
}

}  // namespace
