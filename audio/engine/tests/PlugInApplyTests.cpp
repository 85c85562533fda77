// A plug-in applied to clips through the engine's private filter graph
// (the system's graph manager, the tests' plug-ins from their module): the
// three modes, the channel conversions a plug-in's layout forces, several
// passes, and the runs that fail or are cancelled.
#include "audio/engine/tests/PlugInTestSupport.h"

#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/mixing/SampleRoutines.h"
#include "audio/engine/plugins/AudAMFilter.h"
#include "audio/engine/plugins/AudioStereoSource.h"
#include "audio/engine/settings/AudProgress.h"
#include "audio/engine/tests/AudTestSupport.h"
#include "tests/support/boxes/BoxAnswerer.h"

namespace {

// A progress sink that asks to stop at once.
class CCancelAtOnce : public CAudProgressAdvise
{
public:
  BOOL OnProgress(long, long, const char*, int) override { return FALSE; }
};

// Apply returns 1 for success and 0 for failure and leaves the error in theAudHR, so the tests
// look at both.
class PlugInApply : public PlugInTest
{
protected:
  // Applies a plug-in of kind, made through the mapper.
  int Apply(ETestPlugInKind kind, CDict<int, CAudTrack*>* src, CDict<int, CAudTrack*>* dst, long from, long to,
            EAMFilterMixMode mode)
  {
    IBaseFilter* plugIn = PlugIn(kind);
    // The filter is still in scope when the count is checked below, so the count can only reach 0
    // if Apply itself lets go of the plug-in, not the filter's destructor.
    CAudAMFilter filter(plugIn);
    // theAudHR outlives a run; without this, a test could take the error of an earlier run for
    // this one's.
    AudClearHR();
    const int result = filter.Apply(src, dst, from, to, mode);
    // The run gave back every reference it took on the plug-in.
    if (plugIn) {
      EXPECT_EQ(0u, plugIn->Release());
    }
    return result;
  }
};

// A time becomes a clip offset by subtracting the clip's start: 11000 - 1000 = 10000. The ramp
// rises by one from -20000, so the stretch runs from -10000 to 9999 and, doubled, from -20000 to
// 19998, which stays inside 16 bits.
TEST_F(PlugInApply, ReplacingDoublesExactlyTheProcessedStretch)
{
  // Clip A from 1000 overlaps the range [11000, 31000) at its offsets
  // [10000, 30000); clip B from 40000 lies past it.
  const std::vector<int16_t> a = ClipTestRamp(-20000, 50000);
  const std::vector<int16_t> b = ClipTestRamp(500, 3000);
  CAudEvent* clipA = RampClip("apply-a.wav", -20000, 50000);
  CAudEvent* clipB = RampClip("apply-b.wav", 500, 3000);
  CDict<int, CAudTrack*> src;
  CAudTrack* track = AddTrack(&src, 1, clipA, 1000);
  EXPECT_EQ(1, track->Add(40000, clipB));

  ASSERT_EQ(1, Apply(TestPlugInGain, &src, nullptr, 11000, 31000, AMFilterReplaceClips)) << std::hex << theAudHR;
  EXPECT_EQ(50000, clipA->GetDuration());
  const std::vector<int16_t> expected = PlugInTestSlice(a, 0, 10000) +
                                        PlugInTestScaled(PlugInTestSlice(a, 10000, 30000), 2) +
                                        PlugInTestSlice(a, 30000, 50000);
  EXPECT_TRUE(expected == Samples(clipA));
  EXPECT_TRUE(b == Samples(clipB));
}

// The range [5000, 12000) cuts each clip once. Clip A covers [0, 8000), so its offsets [5000,
// 8000) change; clip B starts at 10000, so its offsets [0, 2000) do. The gap between them holds no
// clip.
TEST_F(PlugInApply, ClipsPartlyInsideTheRangeChangeOnlyInTheOverlap)
{
  const std::vector<int16_t> a = ClipTestRamp(100, 8000);
  const std::vector<int16_t> b = ClipTestRamp(-3000, 8000);
  CAudEvent* clipA = RampClip("edge-a.wav", 100, 8000);
  CAudEvent* clipB = RampClip("edge-b.wav", -3000, 8000);
  CDict<int, CAudTrack*> src;
  AddTrack(&src, 1, clipA, 0);
  AddTrack(&src, 2, clipB, 10000);

  ASSERT_EQ(1, Apply(TestPlugInGain, &src, nullptr, 5000, 12000, AMFilterReplaceClips)) << std::hex << theAudHR;
  EXPECT_TRUE(PlugInTestSlice(a, 0, 5000) + PlugInTestScaled(PlugInTestSlice(a, 5000, 8000), 2) == Samples(clipA));
  EXPECT_TRUE(PlugInTestScaled(PlugInTestSlice(b, 0, 2000), 2) + PlugInTestSlice(b, 2000, 8000) == Samples(clipB));
}

// The source track at position k fills the destinations at 2k and 2k + 1, so the empty track at
// position 1 leaves 2 and 3 empty instead of letting the third track move up. A mono clip gives
// both sides the same samples.
TEST_F(PlugInApply, EachTrackGivesALeftAndARightClipAndAnEmptyTrackKeepsItsPlaces)
{
  const std::vector<int16_t> a = ClipTestRamp(7, 6000);
  const std::vector<int16_t> c = ClipTestRamp(-900, 4000);
  CDict<int, CAudTrack*> src;
  AddTrack(&src, 1, RampClip("pair-a.wav", 7, 6000), 2000);
  AddTrack(&src, 2);
  AddTrack(&src, 3, RampClip("pair-c.wav", -900, 4000), 0);
  CDict<int, CAudTrack*> dst;
  DestinationTracks(&dst, 6);

  // Clip A covers [2000, 8000), so the range takes its offsets [0, 5000) and the result lands at
  // 2000. Clip C covers [0, 4000) and loses its first 1000 samples, so its result lands at the
  // range's start, 1000.
  ASSERT_EQ(1, Apply(TestPlugInGain, &src, &dst, 1000, 7000, AMFilterTrackToStereo)) << std::hex << theAudHR;
  const std::vector<int16_t> fromA = PlugInTestScaled(PlugInTestSlice(a, 0, 5000), 2);
  const std::vector<int16_t> fromC = PlugInTestScaled(PlugInTestSlice(c, 1000, 4000), 2);
  const struct
  {
    int position;
    long time;
    const std::vector<int16_t>* samples;
  } expected[] = {{0, 2000, &fromA}, {1, 2000, &fromA}, {2, 0, nullptr},
                  {3, 0, nullptr},   {4, 1000, &fromC}, {5, 1000, &fromC}};
  for (const auto& e : expected) {
    SCOPED_TRACE(e.position);
    CAudTrack* track = dst.GetAt(e.position);
    ASSERT_EQ(e.samples ? 1 : 0, track->GetLength());
    if (!e.samples)
      continue;
    long time = -1;
    CAudEvent* clip = nullptr;
    ASSERT_EQ(1, track->GetAt(0, &time, &clip));
    EXPECT_EQ(e.time, time);
    EXPECT_TRUE(*e.samples == Samples(clip));
  }
  // The sources stay as they were.
  EXPECT_TRUE(a == Samples(src.GetAt(0)->GetAt(0)));
}

// The tracks of the mix tests: two clips on two tracks, the engine open on
// the tests' driver (the mixer's voices come from its track count).
class PlugInMix : public PlugInApply
{
protected:
  void SetUp() override
  {
    PlugInApply::SetUp();
    ASSERT_TRUE(m_driver.IsLoaded());
    CAudTrack* left = AddTrack(&m_src, 1, RampClip("mix-l.wav", 3, 9000), 0);
    CAudTrack* right = AddTrack(&m_src, 2, RampClip("mix-r.wav", -4000, 7000), 3000);
    // The renderer's output files are made through the driver's.
    TestDriverSetup setup = {};
    setup.diskFiles = 1;
    m_driver.Setup(setup);
    ASSERT_EQ(AudStatusOk, AudOpen(AudTestDriverPath().c_str(), 0, 16));
    EXPECT_EQ(1, left->SetOutputChannel(0));
    EXPECT_EQ(1, right->SetOutputChannel(0));
    left->SetPan(0);
    right->SetPan(127);
    DestinationTracks(&m_dst, 2);
  }
  // The tracks are deleted while the engine is still open. m_driver is a member and goes after
  // TearDown, so the library object still exists when AudClose runs.
  void TearDown() override
  {
    PlugInApply::TearDown();
    AudClose();
  }

  // The stereo mix of [from, to) as the run's source reads it.
  std::vector<int16_t> Mix(long from, long to)
  {
    std::vector<int16_t> frames(static_cast<size_t>(2 * (to - from)));
    for (int k = 0; k < m_src.GetCount(); ++k)
      m_src.GetAt(k)->GetImp()->SetPlayPosition(from);
    CAudioStereoSource source(&m_src, from, to, 32768);
    EXPECT_EQ(1, source.GetWaveData(from, to, reinterpret_cast<char*>(frames.data())));
    // A silent mix would equal its own double, and the tests built on it would prove nothing.
    EXPECT_NE(std::vector<int16_t>(frames.size(), 0), frames);
    return frames;
  }

  // An absent clip gives an empty vector, so the caller's comparison fails instead of reading
  // through a missing clip.
  std::vector<int16_t> Channel(int channel)
  {
    CAudTrack* track = m_dst.GetAt(channel);
    EXPECT_EQ(1, track->GetLength());
    return track->GetLength() ? Samples(track->GetAt(0)) : std::vector<int16_t>();
  }

  CTestDriverLibrary m_driver;
  // The dictionaries only point at the tracks; AddTrack also puts each one in m_tracks, from where
  // the base TearDown deletes it.
  CDict<int, CAudTrack*> m_src;
  CDict<int, CAudTrack*> m_dst;
};

TEST_F(PlugInMix, TheMixOfTheTracksIsProcessedOnceIntoTwoClips)
{
  // The range meets every combination of the clips, which lie at [0, 9000) and [3000, 10000): the
  // first alone up to 3000, both up to 9000, the second alone up to 10000, then silence up to
  // 11000.
  const std::vector<int16_t> mix = Mix(1000, 11000);
  ASSERT_EQ(1, Apply(TestPlugInGain, &m_src, &m_dst, 1000, 11000, AMFilterMixToStereo)) << std::hex << theAudHR;
  std::vector<int16_t> left;
  std::vector<int16_t> right;
  for (size_t i = 0; i < mix.size(); i += 2) {
    left.push_back(mix[i]);
    right.push_back(mix[i + 1]);
  }
  EXPECT_TRUE(PlugInTestScaled(left, 2) == Channel(0));
  EXPECT_TRUE(PlugInTestScaled(right, 2) == Channel(1));
}

TEST_F(PlugInMix, AMonoOnlyPlugInGetsTheMixNarrowedToMono)
{
  std::vector<int16_t> mix = Mix(0, 10000);
  std::vector<int16_t> mono(mix.size() / 2);
  // Each uint32_t is one stereo frame, so the count is in frames. Narrowing rounds down and comes
  // before the gain, and the order shows: a frame of 3 and 4 gives 3, doubled 6, while doubling
  // first would give 6 and 8, narrowed to 7.
  WaveMix_Stereo2Mono(reinterpret_cast<const uint32_t*>(mix.data()), mono.data(), static_cast<int>(mono.size()));
  ASSERT_EQ(1, Apply(TestPlugInMonoOnly, &m_src, &m_dst, 0, 10000, AMFilterMixToStereo)) << std::hex << theAudHR;
  EXPECT_TRUE(PlugInTestScaled(mono, 2) == Channel(0));
  EXPECT_TRUE(PlugInTestScaled(mono, 2) == Channel(1));
}

TEST_F(PlugInApply, AStereoOnlyPlugInGetsTheClipWidenedAndItsOutputNarrowed)
{
  const std::vector<int16_t> a = ClipTestRamp(-5000, 12000);
  CAudEvent* clip = RampClip("stereo-only.wav", -5000, 12000);
  CDict<int, CAudTrack*> src;
  AddTrack(&src, 1, clip, 0);
  // Widening gives both sides the clip's sample s, the plug-in makes each 2s, and narrowing takes
  // (2s + 2s) / 2 = 2s, so the detour through stereo loses nothing to rounding.
  ASSERT_EQ(1, Apply(TestPlugInStereoOnly, &src, nullptr, 2000, 9000, AMFilterReplaceClips)) << std::hex << theAudHR;
  EXPECT_TRUE(PlugInTestSlice(a, 0, 2000) + PlugInTestScaled(PlugInTestSlice(a, 2000, 9000), 2) +
                PlugInTestSlice(a, 9000, 12000) ==
              Samples(clip));
}

TEST_F(PlugInApply, TwoPassesWriteBothOutputsAndTheRegionCoversThem)
{
  // The two-pass plug-in scales by 2 in its first pass and by 3 in its
  // second: the stretch [5000, 10000) becomes both outputs, 10000 samples.
  const std::vector<int16_t> a = ClipTestRamp(11, 30000);
  CAudEvent* clip = RampClip("two-pass.wav", 11, 30000);
  CDict<int, CAudTrack*> src;
  AddTrack(&src, 1, clip, 0);
  // The second output overwrites what followed the range: the clip's samples [10000, 15000) are
  // gone and its length stays 30000. The largest value is 3 x 10010 = 30030, still inside 16 bits.
  ASSERT_EQ(1, Apply(TestPlugInTwoPass, &src, nullptr, 5000, 10000, AMFilterReplaceClips)) << std::hex << theAudHR;
  const std::vector<int16_t> stretch = PlugInTestSlice(a, 5000, 10000);
  EXPECT_TRUE(PlugInTestSlice(a, 0, 5000) + PlugInTestScaled(stretch, 2) + PlugInTestScaled(stretch, 3) +
                PlugInTestSlice(a, 15000, 30000) ==
              Samples(clip));
}

TEST_F(PlugInApply, FailingMissingOrCancelledRunsLeaveTheClipsUnchanged)
{
  const std::vector<int16_t> a = ClipTestRamp(1, 5000);
  CAudEvent* clip = RampClip("unchanged.wav", 1, 5000);
  CDict<int, CAudTrack*> src;
  AddTrack(&src, 1, clip, 0);

  // A plug-in that refuses every sample: its error is the run's.
  EXPECT_EQ(0, Apply(TestPlugInFailing, &src, nullptr, 0, 5000, AMFilterReplaceClips));
  EXPECT_EQ(E_FAIL, theAudHR);
  EXPECT_TRUE(a == Samples(clip));

  // No plug-in at all.
  {
    // The helper makes a plug-in for every run, so this filter is built by hand and the error
    // cleared by hand; the E_FAIL of the run before would otherwise still be there.
    CAudAMFilter none(nullptr);
    AudClearHR();
    EXPECT_EQ(0, none.Apply(&src, nullptr, 0, 5000, AMFilterReplaceClips));
    EXPECT_EQ(E_POINTER, theAudHR);
  }
  EXPECT_TRUE(a == Samples(clip));

  // Cancelled through the progress report.
  CCancelAtOnce cancel;
  AudSetProgressAdvise(&cancel);
  EXPECT_EQ(0, Apply(TestPlugInGain, &src, nullptr, 0, 5000, AMFilterReplaceClips));
  // The sink is a local, so it has to be taken out of the engine before the test returns. A
  // failing EXPECT doesn't end the test, so this line is still reached.
  AudSetProgressAdvise(nullptr);
  EXPECT_EQ(E_ABORT, theAudHR);
  EXPECT_TRUE(a == Samples(clip));
}

TEST_F(PlugInApply, APlugInThatFaultsIsReportedAndEndsTheRunWithTheClipsUnchanged)
{
  const std::vector<int16_t> a = ClipTestRamp(1, 5000);
  CAudEvent* clip = RampClip("faulting.wav", 1, 5000);
  CDict<int, CAudTrack*> src;
  AddTrack(&src, 1, clip, 0);

  // The fault report asks the user; OK stops the run.
  vlwtest::BoxAnswerer answerer({IDOK});
  IBaseFilter* plugIn = PlugIn(TestPlugInCrashing);
  ASSERT_NE(nullptr, plugIn);
  {
    CAudAMFilter filter(plugIn);
    AudClearHR();
    EXPECT_EQ(0, filter.Apply(&src, nullptr, 0, 5000, AMFilterReplaceClips));
    EXPECT_EQ(E_ABORT, theAudHR);
  }
  // The count is not checked here as it is in the Apply helper: a call cut short by a fault can
  // skip its own Release calls.
  plugIn->Release();

  ASSERT_EQ(1u, answerer.Seen().size());
  EXPECT_EQ("Fatal Exception", answerer.Seen()[0].caption);
  EXPECT_NE(std::string::npos, answerer.Seen()[0].text.find("(Access Violation)")) << answerer.Seen()[0].text;
  EXPECT_NE(std::string::npos, answerer.Seen()[0].text.find("VLWTFX.DLL")) << answerer.Seen()[0].text;
  EXPECT_TRUE(a == Samples(clip));
}

TEST_F(PlugInApply, AFilterServesOneRun)
{
  CAudEvent* clip = RampClip("once.wav", 1, 3000);
  CDict<int, CAudTrack*> src;
  AddTrack(&src, 1, clip, 0);
  IBaseFilter* plugIn = PlugIn(TestPlugInGain);
  CAudAMFilter filter(plugIn);
  // The test lets go before the run, so the filter has to hold a reference of its own from its
  // constructor on.
  plugIn->Release();
  ASSERT_EQ(1, filter.Apply(&src, nullptr, 0, 1000, AMFilterReplaceClips)) << std::hex << theAudHR;
  EXPECT_EQ(0, filter.Apply(&src, nullptr, 0, 1000, AMFilterReplaceClips));
  // Had the second run touched the clip, the first 1000 samples would be four times the ramp.
  EXPECT_TRUE(PlugInTestScaled(ClipTestRamp(1, 1000), 2) + ClipTestRamp(1001, 2000) == Samples(clip));
}

TEST_F(PlugInApply, AMissingDestinationTrackFailsTheRun)
{
  CDict<int, CAudTrack*> src;
  AddTrack(&src, 1, RampClip("nowhere.wav", 1, 3000), 0);
  CDict<int, CAudTrack*> dst;
  DestinationTracks(&dst, 1);
  // One source track needs the destinations at positions 0 and 1, and only position 0 exists.
  EXPECT_EQ(0, Apply(TestPlugInGain, &src, &dst, 0, 3000, AMFilterTrackToStereo));
  EXPECT_NE(0, theAudHR);
}

}  // namespace
