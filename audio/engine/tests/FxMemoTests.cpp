// Re-use of earlier effect results kept per source file: a stretch inside a
// remembered one (read backward too), a remembered stretch starting inside
// a region, the size below which nothing is remembered, and what a
// cancelled run leaves to be re-used.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "audio/engine/effects/stock/AudFxStock.h"
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/settings/AudConfig.h"
#include "audio/engine/settings/AudProgress.h"
#include "audio/engine/tracks/AudTrack.h"
#include "audio/engine/tests/FxClipSupport.h"

namespace {

const long kSecondStart = kFxFirst + kFxSilence;  // where the second file's region starts

class FxMemo : public FxClipTest
{
protected:
  // A clip made by MakeClip, a copy of it as it was (the undo step) and a
  // copy made after the effect (the redo step, which keeps the result's
  // file alive). Returns the clip after the effect ran over [from, to).
  template <typename Effect>
  CAudEvent* ApplyAndUndo(const std::string& tag, Effect& effect, long from, long to, std::vector<int16_t>* in)
  {
    CAudEvent* clip = MakeClip(tag, in);
    CAudEvent* undo = clip->CreateClone();
    EXPECT_NE(nullptr, undo);
    m_clips.push_back(undo);
    EXPECT_EQ(1, effect.Apply(0, clip, from, to)) << std::hex << theAudHR;
    CAudEvent* redo = clip->CreateClone();
    EXPECT_NE(nullptr, redo);
    m_clips.push_back(redo);
    *clip = *undo;
    EXPECT_EQ(*in, Samples(clip));
    return clip;
  }

  // The region of the clip's body that holds clip sample t.
  static const CRegion* RegionAt(const CAudEvent* clip, long t)
  {
    long start = 0;
    for (int i = 0; i < clip->GetImp()->GetRegionCount(); ++i) {
      const CRegion& region = clip->GetImp()->GetRegion(i);
      if (t < start + region.GetLength())
        return &region;
      start += region.GetLength();
    }
    return nullptr;
  }

  static std::vector<int16_t> Scaled(std::vector<int16_t> samples, long from, long to, long times, long per)
  {
    for (long t = from; t < to; ++t)
      samples[t] = static_cast<int16_t>(static_cast<long long>(samples[t]) * times / per);
    return samples;
  }
};

// Reversing a stretch inside one that was reversed before takes the
// matching part of the earlier result, counted from its end: the samples
// are the stretch reversed and no output file is written.
TEST_F(FxMemo, AReverseInsideAnEarlierReverseTakesItsMirroredPart)
{
  std::vector<int16_t> in;
  CAudFxReverse whole;
  CAudEvent* clip = ApplyAndUndo("revpart", whole, 0, -1, &in);
  const std::set<std::string> first = FxFiles();
  ASSERT_EQ(1u, first.size());

  const long from = kSecondStart + 5000, to = kSecondStart + 35000;
  CAudFxReverse part;
  ASSERT_EQ(1, part.Apply(0, clip, from, to)) << std::hex << theAudHR;
  std::vector<int16_t> want = in;
  std::reverse(want.begin() + from, want.begin() + to);
  EXPECT_EQ(want, Samples(clip));
  EXPECT_EQ(first, FxFiles());
  // The redo step holds the whole reversal, the second file's part first.
  const CFileRef* firstOutput = RegionAt(m_clips.back(), 0)->GetFileRef();
  const CRegion* reversed = RegionAt(clip, from);
  ASSERT_NE(nullptr, reversed);
  EXPECT_EQ(to - from, reversed->GetLength());
  EXPECT_EQ(firstOutput, reversed->GetFileRef());
}

// A remembered stretch that starts inside a region splits the region: the
// part before it and the part after it are computed into the new output,
// the remembered part refers to the earlier output.
TEST_F(FxMemo, ARememberedStretchInsideARegionSplitsItsProcessing)
{
  std::vector<int16_t> in;
  const long from = kSecondStart + 5000, to = kSecondStart + 35000;
  CAudFxFade first(AudGetStockFade(AudFadeSofter));
  CAudEvent* clip = ApplyAndUndo("split", first, from, to, &in);
  ASSERT_EQ(1u, FxFiles().size());
  const CRegion* remembered = nullptr;
  {
    CAudEvent* done = m_clips.back();  // the redo step
    remembered = RegionAt(done, from);
    ASSERT_NE(nullptr, remembered);
  }
  const CFileRef* firstOutput = remembered->GetFileRef();

  CAudFxFade whole(AudGetStockFade(AudFadeSofter));
  ASSERT_EQ(1, whole.Apply(0, clip, 0, -1)) << std::hex << theAudHR;
  EXPECT_EQ(Scaled(in, 0, kFxLength, 7071, 10000), Samples(clip));
  EXPECT_EQ(2u, FxFiles().size());
  const CRegion* middle = RegionAt(clip, from);
  ASSERT_NE(nullptr, middle);
  EXPECT_EQ(firstOutput, middle->GetFileRef());
  EXPECT_EQ(to - from, middle->GetLength());
  const CRegion* before = RegionAt(clip, from - 1);
  const CRegion* after = RegionAt(clip, to);
  ASSERT_NE(nullptr, before);
  ASSERT_NE(nullptr, after);
  EXPECT_NE(firstOutput, before->GetFileRef());
  EXPECT_EQ(before->GetFileRef(), after->GetFileRef());
}

// Stretches shorter than the threshold are not remembered: applied again
// after an undo they are computed into a new file; a stretch of the
// threshold's length is re-used.
TEST_F(FxMemo, OnlyStretchesOfTheThresholdOrLongerAreReused)
{
  const long threshold = theAudCfg.m_lFxMemoThreshold;
  ASSERT_LT(threshold, kFxFirst);
  const struct
  {
    long length;
    size_t files;  // output files after the second run
  } cases[] = {{threshold - 1, 2}, {threshold, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    std::vector<int16_t> in;
    CAudFxFade first(AudGetStockFade(AudFadeLouder));
    const std::string tag = "threshold" + std::to_string(c.length);
    CAudEvent* clip = ApplyAndUndo(tag, first, 100, 100 + c.length, &in);
    ASSERT_FALSE(HasFailure());
    const std::vector<int16_t> once = Samples(m_clips.back());
    const std::set<std::string> before = FxFiles();
    CAudFxFade again(AudGetStockFade(AudFadeLouder));
    ASSERT_EQ(1, again.Apply(0, clip, 100, 100 + c.length)) << std::hex << theAudHR;
    EXPECT_EQ(once, Samples(clip));
    EXPECT_EQ(c.files - 1, FxFiles().size() - before.size());
    // The clips go with this case, and with them its output files.
    for (CAudEvent* made : m_clips)
      CAudEvent::Destroy(made);
    m_clips.clear();
  }
}

// Asks to stop once the whole count has been reported done.
class CCancelWhenDone : public CAudProgressAdvise
{
public:
  BOOL OnProgress(long done, long total, const char*, int) override { return total <= 0 || done < total; }
};

// A run over two clips sharing one body, cancelled once the first clip is
// done: the first keeps its result, the second keeps its old body. The
// effect applied to the second clip afterwards re-uses what the cancelled
// run computed and writes no new file.
TEST_F(FxMemo, ACancelledRunLeavesItsFinishedStretchesForReuse)
{
  std::vector<int16_t> in;
  CAudEvent* clip = MakeClip("cancel", &in);
  CAudEvent* twin = clip->CreateClone();
  ASSERT_NE(nullptr, twin);
  m_clips.push_back(twin);
  CAudEventImp* oldBody = twin->GetImp();
  CAudTrack track;
  ASSERT_EQ(1, track.Add(0, clip));
  ASSERT_EQ(1, track.Add(kFxLength + 100, twin));

  CCancelWhenDone cancel;
  AudSetProgressAdvise(&cancel);
  CAudFxFade softer(AudGetStockFade(AudFadeSofter));
  const int result = softer.Apply(&track, 1, 0, -1);
  AudSetProgressAdvise(nullptr);
  track.RemoveAll();
  EXPECT_EQ(0, result);
  const std::vector<int16_t> want = Scaled(in, 0, kFxLength, 7071, 10000);
  EXPECT_EQ(want, Samples(clip));
  EXPECT_NE(oldBody, clip->GetImp());
  EXPECT_EQ(oldBody, twin->GetImp());
  EXPECT_EQ(in, Samples(twin));
  const std::set<std::string> files = FxFiles();
  ASSERT_EQ(1u, files.size());

  CAudFxFade again(AudGetStockFade(AudFadeSofter));
  ASSERT_EQ(1, again.Apply(0, twin, 0, -1)) << std::hex << theAudHR;
  EXPECT_EQ(want, Samples(twin));
  EXPECT_EQ(files, FxFiles());
}

// A run cancelled part way through its only clip leaves the clip as it
// was and nothing that a later run could take: the later run computes
// every sample into a file of its own.
TEST_F(FxMemo, ARunCancelledInsideAClipLeavesNothingToReuse)
{
  std::vector<int16_t> in;
  CAudEvent* clip = MakeClip("cancelinside", &in);
  CAudEventImp* body = clip->GetImp();
  // Stops at the first report past the first file's region.
  class CCancelPastFirst : public CAudProgressAdvise
  {
  public:
    BOOL OnProgress(long done, long total, const char*, int) override { return total <= 0 || done <= kFxFirst; }
  } cancel;
  AudSetProgressAdvise(&cancel);
  CAudFxFade softer(AudGetStockFade(AudFadeSofter));
  const int result = softer.Apply(0, clip, 0, -1);
  AudSetProgressAdvise(nullptr);
  EXPECT_EQ(0, result);
  EXPECT_EQ(body, clip->GetImp());
  EXPECT_EQ(in, Samples(clip));
  EXPECT_TRUE(FxFiles().empty());

  CAudFxFade again(AudGetStockFade(AudFadeSofter));
  ASSERT_EQ(1, again.Apply(0, clip, 0, -1)) << std::hex << theAudHR;
  EXPECT_EQ(Scaled(in, 0, kFxLength, 7071, 10000), Samples(clip));
  EXPECT_EQ(1u, FxFiles().size());
}

} // namespace
