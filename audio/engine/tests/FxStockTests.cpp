// The stock effects through the effect framework on clips of several
// regions: every sample against an integer model computed here
// from the rules of each effect; memo re-use and undo; refused input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "audio/engine/effects/filters/FilterFactory.h"
#include "audio/engine/effects/filters/FilterIIR.h"
#include "audio/engine/effects/stock/AudFxStock.h"
#include "audio/engine/tracks/AudTrack.h"
#include "audio/engine/tests/FxClipSupport.h"

namespace {

const long kFirst = kFxFirst;
const long kSilence = kFxSilence;
const long kSecond = kFxSecond;
const long kLength = kFxLength;

class FxStock : public FxClipTest
{
protected:
  // Waits for the overviews the peak measurement reads (the measurement
  // asks for one file's overview at a time).
  void WaitOverviews(CAudEvent* clip)
  {
    int minimum = 0;
    int maximum = 0;
    for (int round = 0; round < 4 && !clip->GetMinMax(0, clip->GetDuration(), &minimum, &maximum); ++round) {
      for (int i = 0; i < clip->GetImp()->GetRegionCount(); ++i) {
        if (CFileRef* ref = clip->GetImp()->GetRegion(i).GetFileRef()) {
          ASSERT_TRUE(WaitRendered(ref));
        }
      }
    }
    ASSERT_EQ(1, clip->GetMinMax(0, clip->GetDuration(), &minimum, &maximum)) << std::hex << theAudHR;
  }
};

struct FadeCase
{
  const char* name;
  int stock;     // stock envelope, or -1 for kTwoSegments
  long from;     // clip offsets of the range; -1: to the end
  long to;
};

const AudFadeParams kTwoSegments[] = {{3, 0, 300, 200}, {1, 300, 77, 200}, {0, 0, 0, 0}};

const FadeCase kFadeCases[] = {
  {"louder whole clip", AudFadeLouder, 0, -1},
  {"linear in over the borders", AudFadeLinearIn, 1000, 60000},
  {"linear out ending in a region", AudFadeLinearOut, 19990, 40001},
  {"exponential in", AudFadeExpIn, 0, -1},
  {"fast out from the silence", AudFadeFastOut, 22000, kLength},
  {"two segments", -1, 5, 70001},
};

TEST_F(FxStock, FadeEqualsModel)
{
  for (const FadeCase& c : kFadeCases) {
    SCOPED_TRACE(c.name);
    std::vector<int16_t> in;
    CAudEvent* clip = MakeClip("fade" + std::to_string(&c - kFadeCases), &in);
    const AudFadeParams* env = c.stock < 0 ? kTwoSegments : AudGetStockFade(c.stock);
    const long clipStart = 1000;
    CAudFxFade fade(env);
    ASSERT_EQ(1, fade.Apply(clipStart, clip, clipStart + c.from, c.to < 0 ? -1 : clipStart + c.to))
      << std::hex << theAudHR;
    const long to = c.to < 0 ? kLength : c.to;
    const std::vector<int16_t> out = Samples(clip);
    ASSERT_EQ(in.size(), out.size());
    for (long t = 0; t < kLength; ++t) {
      const int16_t want = t >= c.from && t < to ? FxFadeModel(env, c.from, to, t, in[t]) : in[t];
      ASSERT_EQ(want, out[t]) << "sample " << t;
    }
  }
}

TEST_F(FxStock, NormalizeEqualsModel)
{
  const struct
  {
    long from;
    long to;
  } ranges[] = {{0, kLength}, {100, 30000}, {24000, 26000}};
  for (const auto& r : ranges) {
    std::vector<int16_t> in;
    CAudEvent* clip = MakeClip("norm" + std::to_string(r.from), &in, 5);
    WaitOverviews(clip);
    long peak = 0;
    for (long t = r.from; t < r.to; ++t)
      peak = std::max(peak, std::labs(in[t]));
    CAudFxNormalize normalize;
    ASSERT_EQ(1, normalize.Apply(0, clip, r.from, r.to)) << std::hex << theAudHR << " range " << r.from;
    const std::vector<int16_t> out = Samples(clip);
    for (long t = 0; t < kLength; ++t) {
      const int16_t want =
        t >= r.from && t < r.to && peak ? static_cast<int16_t>(static_cast<long long>(in[t]) * 32767 / peak) : in[t];
      ASSERT_EQ(want, out[t]) << "range " << r.from << " sample " << t;
    }
  }
}

TEST_F(FxStock, ReverseEqualsModel)
{
  const struct
  {
    long from;
    long to;
  } ranges[] = {{0, kLength}, {15000, 60000}, {21000, 24000}};
  for (const auto& r : ranges) {
    std::vector<int16_t> in;
    CAudEvent* clip = MakeClip("rev" + std::to_string(r.from), &in);
    CAudFxReverse reverse;
    ASSERT_EQ(1, reverse.Apply(0, clip, r.from, r.to)) << std::hex << theAudHR;
    std::vector<int16_t> want = in;
    std::reverse(want.begin() + r.from, want.begin() + r.to);
    EXPECT_EQ(want, Samples(clip)) << "range " << r.from;
  }
  // The silent stretch stays a silent region (mirrored in the range).
  std::vector<int16_t> in;
  CAudEvent* clip = MakeClip("revsilent", &in);
  CAudFxReverse reverse;
  ASSERT_EQ(1, reverse.Apply(0, clip, 0, -1));
  int silent = 0;
  for (int i = 0; i < clip->GetImp()->GetRegionCount(); ++i) {
    const CRegion& region = clip->GetImp()->GetRegion(i);
    if (region.IsSilent()) {
      ++silent;
      EXPECT_EQ(kSecond, region.GetPosition());
      EXPECT_EQ(kSilence, region.GetLength());
    }
  }
  EXPECT_EQ(1, silent);
}

// The gain of a normalize depends on the peak of the whole range, so a
// stretch normalized before is not taken over by a later run with another
// peak: every sample follows that run's peak.
TEST_F(FxStock, NormalizeAfterUndoUsesTheNewPeak)
{
  CAudEvent* clip = NewClip();
  const std::vector<int16_t> loud = PictureTestSamples(kFirst, 3);
  std::vector<int16_t> quiet = PictureTestSamples(kSecond, 5);
  for (int16_t& v : quiet)
    v = static_cast<int16_t>(v / 8);
  ASSERT_TRUE(AppendFile(clip, "peak-a.wav", loud));
  ASSERT_TRUE(AppendFile(clip, "peak-b.wav", quiet));
  const std::vector<int16_t> in = loud + quiet;
  WaitOverviews(clip);
  CAudEvent* undo = clip->CreateClone();
  ASSERT_NE(nullptr, undo);
  m_clips.push_back(undo);

  CAudFxNormalize first;
  ASSERT_EQ(1, first.Apply(0, clip, kFirst, -1));
  CAudEvent* redo = clip->CreateClone();
  ASSERT_NE(nullptr, redo);
  m_clips.push_back(redo);
  *clip = *undo;

  long peak = 0;
  for (int16_t v : in)
    peak = std::max(peak, std::labs(v));
  CAudFxNormalize whole;
  ASSERT_EQ(1, whole.Apply(0, clip, 0, -1)) << std::hex << theAudHR;
  const std::vector<int16_t> out = Samples(clip);
  for (size_t t = 0; t < in.size(); ++t)
    ASSERT_EQ(static_cast<int16_t>(static_cast<long long>(in[t]) * 32767 / peak), out[t]) << t;
}

// A constant gain applied, undone and applied again finds the first result
// in the source files' memos: no new output file, the same file referred
// to. Applied on top of itself it computes again.
TEST_F(FxStock, MemoIsReusedAfterUndo)
{
  std::vector<int16_t> in;
  CAudEvent* clip = MakeClip("memo", &in);
  CAudEvent* undo = clip->CreateClone();
  ASSERT_NE(nullptr, undo);
  m_clips.push_back(undo);

  ASSERT_TRUE(FxFiles().empty());
  CAudFxFade louder(AudGetStockFade(AudFadeLouder));
  ASSERT_EQ(1, louder.Apply(0, clip, 0, -1));
  const std::set<std::string> first = FxFiles();
  ASSERT_EQ(1u, first.size());
  const std::vector<int16_t> once = Samples(clip);
  const CFileRef* output = clip->GetImp()->GetRegion(0).GetFileRef();
  // The redo step keeps the result (and so its file) alive.
  CAudEvent* redo = clip->CreateClone();
  ASSERT_NE(nullptr, redo);
  m_clips.push_back(redo);

  *clip = *undo;  // undo: the clip takes its old body again
  EXPECT_EQ(in, Samples(clip));

  CAudFxFade again(AudGetStockFade(AudFadeLouder));
  ASSERT_EQ(1, again.Apply(0, clip, 0, -1));
  EXPECT_EQ(first, FxFiles());
  EXPECT_EQ(output, clip->GetImp()->GetRegion(0).GetFileRef());
  EXPECT_EQ(once, Samples(clip));
  EXPECT_EQ(in, Samples(undo));

  // On top of the first result: computed anew into a second file.
  ASSERT_EQ(1, again.Apply(0, clip, 0, -1));
  EXPECT_EQ(2u, FxFiles().size());
}

// The backward-reading effect reuses its result as well: reversing again
// after an undo re-points the regions to the first run's file and writes
// nothing.
TEST_F(FxStock, ReverseMemoIsReusedAfterUndo)
{
  std::vector<int16_t> in;
  CAudEvent* clip = MakeClip("reversememo", &in);
  CAudEvent* undo = clip->CreateClone();
  ASSERT_NE(nullptr, undo);
  m_clips.push_back(undo);
  CAudFxReverse reverse;
  ASSERT_EQ(1, reverse.Apply(0, clip, 0, -1)) << std::hex << theAudHR;
  const std::set<std::string> first = FxFiles();
  ASSERT_EQ(1u, first.size());
  const std::vector<int16_t> once = Samples(clip);
  EXPECT_EQ(std::vector<int16_t>(in.rbegin(), in.rend()), once);
  CAudEvent* redo = clip->CreateClone();
  ASSERT_NE(nullptr, redo);
  m_clips.push_back(redo);

  *clip = *undo;
  CAudFxReverse again;
  ASSERT_EQ(1, again.Apply(0, clip, 0, -1)) << std::hex << theAudHR;
  EXPECT_EQ(first, FxFiles());
  EXPECT_EQ(once, Samples(clip));
}

// Two clips sharing one body on a track end with one shared new body.
TEST_F(FxStock, SharedBodyIsProcessedOnce)
{
  std::vector<int16_t> in;
  CAudEvent* clip = MakeClip("shared", &in);
  CAudEvent* twin = clip->CreateClone();
  ASSERT_NE(nullptr, twin);
  m_clips.push_back(twin);
  CAudTrack track;
  ASSERT_EQ(1, track.Add(0, clip));
  ASSERT_EQ(1, track.Add(kLength + 100, twin));
  CAudFxFade softer(AudGetStockFade(AudFadeSofter));
  ASSERT_EQ(1, softer.Apply(&track, 1, 0, -1)) << std::hex << theAudHR;
  EXPECT_EQ(clip->GetImp(), twin->GetImp());
  EXPECT_EQ(2, clip->GetRefCount());
  EXPECT_EQ(1u, FxFiles().size());
  const std::vector<int16_t> out = Samples(twin);
  for (long t = 0; t < kLength; t += 97)
    ASSERT_EQ(static_cast<int16_t>(static_cast<long long>(in[t]) * 7071 / 10000), out[t]) << t;
  track.RemoveAll();
}

// Refused input leaves the clip as it was: same body, same samples.
TEST_F(FxStock, BadInputLeavesTheClip)
{
  std::vector<int16_t> in;
  CAudEvent* clip = MakeClip("bad", &in);
  CAudEventImp* body = clip->GetImp();

  const AudEqParams tooHigh[] = {{AudEqFamilyButterworth, AudEqLowPass, 30000, 0, 1, 0, -96}, {}};
  CAudFxEq eq(tooHigh);
  AudClearHR();
  EXPECT_EQ(0, eq.Apply(0, clip, 0, -1));
  EXPECT_EQ(E_INVALIDARG, theAudHR);

  CAudFxReverse reverse;
  AudClearHR();
  EXPECT_EQ(1, reverse.Apply(0, clip, 500, 500));  // an empty range changes nothing
  EXPECT_EQ(1, reverse.Apply(0, clip, kLength, -1));
  CAudTrack track;
  ASSERT_EQ(1, track.Add(0, clip));
  AudClearHR();
  EXPECT_EQ(0, reverse.Apply(&track, 0, -5, 100));
  EXPECT_EQ(E_INVALIDARG, theAudHR);
  AudClearHR();
  EXPECT_EQ(0, reverse.Apply(&track, 0, 300, 200));
  EXPECT_EQ(E_INVALIDARG, theAudHR);
  track.RemoveAll();

  EXPECT_EQ(body, clip->GetImp());
  EXPECT_EQ(in, Samples(clip));
  EXPECT_TRUE(FxFiles().empty());

  // A clip of silence only has no format; an empty clip has no range.
  CAudEvent* silent = NewClip();
  ASSERT_EQ(1, silent->InsertSilence(0, 1000));
  AudClearHR();
  EXPECT_EQ(0, reverse.Apply(0, silent, 0, -1));
  EXPECT_EQ(AUD_E_BADFORMAT, theAudHR);
  EXPECT_EQ(1000, silent->GetDuration());
  CAudEvent* empty = NewClip();
  EXPECT_EQ(1, reverse.Apply(0, empty, 0, -1));
  EXPECT_EQ(0, empty->GetDuration());
}

// An output file that cannot be made (its folder is missing) fails the run
// with AUD_E_WRITE; the clip keeps its body and its samples.
TEST_F(FxStock, OutputFileThatCannotBeMadeLeavesTheClip)
{
  std::vector<int16_t> in;
  CAudEvent* clip = MakeClip("nodisk", &in);
  CAudEventImp* body = clip->GetImp();
  char saved[CAudConfig::FolderSize];
  std::memcpy(saved, theAudCfg.m_szDataDir, sizeof saved);
  lstrcpynA(theAudCfg.m_szDataDir, DataFile("missing\\deeper").c_str(), CAudConfig::FolderSize);
  CAudFxReverse reverse;
  AudClearHR();
  const int result = reverse.Apply(0, clip, 100, 40000);
  const long hr = theAudHR;
  std::memcpy(theAudCfg.m_szDataDir, saved, sizeof saved);
  EXPECT_EQ(0, result);
  EXPECT_EQ(AUD_E_WRITE, hr);
  EXPECT_EQ(body, clip->GetImp());
  EXPECT_EQ(in, Samples(clip));
  EXPECT_TRUE(FxFiles().empty());
}

// The equalizer's output is FilterIIR's over the whole range, its states
// carried across regions and pieces.
TEST_F(FxStock, EqualizerRunsTheCascadeAcrossRegions)
{
  std::vector<int16_t> in;
  CAudEvent* clip = MakeClip("eq", &in);
  const AudEqParams bands[] = {{AudEqFamilyButterworth, AudEqLowPass, 3000, 0, 2, 0, -96},
                               {AudEqFamilyResonator, AudEqBandPass, 900, 1100, 1, 6, 0},
                               {}};
  CAudFxEq eq(bands);
  ASSERT_EQ(1, eq.Apply(0, clip, 0, -1)) << std::hex << theAudHR;

  std::vector<IIR> cascade;
  for (const AudEqParams* band = bands; band->family; ++band) {
    CFilterFactory factory;
    ASSERT_EQ(1, factory.Design(44100, *band));
    cascade.insert(cascade.end(), factory.GetStages(), factory.GetStages() + factory.GetStageCount());
  }
  std::vector<short> want(in.begin(), in.end());
  FilterIIR(cascade.data(), static_cast<int>(cascade.size()), want.data(), kFirst);
  // The silent region is skipped: the states carry over it unchanged.
  FilterIIR(cascade.data(), static_cast<int>(cascade.size()), want.data() + kFirst + kSilence, kSecond);
  const std::vector<int16_t> out = Samples(clip);
  for (long t = 0; t < kLength; ++t)
    ASSERT_EQ(want[t], out[t]) << t;
}

} // namespace
