// Stretching and pitch detection through a stand-in for the outside
// time-stretch server: what the clip passes to it, how the results become
// regions of one batch file, and the material types of special meaning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/cliport/ClipStretch.h"
#include "audio/engine/cliport/TimeStretchServer.h"
#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/pictures/FileRef.h"
#include "audio/engine/tests/ImportTestSupport.h"
#include "audio/engine/transport/AudTransport.h"
#include "util/memory/UtilHeap.h"

namespace {

// The tests install a fake time-stretch server, stretch clips imported from a computed ramp and
// compare the result with a prediction. CFakeStretchServer repeats samples and adds a marked tail,
// so Doubled can work out the exact audio that must come back. It also records the settings,
// ranges and run counts the clip hands it, which the tests read after each call. ImportStretch
// puts the server in place in SetUp and takes it away in TearDown, where its reference count must
// be back at 0, so the failure tests also check for leaked references.
const long kStretchFrames = 40000; // more than one block of the stretch loop
const long TailSamples = 10;
const int16_t TailValue = 7;

// The value climbs by 3 and wraps in 16 bits: sample 0 is -30000, sample 20922 is 32766 and sample
// 20923 is -32767. As 3 is odd, values repeat only after 65536 samples, so the 40000 of the source
// all differ and a shifted or lost one shows.
int16_t Sample(long i) { return static_cast<int16_t>(i * 3 - 30000); }

// Repeats every input sample timeRatio times (whole ratios only) and holds
// back a short tail that Drain gives after the last input.
class CFakeStretchServer : public IVariTimeStretch, public IVariTimeStretchProcess
{
public:
  // IUnknown of both interfaces (the object lives on the test's stack).
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
  {
    // IUnknown and the main interface give the same pointer, as COM identity asks. The process
    // interface needs its own cast because it is a separate base of the object.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IVariTimeStretch)) {
      *out = static_cast<IVariTimeStretch*>(this);
    } else if (IsEqualIID(iid, IID_IVariTimeStretchProcess) && offersProcess) {
      *out = static_cast<IVariTimeStretchProcess*>(this);
    } else {
      *out = nullptr;
      // The refusal returns before the count goes up, so only a pointer really handed out counts
      // as a reference.
      return E_NOINTERFACE;
    }
    ++refs;
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++refs); }
  // Reaching zero deletes nothing: the fixture owns the object, and the count serves only the
  // check in TearDown.
  ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--refs); }

  HRESULT STDMETHODCALLTYPE SetMaterial(int m) override { material = m; return S_OK; }
  HRESULT STDMETHODCALLTYPE SetTimeRatio(double r) override { timeRatio = r; return S_OK; }
  HRESULT STDMETHODCALLTYPE SetPitchRatio(double r) override { pitchRatio = r; return S_OK; }
  HRESULT STDMETHODCALLTYPE SetLink(IVariTimeStretch* l) override { link = l; return S_OK; }
  HRESULT STDMETHODCALLTYPE SetMode(BOOL on) override { mode = on; return S_OK; }
  HRESULT STDMETHODCALLTYPE SetDetectParams(double x, double y) override { a = x; b = y; return S_OK; }
  HRESULT STDMETHODCALLTYPE SetPitchAdviseSink(IPitchAdviseSink* s) override { sink = s; return S_OK; }

  // Only 16-bit mono PCM is accepted by the format setters; the rate is just recorded for the test
  // to compare.
  HRESULT STDMETHODCALLTYPE SetFormatTag(int tag) override { return tag == WAVE_FORMAT_PCM ? S_OK : E_FAIL; }
  HRESULT STDMETHODCALLTYPE SetChannels(int channels) override { return channels == 1 ? S_OK : E_FAIL; }
  HRESULT STDMETHODCALLTYPE SetSampleRate(long r) override { rate = r; return S_OK; }
  HRESULT STDMETHODCALLTYPE SetBitsPerSample(int bits) override { return bits == 16 ? S_OK : E_FAIL; }
  HRESULT STDMETHODCALLTYPE SetBlockAlign(int align) override { return align == 2 ? S_OK : E_FAIL; }
  // The size covers all output of Process plus the tail from Drain: 34000 samples at ratio 2.0
  // give 68010.
  HRESULT STDMETHODCALLTYPE GetOutputSize(long input, long* output) override
  {
    *output = input * Repeat() + TailSamples;
    return S_OK;
  }
  // Each run makes the tail available again, but fed keeps adding up over runs, so the tests that
  // compare it make a single run.
  HRESULT STDMETHODCALLTYPE Start(long, long from, long length) override
  {
    ++starts;
    startFrom = from;
    startLength = length;
    tailLeft = true;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Process(const void* input, long count, void* output, long capacity,
                                    long* produced) override
  {
    // The block is counted before the limit is tested: with refuseAfter at 100, a first block of
    // more than 100 samples is refused whole and writes nothing.
    fed += count;
    if (refuseAfter >= 0 && fed > refuseAfter)
      return E_FAIL;
    const int repeat = Repeat();
    // Capacity is in samples, not bytes, and is checked before anything reaches the caller's
    // buffer.
    if (count * repeat > capacity)
      return E_FAIL;
    const int16_t* in = static_cast<const int16_t*>(input);
    std::vector<int16_t> out;
    for (long i = 0; i < count; ++i)
      out.insert(out.end(), static_cast<size_t>(repeat), in[i]);
    std::copy(out.begin(), out.end(), static_cast<int16_t*>(output));
    *produced = static_cast<long>(out.size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Drain(void* output, long capacity, long* produced) override
  {
    // The tail comes out once per Start. With too little room it is held back, and a later call
    // with enough room still gets it.
    if (!tailLeft || capacity < TailSamples) {
      *produced = 0;
      return S_FALSE;
    }
    tailLeft = false;
    std::fill_n(static_cast<int16_t*>(output), TailSamples, TailValue);
    *produced = TailSamples;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Finish() override
  {
    ++finishes;
    return S_OK;
  }

  // The ratio is cut to a whole number and never goes below 1: 2.0 gives 2, 0.5 gives 1.
  int Repeat() const { return timeRatio >= 1.0 ? static_cast<int>(timeRatio) : 1; }

  long refs = 0;
  bool offersProcess = true;
  long refuseAfter = -1; // refuse input once more than this was fed
  // The recorded settings start at values no test expects, such as -1 for a mode that must be TRUE
  // or FALSE, so a setter that was never called shows up.
  int material = -1;
  double timeRatio = 0, pitchRatio = -1, a = 0, b = 0;
  IVariTimeStretch* link = nullptr;
  BOOL mode = -1;
  IPitchAdviseSink* sink = nullptr;
  long rate = 0;
  int starts = 0, finishes = 0;
  long startFrom = -1, startLength = -1, fed = 0;
  bool tailLeft = false;
};

class ImportStretch : public testing::Test
{
protected:
  void SetUp() override
  {
    CAudTransport::SetSampleRate(44100);
    std::string audio;
    for (long i = 0; i < kStretchFrames; ++i)
      audio += LE16(static_cast<uint16_t>(Sample(i)));
    m_source = m_data.Path("source.wav");
    ASSERT_TRUE(CTestFolder::WriteBytes(m_source, ImportWaveBytes(WAVE_FORMAT_PCM, 1, 44100, 16, audio)));
    // Both clips import the same file, so m_other can show whether a stretch of m_clip changed the
    // shared source.
    for (ClipHolder* c : {&m_clip, &m_other})
      ASSERT_EQ(1, c->clip->ImportRiffWave(m_source.c_str(), nullptr, 0, 0));
    CClipStretch::SetServer(static_cast<IVariTimeStretch*>(&m_server));
  }
  void TearDown() override
  {
    // The server lives in the fixture and must not stay installed after the test. Only once it is
    // taken away does the count have to be 0.
    CClipStretch::SetServer(nullptr);
    EXPECT_EQ(0, m_server.refs) << "every reference the clip took is released";
    EXPECT_EQ(0, CClipStretch::GetBatchDepth());
  }

  // The source with [from, to) repeated twice and followed by the tail.
  static std::vector<int16_t> Doubled(long from, long to)
  {
    // For 1000 to 35000 this makes 1000 + 68000 + 10 + 5000 = 74010 samples. The tail sits between
    // the doubled range and the rest of the source.
    std::vector<int16_t> expected;
    for (long i = 0; i < from; ++i)
      expected.push_back(Sample(i));
    for (long i = from; i < to; ++i)
      expected.insert(expected.end(), 2, Sample(i));
    expected.insert(expected.end(), TailSamples, TailValue);
    for (long i = to; i < kStretchFrames; ++i)
      expected.push_back(Sample(i));
    return expected;
  }

  // Members are destroyed in reverse order, so the clips go first, while the server and the folder
  // with their source file still exist.
  CImportDataFolder m_data;
  CFakeStretchServer m_server;
  std::string m_source;
  ClipHolder m_clip, m_other;
};

TEST_F(ImportStretch, ReplacesTheRangeWithTheStretchedAudio)
{
  const long from = 1000, to = 35000; // two blocks of input
  ASSERT_EQ(1, m_clip.clip->Stretch(from, to, 2.0, 0.5, 3, nullptr));
  EXPECT_EQ(3, m_server.material);
  EXPECT_EQ(2.0, m_server.timeRatio);
  EXPECT_EQ(0.5, m_server.pitchRatio);
  EXPECT_FALSE(m_server.mode);
  EXPECT_EQ(44100, m_server.rate);
  EXPECT_EQ(from, m_server.startFrom);
  EXPECT_EQ(to - from, m_server.startLength);
  // The blocks must add up to exactly the range, so none may be fed twice or left out.
  EXPECT_EQ(to - from, m_server.fed);
  EXPECT_EQ(1, m_server.finishes);
  EXPECT_EQ(Doubled(from, to), ClipSamples(m_clip.clip));
  // The stretched audio lives in one new "FX" file; the source is untouched.
  EXPECT_EQ(1u, m_data.Files("FX").size());
  EXPECT_EQ(static_cast<size_t>(kStretchFrames), ClipSamples(m_other.clip).size());
}

TEST_F(ImportStretch, StretchesOfOneBatchShareItsFile)
{
  ASSERT_EQ(1, CAudEvent::BeginPolyStretch());
  ASSERT_EQ(1, m_clip.clip->Stretch(0, 100, 2.0, 1.0, 0, nullptr));
  ASSERT_EQ(1, m_other.clip->Stretch(500, 700, 2.0, 1.0, 0, nullptr));
  ASSERT_EQ(1, CAudEvent::EndPolyStretch());

  // The first stretch writes 2 * 100 + 10 = 210 samples at the start of the file. The second must
  // therefore begin at 210 and hold 2 * 200 + 10 = 410.
  const CRegion& first = m_clip.clip->GetImp()->GetRegion(0);
  // Source audio stays in front of sample 500 in this clip, so its stretched region is found by
  // position and not taken as region 0.
  const int otherIndex = m_other.clip->GetImp()->IndexForSampleGE(500);
  const CRegion& second = m_other.clip->GetImp()->GetRegion(otherIndex);
  ASSERT_NE(nullptr, first.GetFileRef());
  EXPECT_EQ(first.GetFileRef(), second.GetFileRef());
  EXPECT_EQ(0, first.GetOffset());
  EXPECT_EQ(200 + TailSamples, first.GetLength());
  EXPECT_EQ(200 + TailSamples, second.GetOffset());
  EXPECT_EQ(400 + TailSamples, second.GetLength());
  EXPECT_EQ(1u, m_data.Files("FX").size());
  EXPECT_EQ(Doubled(0, 100), ClipSamples(m_clip.clip));
  EXPECT_EQ(Doubled(500, 700), ClipSamples(m_other.clip));
}

struct MaterialCase
{
  int requested;
  int clipType;
  double timeRatio;
  int expectedMaterial;
  BOOL expectedMode;
};

// Material modulo 14, 0 standing for the clip's own type; the mode flag
// only for vocal material at an unchanged speed.
TEST_F(ImportStretch, PassesMaterialAndMode)
{
  // The request 14 + 5 comes out as 5. Request 0 on a clip of type 12 acts like a request for 12,
  // mode included, while a clip of type 0 stays at 0.
  const MaterialCase cases[] = {
      {12, 1, 1.0, 12, TRUE},
      {12, 1, 2.0, 12, FALSE},
      {0, 12, 1.0, 12, TRUE},
      {14 + 5, 1, 1.0, 5, FALSE},
      {0, 0, 1.0, 0, FALSE},
  };
  for (const MaterialCase& c : cases) {
    // A fresh clip for each case keeps the type and the stretched audio of one case out of the
    // next.
    ClipHolder clip;
    ASSERT_EQ(1, clip.clip->ImportRiffWave(m_source.c_str(), nullptr, 0, 0));
    clip.clip->SetMaterialType(c.clipType);
    ASSERT_EQ(1, clip.clip->Stretch(0, 50, c.timeRatio, 1.0, c.requested, nullptr));
    EXPECT_EQ(c.expectedMaterial, m_server.material) << c.requested << "/" << c.clipType;
    EXPECT_EQ(c.expectedMode, m_server.mode) << c.requested << "/" << c.clipType;
  }
  // A link always clears the mode.
  ASSERT_EQ(1, m_clip.clip->Stretch(0, 50, 1.0, 1.0, 12, &m_server));
  EXPECT_EQ(static_cast<IVariTimeStretch*>(&m_server), m_server.link);
  EXPECT_FALSE(m_server.mode);
}

TEST_F(ImportStretch, UnstretchableMaterialLeavesTheClip)
{
  // Material 13 counts as success without a server run. The sink must still see two reports, not
  // counting a closing one of 0 of 0.
  CImportProgressSink progress;
  ASSERT_EQ(1, m_clip.clip->Stretch(0, 1000, 2.0, 1.0, 13, nullptr));
  EXPECT_EQ(0, m_server.starts);
  EXPECT_EQ(2, progress.Calls());
  EXPECT_EQ(static_cast<size_t>(kStretchFrames), ClipSamples(m_clip.clip).size());
  EXPECT_TRUE(m_data.Files("FX").empty());
}

TEST_F(ImportStretch, FailuresLeaveTheClip)
{
  const std::vector<int16_t> before = ClipSamples(m_clip.clip);
  m_server.refuseAfter = 100;
  EXPECT_EQ(0, m_clip.clip->Stretch(0, 35000, 2.0, 1.0, 0, nullptr));
  // A run that was started must be finished even when Process fails in the middle of it.
  EXPECT_EQ(1, m_server.finishes);
  m_server.refuseAfter = -1;
  {
    // This sink refuses the first report. Its destructor unregisters it at the end of the block,
    // so the next stretch runs without it.
    CImportProgressSink cancel(1);
    EXPECT_EQ(0, m_clip.clip->Stretch(0, 35000, 2.0, 1.0, 0, nullptr));
    EXPECT_EQ(E_ABORT, theAudHR);
  }
  // QueryInterface now refuses the process interface, so the stretch has nothing to feed its
  // samples to.
  m_server.offersProcess = false;
  EXPECT_EQ(0, m_clip.clip->Stretch(0, 100, 2.0, 1.0, 0, nullptr));
  // One comparison at the end covers all three failures, since each of them had to leave the clip
  // unchanged.
  EXPECT_EQ(before, ClipSamples(m_clip.clip));
}

// Memory that runs out at any allocation of a stretch leaves the clip as it
// was or stretched, never without the range the stretch took out: each
// allocation fails in turn, up to the first stretch that needed no more.
TEST_F(ImportStretch, MemoryRunningOutAnywhereLeavesTheClipAsItWasOrStretched)
{
  const long from = 1000, to = 35000;
  const std::vector<int16_t> before = ClipSamples(m_clip.clip);
  const std::vector<int16_t> stretched = Doubled(from, to);
  int refused = 0;
  for (long successes = 0; successes < 10000; ++successes) {
    SCOPED_TRACE("allocation " + std::to_string(successes) + " failed");
    ClipHolder clip;
    ASSERT_EQ(1, clip.clip->ImportRiffWave(m_source.c_str(), nullptr, 0, 0));
    // The clip is imported before the failure is armed, so the allowed allocations are spent
    // inside Stretch alone.
    UtilFailAllocationAfter(successes);
    const int result = clip.clip->Stretch(from, to, 2.0, 1.0, 0, nullptr);
    // No longer pending means the refused allocation was really asked for. Stretch may still
    // succeed if it can do without that memory.
    const bool reached = !UtilAllocationFailurePending();
    // Disarming at once keeps a failure that is still pending from hitting the code that reads the
    // clip back.
    UtilFailAllocationAfter(-1);
    if (result) {
      ASSERT_EQ(stretched, ClipSamples(clip.clip));
    } else {
      ++refused;
      ASSERT_EQ(before, ClipSamples(clip.clip));
    }
    // Stretch got by with the allocations it was allowed, so each one has had its turn at failing
    // and this undisturbed run must succeed.
    if (!reached) {
      EXPECT_EQ(1, result);
      break;
    }
  }
  // At least one refused allocation must have made Stretch fail, or the loop would have proved
  // nothing about recovery.
  EXPECT_GT(refused, 0);
}

TEST_F(ImportStretch, PitchDetectFeedsTheRangeAndKeepsTheClip)
{
  const std::vector<int16_t> before = ClipSamples(m_clip.clip);
  IPitchAdviseSink* sink = reinterpret_cast<IPitchAdviseSink*>(&m_server); // only passed along
  // Detection sends the range through Process as a stretch does, 34100 - 100 = 34000 samples, but
  // it must drop the output: the clip stays as it was and no FX file appears.
  ASSERT_EQ(1, m_clip.clip->PitchDetect(100, 34100, 0.25, 0.75, sink, 4));
  EXPECT_EQ(4, m_server.material);
  EXPECT_EQ(1.0, m_server.timeRatio);
  EXPECT_EQ(0.0, m_server.pitchRatio);
  EXPECT_TRUE(m_server.mode);
  EXPECT_EQ(0.25, m_server.a);
  EXPECT_EQ(0.75, m_server.b);
  EXPECT_EQ(sink, m_server.sink);
  EXPECT_EQ(34000, m_server.fed);
  EXPECT_EQ(1, m_server.finishes);
  EXPECT_EQ(before, ClipSamples(m_clip.clip));
  EXPECT_TRUE(m_data.Files("FX").empty());
}

} // namespace
