// The engine's plug-in source and renderer in a graph of the system's graph
// manager: what the source pin delivers (ends, discontinuities, buffer
// sizes, conversion), its media types, and how the renderer treats a
// plug-in's tail.
#include "audio/engine/tests/PlugInTestSupport.h"

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/pictures/FileRef.h"
#include "audio/engine/plugins/AudioEventSource.h"
#include "audio/engine/plugins/AudioStereoSource.h"
#include "audio/engine/plugins/BufMediaSample.h"
#include "audio/engine/plugins/PlugInDst.h"
#include "audio/engine/plugins/PlugInMediaType.h"
#include "audio/engine/plugins/PlugInSrc.h"
#include "platform/dshow/DsRenderer.h"

namespace {

// A renderer that records what reaches it: the frames of each sample and
// whether it was marked as a discontinuity.
class CRecordingRenderer : public CDsRenderer
{
public:
  CRecordingRenderer() : CDsRenderer(L"Recorder", nullptr, GUID_NULL) {}
  // The :: reaches the free function; without it the name would find this method again and recurse
  // without end.
  HRESULT CheckMediaType(const CDsMediaType* type) override { return ::CheckMediaType(type); }
  // The samples are copied, as the buffer goes back to its allocator after this call. lengths
  // keeps the byte count of each sample, since received joins them all.
  HRESULT DoRenderSample(IMediaSample* sample) override
  {
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    const long n = sample->GetActualDataLength();
    const int16_t* samples = reinterpret_cast<const int16_t*>(data);
    received.insert(received.end(), samples, samples + n / 2);
    lengths.push_back(n);
    // S_FALSE, the answer for an unmarked sample, is a success code too, so the result is compared
    // with S_OK.
    discontinuities.push_back(sample->IsDiscontinuity() == S_OK);
    return S_OK;
  }
  std::vector<int16_t> received;
  std::vector<long> lengths;
  std::vector<bool> discontinuities;
};

// A source of count stereo frames: left = i, right = -i.
class CStereoRamp : public CAudioSource
{
public:
  explicit CStereoRamp(long count) : CAudioSource(0, count, count) {}
  int GetWaveData(long from, long to, char* buffer) override
  {
    // buffer needs 4 x (to - from) bytes. Frames past 32767 wrap: frame 40000 gives -25536 on the
    // left and 25536 on the right.
    int16_t* out = reinterpret_cast<int16_t*>(buffer);
    for (long i = from; i < to; ++i) {
      *out++ = static_cast<int16_t>(i);
      *out++ = static_cast<int16_t>(-i);
    }
    return 1;
  }
  int GetNumChannels() const override { return 2; }
};

// Joins the engine's source to one sink in a real filter graph. The tests push the buffers
// themselves, on their own thread, so they can look at the sink as soon as a push returns.
class PlugInFilters : public PlugInTest
{
protected:
  void TearDown() override
  {
    // A test that doesn't call Build leaves these pointers null. The graph is stopped and released
    // before the fixture gives up its own references to the filters, and the base class closes COM
    // last, when the fixture holds no interface any more.
    if (m_graph) {
      m_control->Stop();
      m_control->Release();
      m_graph->Release();
    }
    if (m_source)
      m_source->Release();
    if (m_sink)
      m_sink->Release();
    PlugInTest::TearDown();
  }

  // The engine's source with a pin of pinChannels straight into sink.
  void Build(int pinChannels, int convert, IBaseFilter* sink, IPin* sinkPin)
  {
    WAVEFORMATEX format = {};
    CDsMediaType type;
    InitMediaType(pinChannels, &type, &format);
    HRESULT hr = S_OK;
    // The pin's buffers are 32768 bytes: 16384 mono frames or 8192 stereo ones, at 16 bits a
    // sample.
    m_source = new CPlugInSrc(nullptr, &hr, &format, 32768);
    // A new filter starts with no references. The fixture's own must be there before the graph
    // takes and drops one, or that drop would delete the filter; the sink below gets one for the
    // same reason.
    m_source->AddRef();
    m_source->GetStream()->SetChannelConvert(convert);
    m_sink = sink;
    m_sink->AddRef();
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                     reinterpret_cast<void**>(&m_graph)));
    ASSERT_EQ(S_OK, m_graph->AddFilter(sink, L"sink"));
    ASSERT_EQ(S_OK, m_graph->AddFilter(m_source, L"source"));
    // ConnectDirect puts no filter in between. With an ordinary connection the graph could add a
    // converter and hide what the pin itself does.
    ASSERT_EQ(S_OK, m_graph->ConnectDirect(m_source->GetStream(), sinkPin, &type));
    ASSERT_EQ(S_OK, m_graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&m_control)));
  }

  // Pushes until the range is done; the results of each push.
  std::vector<HRESULT> PushAll()
  {
    std::vector<HRESULT> results;
    // The limit keeps a source that never ends from hanging the test. S_OK means that more may
    // follow; S_FALSE, the end, and a failure code both stop the loop, and that last result is
    // kept for the caller.
    for (int guard = 0; guard < 1000; ++guard) {
      results.push_back(m_source->GetStream()->PushBuffer());
      if (results.back() != S_OK)
        break;
    }
    return results;
  }

  CPlugInSrc* m_source = nullptr;
  IBaseFilter* m_sink = nullptr;
  IGraphBuilder* m_graph = nullptr;
  IMediaControl* m_control = nullptr;
};

TEST_F(PlugInFilters, TheSourceDeliversItsRangeMarksTheFirstBufferAndThenEnds)
{
  CRecordingRenderer* recorder = new CRecordingRenderer();
  Build(1, 0, recorder, recorder->GetInputPin());
  CAudEvent* clip = RampClip("pushed.wav", -100, 40000);
  CAudioEventSource source(clip);
  // Run may answer S_FALSE while the graph is still changing state, so any success code will do.
  // It comes before the push because a stopped sink takes no samples.
  ASSERT_TRUE(SUCCEEDED(m_control->Run()));
  m_source->GetStream()->SetSourceData(&source, 1000, 39000);
  const std::vector<HRESULT> results = PushAll();
  // 38000 frames in buffers of 16384, then the end.
  EXPECT_EQ((std::vector<HRESULT>{S_OK, S_OK, S_OK, S_FALSE}), results);
  EXPECT_TRUE(PlugInTestSlice(ClipTestRamp(-100, 40000), 1000, 39000) == recorder->received);
  EXPECT_EQ((std::vector<bool>{true, false, false}), recorder->discontinuities);
  // A second push after the end delivers nothing.
  EXPECT_EQ(S_FALSE, m_source->GetStream()->PushBuffer());
  EXPECT_EQ(3u, recorder->lengths.size());
  // New source data starts a new stream.
  m_source->GetStream()->SetSourceData(&source, 0, 10);
  EXPECT_EQ(S_OK, m_source->GetStream()->PushBuffer());
  EXPECT_TRUE(recorder->discontinuities.back());
}

TEST_F(PlugInFilters, AMonoPinNarrowsAStereoSourceInBuffersOfAtMost8192Frames)
{
  CRecordingRenderer* recorder = new CRecordingRenderer();
  Build(1, 1, recorder, recorder->GetInputPin());
  CStereoRamp source(20000);
  ASSERT_TRUE(SUCCEEDED(m_control->Run()));
  m_source->GetStream()->SetSourceData(&source, 0, 20000);
  PushAll();
  // The limit comes from the stereo side: 32768 bytes hold 8192 frames of 4 bytes, though the mono
  // result fills only 16384 bytes.
  ASSERT_EQ(20000u, recorder->received.size());
  for (long length : recorder->lengths)
    EXPECT_LE(length, 8192 * 2);
  // floor((i + -i) / 2) = 0 for every frame.
  EXPECT_EQ(std::vector<int16_t>(20000, 0), recorder->received);
}

TEST_F(PlugInFilters, AStereoPinWidensAMonoSourceAndACallersSample)
{
  CRecordingRenderer* recorder = new CRecordingRenderer();
  Build(2, 1, recorder, recorder->GetInputPin());
  CAudEvent* clip = RampClip("widened.wav", 5, 20000);
  CAudioEventSource source(clip);
  ASSERT_TRUE(SUCCEEDED(m_control->Run()));
  m_source->GetStream()->SetSourceData(&source, 0, 20000);
  PushAll();
  std::vector<int16_t> expected;
  for (int16_t s : ClipTestRamp(5, 20000)) {
    expected.push_back(s);
    expected.push_back(s);
  }
  EXPECT_TRUE(expected == recorder->received);

  // A caller's filled sample of three mono samples goes out as stereo.
  int16_t mono[3] = {1, -2, 3};
  short scratch[6] = {};
  CBufMediaSample sample;
  sample.SetPointer(reinterpret_cast<BYTE*>(mono), sizeof mono);
  recorder->received.clear();
  // The range is already used up at this point; a sample handed in by the caller goes out all the
  // same.
  EXPECT_EQ(S_OK, m_source->GetStream()->PushBuffer(&sample, scratch));
  EXPECT_EQ((std::vector<int16_t>{1, 1, -2, -2, 3, 3}), recorder->received);
}

TEST_F(PlugInFilters, TheSourceOffersOneTypeAndTakesOnly16BitPcm)
{
  WAVEFORMATEX format = {};
  CDsMediaType type;
  ASSERT_EQ(S_OK, InitMediaType(2, &type, &format));
  EXPECT_EQ(4, format.nBlockAlign);
  EXPECT_EQ(4u * format.nSamplesPerSec, format.nAvgBytesPerSec);
  HRESULT hr = S_OK;
  // No graph here: the pin is asked directly, so the fixture's pointers stay null and the test
  // releases the source itself.
  CPlugInSrc* source = new CPlugInSrc(nullptr, &hr, &format, 32768);
  source->AddRef();
  CDsMediaType offered;
  EXPECT_EQ(S_OK, source->GetStream()->GetMediaType(0, &offered));
  EXPECT_TRUE(offered.Equals(type));
  EXPECT_EQ(VFW_S_NO_MORE_ITEMS, source->GetStream()->GetMediaType(1, &offered));
  EXPECT_EQ(E_INVALIDARG, source->GetStream()->GetMediaType(-1, &offered));

  const struct
  {
    const char* name;
    WORD bits;
    WORD tag;
    WORD channels;
    HRESULT result;
  } cases[] = {{"the pin's own", 16, 1, 2, S_OK},
               {"8 bits", 8, 1, 2, E_INVALIDARG},
               {"not PCM", 16, 3, 2, E_INVALIDARG},
               {"other channel count", 16, 1, 1, E_INVALIDARG}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A case changes only these three fields; the block size and byte rate stay those of 16-bit
    // stereo.
    WAVEFORMATEX other = format;
    other.wBitsPerSample = c.bits;
    other.wFormatTag = c.tag;
    other.nChannels = c.channels;
    CDsMediaType candidate;
    GetMediaType(&candidate, &other);
    EXPECT_EQ(c.result, source->GetStream()->CheckMediaType(&candidate));
  }
  EXPECT_EQ(0u, source->Release());
}

TEST_F(PlugInFilters, ARenderersTailGetsTheAudioThatFollowsTheRangeUpToTheSourcesEnd)
{
  // The source pushes [0, 1000) of a clip; the renderer was told the range
  // ended at 600 and its source (another clip) holds 800 samples: frames
  // 600..799 get that clip's samples 600..799 added, 800..999 stay.
  CPlugInDst* renderer = new CPlugInDst(nullptr, nullptr, 1, 0);
  Build(1, 0, renderer, renderer->GetInputPin());
  const std::vector<int16_t> pushed = ClipTestRamp(1000, 1000);
  const std::vector<int16_t> following = ClipTestRamp(-7000, 800);
  CAudioEventSource source(RampClip("tail-pushed.wav", 1000, 1000));
  CAudioEventSource rendered(RampClip("tail-source.wav", -7000, 800));
  ASSERT_EQ(S_OK, renderer->InitFileRefs()) << std::hex << theAudHR;
  ASSERT_EQ(1, renderer->GetNumChannels());
  ASSERT_TRUE(SUCCEEDED(m_control->Run()));
  m_source->GetStream()->SetSourceData(&source, 0, 1000);
  // The range ends at 600 but 1000 frames arrive, so the last 400 are the plug-in's tail. The
  // source holds 800, which leaves the last 200 frames with nothing to add.
  renderer->SetSourceData(&rendered, 0, 600);
  PushAll();
  // The graph stops first, so no sample is still on its way when the files are reopened for
  // reading.
  m_control->Stop();
  ASSERT_EQ(S_OK, renderer->ReopenFileRefs());
  EXPECT_EQ(1000, renderer->GetWriteCount());

  std::vector<int16_t> expected = pushed;
  // The sum is taken unsigned and cut to 16 bits, so it wraps instead of clipping. Frame 600 gives
  // 1600 + -6400 = -4800.
  for (size_t i = 600; i < 800; ++i)
    expected[i] = static_cast<int16_t>(static_cast<uint16_t>(pushed[i]) + static_cast<uint16_t>(following[i]));
  CFileRef* file = renderer->GetFileRef(0);
  std::vector<int16_t> written(1000);
  ASSERT_EQ(0, file->Seek(0, 0));
  // Read counts samples, not bytes: 1000 of them fill 2000 bytes.
  ASSERT_EQ(1000, file->Read(reinterpret_cast<char*>(written.data()), 1000));
  EXPECT_TRUE(expected == written);
}

// A plug-in may deliver samples far larger than the renderer's allocator
// buffers, whose size the mix buffer has: a stereo sample 64 times that
// size is split into left and right whole.
TEST_F(PlugInFilters, ARendererSplitsASampleLargerThanItsMixBuffer)
{
  CPlugInDst* renderer = new CPlugInDst(nullptr, nullptr, 2, 0);
  Build(2, 0, renderer, renderer->GetInputPin());
  ASSERT_EQ(S_OK, renderer->InitFileRefs()) << std::hex << theAudHR;
  ASSERT_EQ(2, renderer->GetNumChannels());
  ALLOCATOR_PROPERTIES properties = {};
  ASSERT_EQ(S_OK, renderer->GetInputPin()->GetAllocator()->GetProperties(&properties));
  ASSERT_GT(properties.cbBuffer, 0);
  // A stereo frame has 4 bytes: a cbBuffer of 32768 would give 8192 frames a buffer and 524288 in
  // all, far past 32767, so the ramp would wrap many times.
  const long frames = 64 * (properties.cbBuffer / 4);
  CStereoRamp ramp(frames);
  std::vector<int16_t> data(2 * static_cast<size_t>(frames));
  ASSERT_EQ(1, ramp.GetWaveData(0, frames, reinterpret_cast<char*>(data.data())));
  CBufMediaSample sample;
  sample.SetPointer(reinterpret_cast<BYTE*>(data.data()), 4 * frames);
  // The range ends exactly with the data, so there is no tail and no source is needed.
  renderer->SetSourceData(nullptr, 0, frames);
  ASSERT_EQ(S_OK, renderer->DoRenderSample(&sample)) << std::hex << theAudHR;
  ASSERT_EQ(S_OK, renderer->ReopenFileRefs());
  EXPECT_EQ(frames, renderer->GetWriteCount());
  for (int channel = 0; channel < 2; ++channel) {
    SCOPED_TRACE(channel);
    CFileRef* file = renderer->GetFileRef(channel);
    ASSERT_NE(nullptr, file);
    std::vector<int16_t> written(static_cast<size_t>(frames));
    ASSERT_EQ(0, file->Seek(0, 0));
    ASSERT_EQ(frames, file->Read(reinterpret_cast<char*>(written.data()), frames));
    // Mismatches are counted, so a failure prints one number and not one line for each frame.
    long wrong = 0;
    for (long i = 0; i < frames; ++i)
      wrong += written[i] != static_cast<int16_t>(channel ? -i : i);
    EXPECT_EQ(0, wrong);
  }
}

TEST_F(PlugInFilters, ARendererThatCannotWriteAbortsTheGraphWithItsError)
{
  CPlugInDst* renderer = new CPlugInDst(nullptr, nullptr, 1, 0);
  Build(1, 0, renderer, renderer->GetInputPin());
  CAudioEventSource source(RampClip("unwritable.wav", 1, 2000));
  ASSERT_EQ(S_OK, renderer->InitFileRefs()) << std::hex << theAudHR;
  // Open for reading only: every write falls short.
  ASSERT_EQ(S_OK, renderer->ReopenFileRefs());
  IMediaEvent* events = nullptr;
  ASSERT_EQ(S_OK, m_graph->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(&events)));
  ASSERT_TRUE(SUCCEEDED(m_control->Run()));
  m_source->GetStream()->SetSourceData(&source, 0, 2000);
  renderer->SetSourceData(&source, 0, 2000);
  AudClearHR();
  // The renderer's write happens inside this call, so its error comes back as the push's result,
  // besides going to theAudHR and to the graph as an event.
  EXPECT_EQ(AUD_E_WRITE, m_source->GetStream()->PushBuffer());
  EXPECT_EQ(AUD_E_WRITE, theAudHR);
  // The graph's own events (a clock change on running) come first.
  long code = 0;
  LONG_PTR param1 = 0;
  LONG_PTR param2 = 0;
  HRESULT error = S_OK;
  // The wait ends with EC_ERRORABORT or when no event comes for 5000 ms; error then keeps S_OK and
  // the checks below fail. param1 is read before FreeEventParams, which is due for each event
  // fetched.
  while (code != EC_ERRORABORT && events->GetEvent(&code, &param1, &param2, 5000) == S_OK) {
    if (code == EC_ERRORABORT)
      error = static_cast<HRESULT>(param1);
    events->FreeEventParams(code, param1, param2);
  }
  events->Release();
  EXPECT_EQ(EC_ERRORABORT, code);
  EXPECT_EQ(AUD_E_WRITE, error);
  EXPECT_EQ(0, renderer->GetWriteCount());
}

}  // namespace
