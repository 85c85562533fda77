// The wrapper filters in a filter graph of the system's filter graph
// manager, between our push source and our renderer, and their persisted
// state.
#include <gtest/gtest.h>

#include <cstring>

#include "plugins/host/tests/support/TestPlugIns.h"
#include "plugins/host/tests/unit/NxPlugTestGraph.h"

namespace {

// The samples in their memory layout, two bytes each, to compare with the bytes the renderer
// collected.
std::vector<unsigned char> Bytes(const std::vector<int16_t>& samples)
{
  std::vector<unsigned char> bytes(samples.size() * 2);
  std::memcpy(bytes.data(), samples.data(), bytes.size());
  return bytes;
}

// What the in-place test plug-in is expected to make of its input. The unsigned detour makes large
// values wrap instead of saturate: 20000 becomes 40000, stored as -25536.
std::vector<int16_t> Doubled(const std::vector<int16_t>& samples)
{
  std::vector<int16_t> out;
  for (int16_t s : samples)
    out.push_back(static_cast<int16_t>(static_cast<uint16_t>(s) * 2u));
  return out;
}

// The test plug-in's tail: 1, 2, 3... in every channel.
std::vector<int16_t> Tail(int frames, int channels)
{
  // Each frame repeats its number once per channel: Tail(2, 2) is 1, 1, 2, 2.
  std::vector<int16_t> out;
  for (int f = 0; f < frames; ++f)
    out.insert(out.end(), static_cast<size_t>(channels), static_cast<int16_t>(f + 1));
  return out;
}

std::vector<int16_t> Concat(std::vector<int16_t> a, const std::vector<int16_t>& b)
{
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Registers an in-place and a buffer-to-buffer factory with the host for each test. Both share one
// behaviour object: a test sets its fields to steer the plug-in and reads its counters to see
// which calls arrived.
class PlugInFilter : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
    ASSERT_EQ(S_OK, CActiveMovieManager::AddFactory(&inPlace));
    ASSERT_EQ(S_OK, CActiveMovieManager::AddFactory(&bufToBuf));
  }
  void TearDown() override
  {
    // The factories are members of the fixture and are destroyed after TearDown, so their entries
    // leave the host's tables first, while COM is still initialised.
    WithdrawProgramFactories();
    CoUninitialize();
  }

  // The caller owns the one reference returned. A failure is recorded but does not stop the test,
  // and null comes back.
  IBaseFilter* MakeInPlace()
  {
    IBaseFilter* filter = CreateHostFilter(*inPlace.GetCLSID());
    EXPECT_NE(nullptr, filter);
    return filter;
  }
  IBaseFilter* MakeBufToBuf()
  {
    IBaseFilter* filter = CreateHostFilter(*bufToBuf.GetCLSID());
    EXPECT_NE(nullptr, filter);
    return filter;
  }

  // Declared before the factories, which take its address: it is constructed before them and
  // destroyed after them.
  STestBehaviour behaviour;
  CTestInPlaceFactory inPlace{10, L"Test in-place", &behaviour};
  CTestBufToBufFactory bufToBuf{11, L"Test buffer-to-buffer", &behaviour};
};

// The same filter refuses a mono source and then takes a stereo one, so a refused connection must
// leave its input pin free for the next attempt.
TEST_F(PlugInFilter, ConnectsOnlyToTheTypesThePlugInTakes)
{
  behaviour.acceptChannels = 2;
  IBaseFilter* filter = MakeInPlace();
  {
    // The graphs live in a scope of their own so that they are torn down before the test gives up
    // its filter reference. The other graph tests keep the same order.
    CTestGraph mono(filter, 1);
    EXPECT_TRUE(FAILED(mono.ConnectInput()));
    CTestGraph stereo(filter, 2);
    EXPECT_EQ(S_OK, stereo.ConnectInput());
    EXPECT_EQ(S_OK, stereo.ConnectOutput());
  }
  filter->Release();
}

// The query counter tells who refused a type. A wrong format tag or sample size is turned down
// with no query at all, while a wrong channel count reaches the plug-in once and is refused there.
TEST_F(PlugInFilter, InputTypesAreCheckedBeforeThePlugInIsAsked)
{
  behaviour.acceptChannels = 1;
  IBaseFilter* filter = MakeInPlace();
  IPin* input = FilterPin(filter, 0);
  const struct
  {
    WORD tag;
    WORD channels;
    WORD bits;
    HRESULT expected;
    int queries;
  } cases[] = {
      {WAVE_FORMAT_PCM, 1, 16, S_OK, 1},
      {WAVE_FORMAT_PCM, 2, 16, S_FALSE, 1},
      {WAVE_FORMAT_PCM, 1, 8, S_FALSE, 0},
      {3 /* IEEE float */, 1, 16, S_FALSE, 0},
  };
  for (const auto& c : cases) {
    CDsMediaType type = TestPcmType(c.channels);
    // The format block is changed in place: only the tag and the sample size differ from what
    // TestPcmType filled in, and the remaining fields keep their values.
    WAVEFORMATEX* format = reinterpret_cast<WAVEFORMATEX*>(type.pbFormat);
    format->wFormatTag = c.tag;
    format->wBitsPerSample = c.bits;
    // Counted per case, as the behaviour object lives through the whole table.
    behaviour.inputFormatQueries = 0;
    EXPECT_EQ(c.expected, input->QueryAccept(&type)) << c.tag << " " << c.channels << " " << c.bits;
    EXPECT_EQ(c.queries, behaviour.inputFormatQueries);
  }
  filter->Release();
}

TEST_F(PlugInFilter, ProcessesInPlaceAndDrainsTheTailAfterTheEnd)
{
  // With 2048 mono frames to a buffer, the 5000 tail frames take buffers of 2048, 2048 and 904;
  // one more call that finds nothing brings tailCalls to 4.
  behaviour.tailFrames = 5000;
  IBaseFilter* filter = MakeInPlace();
  // 6244 samples, so the last pushed buffer is only partly filled.
  const std::vector<int16_t> samples = TestRamp(3 * 2048 + 100, 9);
  {
    CTestGraph graph(filter, 1);
    ASSERT_EQ(S_OK, graph.ConnectInput());
    ASSERT_EQ(S_OK, graph.ConnectOutput());
    ASSERT_TRUE(SUCCEEDED(graph.Run()));
    EXPECT_EQ(1, behaviour.beginStreaming);
    ASSERT_EQ(S_OK, graph.Push(samples));
    ASSERT_EQ(S_OK, graph.EndOfStream());
    EXPECT_EQ(EC_COMPLETE, graph.NextEvent(nullptr));
    // The order counts here: the tail must follow the last doubled sample with no gap and nothing
    // lost.
    EXPECT_EQ(Bytes(Concat(Doubled(samples), Tail(5000, 1))), graph.renderer->bytes);
    // Three full buffers and the rest, then the call that found nothing.
    EXPECT_EQ(4, behaviour.tailCalls);
    // Stopped by hand, as the counter has to be read while the graph object still exists; its
    // destructor would stop the graph only later.
    graph.control->Stop();
    EXPECT_EQ(1, behaviour.endStreaming);
  }
  filter->Release();
}

// The plug-in is asked for a tail once even when it has none, and the end of the stream must still
// reach the renderer, or EC_COMPLETE would not arrive. A renderer count of 1 shows that no empty
// buffer was sent for the missing tail.
TEST_F(PlugInFilter, WithoutATailTheEndStillGoesDownstream)
{
  IBaseFilter* filter = MakeInPlace();
  {
    CTestGraph graph(filter, 1);
    ASSERT_EQ(S_OK, graph.ConnectInput());
    ASSERT_EQ(S_OK, graph.ConnectOutput());
    ASSERT_TRUE(SUCCEEDED(graph.Run()));
    ASSERT_EQ(S_OK, graph.Push(TestRamp(100, 1)));
    ASSERT_EQ(S_OK, graph.EndOfStream());
    EXPECT_EQ(EC_COMPLETE, graph.NextEvent(nullptr));
    EXPECT_EQ(1, behaviour.tailCalls);
    EXPECT_EQ(1, graph.renderer->samples);
  }
  filter->Release();
}

// Flushes the input pin directly, as an upstream filter would. BeginFlush ends streaming in the
// plug-in and EndFlush begins it again, so the begin count goes from 1 to 2 only at the second
// call.
TEST_F(PlugInFilter, AFlushRestartsThePlugIn)
{
  IBaseFilter* filter = MakeInPlace();
  {
    CTestGraph graph(filter, 1);
    ASSERT_EQ(S_OK, graph.ConnectInput());
    ASSERT_EQ(S_OK, graph.ConnectOutput());
    ASSERT_TRUE(SUCCEEDED(graph.Run()));
    IPin* input = FilterPin(filter, 0);
    EXPECT_EQ(S_OK, input->BeginFlush());
    EXPECT_EQ(1, behaviour.endStreaming);
    EXPECT_EQ(1, behaviour.beginStreaming);
    EXPECT_EQ(S_OK, input->EndFlush());
    EXPECT_EQ(2, behaviour.beginStreaming);
  }
  filter->Release();
}

// A tail call that yields no data must stop the drain after that one call; a loop that went on
// asking would never reach the end of the stream.
TEST_F(PlugInFilter, ATailThatWritesNothingEndsTheDrain)
{
  behaviour.tailWritesNothing = true;
  IBaseFilter* filter = MakeInPlace();
  {
    CTestGraph graph(filter, 1);
    ASSERT_EQ(S_OK, graph.ConnectInput());
    ASSERT_EQ(S_OK, graph.ConnectOutput());
    ASSERT_TRUE(SUCCEEDED(graph.Run()));
    ASSERT_EQ(S_OK, graph.Push(TestRamp(100, 1)));
    ASSERT_EQ(S_OK, graph.EndOfStream());
    EXPECT_EQ(EC_COMPLETE, graph.NextEvent(nullptr));
    EXPECT_EQ(1, behaviour.tailCalls);
    // The 100 pushed samples at two bytes each, and nothing from the tail.
    EXPECT_EQ(200u, graph.renderer->bytes.size());
  }
  filter->Release();
}

// The plug-in claims 500 frames more than it wrote. Both kinds of wrapper must limit the claim to
// the buffer's capacity, or the renderer would receive bytes that the plug-in never produced.
TEST_F(PlugInFilter, FramesReportedBeyondTheBufferAreNotDelivered)
{
  behaviour.tailFrames = 3000;
  behaviour.overReport = 500;
  const struct
  {
    bool bufToBuf;
    int outputChannels;
  } cases[] = {{false, 1}, {true, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bufToBuf);
    // Both cases share the behaviour object, so the count of the first one must not carry over.
    behaviour.tailCalls = 0;
    IBaseFilter* filter = c.bufToBuf ? MakeBufToBuf() : MakeInPlace();
    const std::vector<int16_t> samples = TestRamp(2048, 4);
    {
      CTestGraph graph(filter, 1);
      ASSERT_EQ(S_OK, graph.ConnectInput());
      ASSERT_EQ(S_OK, graph.ConnectOutput());
      ASSERT_TRUE(SUCCEEDED(graph.Run()));
      ASSERT_EQ(S_OK, graph.Push(samples));
      ASSERT_EQ(S_OK, graph.EndOfStream());
      EXPECT_EQ(EC_COMPLETE, graph.NextEvent(nullptr));
      std::vector<int16_t> expected;
      if (c.bufToBuf) {
        // The buffer-to-buffer plug-in copies each mono sample unchanged to both output channels:
        // 5, 7 becomes 5, 5, 7, 7.
        for (int16_t s : samples)
          expected.insert(expected.end(), 2, s);
      } else {
        expected = Doubled(samples);
      }
      // Every buffer holds what fits, never the frames claimed beyond it.
      EXPECT_EQ((samples.size() + 3000u) * c.outputChannels * 2u, graph.renderer->bytes.size());
      EXPECT_EQ(Bytes(Concat(expected, Tail(3000, c.outputChannels))), graph.renderer->bytes);
    }
    filter->Release();
  }
}

// The failure must show up in two places: Push returns the plug-in's E_FAIL to the source, and the
// graph reports EC_ERRORABORT with the same code as its first parameter. The buffer that failed
// must not reach the renderer.
TEST_F(PlugInFilter, AFailingPlugInAbortsTheGraph)
{
  behaviour.failProcess = true;
  IBaseFilter* filter = MakeInPlace();
  {
    CTestGraph graph(filter, 1);
    ASSERT_EQ(S_OK, graph.ConnectInput());
    ASSERT_EQ(S_OK, graph.ConnectOutput());
    ASSERT_TRUE(SUCCEEDED(graph.Run()));
    EXPECT_EQ(E_FAIL, graph.Push(TestRamp(100, 1)));
    long param = 0;
    EXPECT_EQ(EC_ERRORABORT, graph.NextEvent(&param));
    EXPECT_EQ(E_FAIL, param);
    EXPECT_TRUE(graph.renderer->bytes.empty());
  }
  filter->Release();
}

// With a mono input the output pin lists stereo 16-bit types at four rates, lowest first, and then
// ends with S_FALSE. The block alignment of 4 is two channels of two bytes.
TEST_F(PlugInFilter, BufferToBufferOffersTheOutputTypesThePlugInTakesInTableOrder)
{
  IBaseFilter* filter = MakeBufToBuf();
  {
    CTestGraph graph(filter, 1);
    ASSERT_EQ(S_OK, graph.ConnectInput());
    IEnumMediaTypes* types = nullptr;
    ASSERT_EQ(S_OK, FilterPin(filter, 1)->EnumMediaTypes(&types));
    const DWORD rates[] = {11025, 22050, 44100, 48000};
    for (DWORD rate : rates) {
      AM_MEDIA_TYPE* type = nullptr;
      ASSERT_EQ(S_OK, types->Next(1, &type, nullptr));
      const WAVEFORMATEX* format = reinterpret_cast<const WAVEFORMATEX*>(type->pbFormat);
      EXPECT_EQ(2, format->nChannels);
      EXPECT_EQ(rate, format->nSamplesPerSec);
      EXPECT_EQ(4, format->nBlockAlign);
      EXPECT_TRUE(IsEqualGUID(MEDIASUBTYPE_PCM, type->subtype));
      // Next allocates the type for the caller, so each one is freed before the next is fetched.
      DsDeleteMediaType(type);
    }
    AM_MEDIA_TYPE* none = nullptr;
    EXPECT_EQ(S_FALSE, types->Next(1, &none, nullptr));
    types->Release();
  }
  filter->Release();
}

TEST_F(PlugInFilter, BufferToBufferKeepsInputAndOutputFramesApart)
{
  IBaseFilter* filter = MakeBufToBuf();
  // 4106 mono frames, the last buffer holding only 10. On the stereo side they become 8212
  // samples, or 16424 bytes.
  const std::vector<int16_t> samples = TestRamp(2 * 2048 + 10, 3);
  {
    CTestGraph graph(filter, 1);
    ASSERT_EQ(S_OK, graph.ConnectInput());
    ASSERT_EQ(S_OK, graph.ConnectOutput());
    // The input connects again with the output connected: its mono frames
    // must not become the output's frame size.
    ASSERT_EQ(S_OK, graph.graph->Disconnect(graph.source->GetSourcePin()));
    // Disconnect breaks only the pin it is given, so the source's pin and the filter's input each
    // need their own call before they can connect again.
    ASSERT_EQ(S_OK, graph.graph->Disconnect(FilterPin(filter, 0)));
    ASSERT_EQ(S_OK, graph.ConnectInput());
    ASSERT_TRUE(SUCCEEDED(graph.Run()));
    ASSERT_EQ(S_OK, graph.Push(samples));
    ASSERT_EQ(S_OK, graph.EndOfStream());
    EXPECT_EQ(EC_COMPLETE, graph.NextEvent(nullptr));
    std::vector<int16_t> expected;
    for (int16_t s : samples)
      expected.insert(expected.end(), 2, s);
    EXPECT_EQ(Bytes(expected), graph.renderer->bytes);
  }
  filter->Release();
}

// A query for an interface that belongs to the plug-in is answered through the filter, but the way
// back is closed: the pointer obtained does not lead to IBaseFilter. The property pages are
// reached through the filter as well.
TEST_F(PlugInFilter, AnInterfaceOfThePlugInIsReachedThroughTheFilter)
{
  IBaseFilter* filter = MakeInPlace();
  IUnknown* own = nullptr;
  ASSERT_EQ(S_OK, filter->QueryInterface(IID_ITestPlugInOwn, reinterpret_cast<void**>(&own)));
  // It belongs to the plug-in: the filter's interfaces are not behind it.
  IBaseFilter* back = nullptr;
  EXPECT_EQ(E_NOINTERFACE, own->QueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(&back)));
  own->Release();
  ISpecifyPropertyPages* pages = nullptr;
  ASSERT_EQ(S_OK, filter->QueryInterface(IID_ISpecifyPropertyPages, reinterpret_cast<void**>(&pages)));
  CAUUID ids = {};
  EXPECT_EQ(S_OK, pages->GetPages(&ids));
  ASSERT_EQ(1u, ids.cElems);
  EXPECT_TRUE(IsEqualGUID(IID_ITestPlugInOwn, ids.pElems[0]));
  // The array from GetPages belongs to the caller and comes from the COM task allocator.
  CoTaskMemFree(ids.pElems);
  pages->Release();
  // A count of 0 shows that no reference taken through the plug-in's own interface or the page
  // interface is left over.
  EXPECT_EQ(0u, filter->Release());
}

// Persistence through streams on global memory.
class PlugInPersistence : public PlugInFilter
{
protected:
  // Copies what was written to the stream. The length comes from Stat, because the global memory
  // block can be larger than the data in it. The memory still belongs to the stream and is only
  // unlocked here.
  static std::vector<unsigned char> Contents(IStream* stream)
  {
    HGLOBAL memory = nullptr;
    GetHGlobalFromStream(stream, &memory);
    STATSTG stat = {};
    stream->Stat(&stat, STATFLAG_NONAME);
    const unsigned char* data = static_cast<const unsigned char*>(GlobalLock(memory));
    std::vector<unsigned char> bytes(data, data + stat.cbSize.QuadPart);
    GlobalUnlock(memory);
    return bytes;
  }
  static IStream* StreamOf(const std::vector<unsigned char>& bytes)
  {
    IStream* stream = nullptr;
    // TRUE makes the stream free its memory at its last Release, so callers only release the
    // stream.
    CreateStreamOnHGlobal(nullptr, TRUE, &stream);
    stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr);
    LARGE_INTEGER zero = {};
    // Writing left the position at the end; without the seek a Load would find nothing to read.
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    return stream;
  }
  // The version text that opens every saved image: 12 characters of two bytes each, low byte first
  // and without a terminator, 24 bytes in all.
  static std::vector<unsigned char> Version()
  {
    std::vector<unsigned char> bytes;
    for (char c : std::string("00000000000 ")) {
      bytes.push_back(static_cast<unsigned char>(c));
      bytes.push_back(0);
    }
    return bytes;
  }
  // The caller releases the returned interface in addition to the filter.
  IPersistStream* Persist(IBaseFilter* filter)
  {
    IPersistStream* persist = nullptr;
    EXPECT_EQ(S_OK, filter->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&persist)));
    return persist;
  }
};

TEST_F(PlugInPersistence, StateRoundTripsThroughTheStream)
{
  IBaseFilter* first = MakeInPlace();
  IPersistStream* persist = Persist(first);
  ULARGE_INTEGER size = {};
  EXPECT_EQ(S_OK, persist->GetSizeMax(&size));
  // 24 bytes of version text and 8 bytes of plug-in state.
  EXPECT_EQ(32u, size.QuadPart);
  std::vector<unsigned char> image = Version();
  const char state[] = "ABCDEFGH";
  // Only the eight letters are copied; the literal's terminating zero is not part of the state.
  image.insert(image.end(), state, state + 8);
  IStream* in = StreamOf(image);
  EXPECT_EQ(S_OK, persist->Load(in));
  in->Release();
  IStream* out = nullptr;
  CreateStreamOnHGlobal(nullptr, TRUE, &out);
  EXPECT_EQ(S_OK, persist->Save(out, TRUE));
  EXPECT_EQ(image, Contents(out));
  out->Release();
  persist->Release();

  // A second filter loads the same image and must save it again byte for byte.
  IBaseFilter* second = MakeInPlace();
  IPersistStream* other = Persist(second);
  in = StreamOf(image);
  EXPECT_EQ(S_OK, other->Load(in));
  in->Release();
  CreateStreamOnHGlobal(nullptr, TRUE, &out);
  EXPECT_EQ(S_OK, other->Save(out, TRUE));
  EXPECT_EQ(image, Contents(out));
  out->Release();
  other->Release();
  EXPECT_EQ(0u, second->Release());
  EXPECT_EQ(0u, first->Release());
}

// A new filter starts clean. Save with FALSE leaves it dirty, even though it was clean before, and
// Save with TRUE makes it clean again.
TEST_F(PlugInPersistence, DirtyOnlyAfterASaveThatKeepsIt)
{
  IBaseFilter* filter = MakeInPlace();
  IPersistStream* persist = Persist(filter);
  EXPECT_EQ(S_FALSE, persist->IsDirty());
  IStream* out = nullptr;
  CreateStreamOnHGlobal(nullptr, TRUE, &out);
  EXPECT_EQ(S_OK, persist->Save(out, FALSE));
  EXPECT_EQ(S_OK, persist->IsDirty());
  EXPECT_EQ(S_OK, persist->Save(out, TRUE));
  EXPECT_EQ(S_FALSE, persist->IsDirty());
  out->Release();
  persist->Release();
  filter->Release();
}

// With a state size of 0 the image is just the 24 bytes of version text. Loading it still calls
// the plug-in once, with a length of 0, so the plug-in learns of the load even when there is
// nothing to restore.
TEST_F(PlugInPersistence, AStatelessPlugInSavesTheVersionOnly)
{
  behaviour.stateSize = 0;
  IBaseFilter* filter = MakeInPlace();
  IPersistStream* persist = Persist(filter);
  IStream* out = nullptr;
  CreateStreamOnHGlobal(nullptr, TRUE, &out);
  EXPECT_EQ(S_OK, persist->Save(out, TRUE));
  EXPECT_EQ(Version(), Contents(out));
  out->Release();
  IStream* in = StreamOf(Version());
  EXPECT_EQ(S_OK, persist->Load(in));
  in->Release();
  EXPECT_EQ(1, behaviour.setStateCalls);
  EXPECT_EQ(0, behaviour.lastSetStateSize);
  persist->Release();
  filter->Release();
}

TEST_F(PlugInPersistence, ARefusedOrShortStateFailsTheLoad)
{
  IBaseFilter* filter = MakeInPlace();
  IPersistStream* persist = Persist(filter);
  std::vector<unsigned char> image = Version();
  image.insert(image.end(), 8, 0x55);
  // The image is complete here, so the load gets as far as the plug-in and fails on its answer.
  behaviour.setStateResult = FALSE;
  IStream* in = StreamOf(image);
  EXPECT_TRUE(FAILED(persist->Load(in)));
  in->Release();
  EXPECT_EQ(1, behaviour.setStateCalls);

  // Four bytes of eight: the plug-in never sees a state partly old.
  behaviour.setStateResult = TRUE;
  // This leaves 28 bytes: the whole version text and half of the state.
  image.resize(image.size() - 4);
  in = StreamOf(image);
  EXPECT_TRUE(FAILED(persist->Load(in)));
  in->Release();
  // Still the one call from the first load: the short read has to fail before the plug-in is
  // handed anything.
  EXPECT_EQ(1, behaviour.setStateCalls);
  persist->Release();
  filter->Release();
}

}  // namespace
