// An effect applied over a dictionary of tracks: the range and the envelope
// on the tracks' common time line, every track in the dictionary's order,
// one output file for the whole run, and refused or empty input.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/engine/effects/analysis/AudFxAnalysis.h"
#include "audio/engine/effects/stock/AudFxStock.h"
#include "audio/engine/tracks/AudTrack.h"
#include "audio/engine/tests/FxClipSupport.h"
#include "util/containers/TypedDict.h"

namespace {

struct TrackDeleter
{
  void operator()(CAudTrack* track) const
  {
    track->RemoveAll();
    delete track;
  }
};
typedef std::unique_ptr<CAudTrack, TrackDeleter> TrackPtr;

class FxDictionary : public FxClipTest
{
protected:
  // A track of one clip whose audio starts at start.
  TrackPtr TrackOf(long start, CAudEvent* clip)
  {
    TrackPtr track(new CAudTrack);
    EXPECT_EQ(1, track->Add(start, clip));
    return track;
  }
};

struct DictCase
{
  const char* name;
  int perClip;
  long from;
  long to;  // -1: the longest track's end
};

// Track 3 holds a clip at kStart3, track 7 one at kStart7; track 7 ends
// last, so -1 ends the range there.
const long kStart3 = 2000;
const long kStart7 = 30000;
const long kLongest = kStart7 + kFxLength;

const DictCase kDictCases[] = {
  {"one envelope over both tracks to the longest end", 0, 1000, -1},
  {"one envelope inside both clips", 0, 50000, 60000},
  {"an envelope per clip", 1, 20000, 90000},
};

// Every sample of both clips against the fade model: without per-clip mode
// the envelope spans the range on the time line, with it each clip's part
// of the range.
TEST_F(FxDictionary, FadeFollowsTheRangeOnTheTimeLine)
{
  const AudFadeParams* env = AudGetStockFade(AudFadeLinearIn);
  for (const DictCase& c : kDictCases) {
    SCOPED_TRACE(c.name);
    const std::string tag = "dict" + std::to_string(&c - kDictCases);
    std::vector<int16_t> in3, in7;
    CAudEvent* clip3 = MakeClip(tag + "t3", &in3);
    CAudEvent* clip7 = MakeClip(tag + "t7", &in7);
    TrackPtr track3 = TrackOf(kStart3, clip3);
    TrackPtr track7 = TrackOf(kStart7, clip7);
    CDict<int, CAudTrack*> tracks;
    ASSERT_TRUE(tracks.Add(7, track7.get()));
    ASSERT_TRUE(tracks.Add(3, track3.get()));
    const size_t filesBefore = FxFiles().size();

    CAudFxFade fade(env);
    ASSERT_EQ(1, fade.Apply(&tracks, c.perClip, c.from, c.to)) << std::hex << theAudHR;
    EXPECT_EQ(filesBefore + 1, FxFiles().size());  // one output file for the run

    const long to = c.to < 0 ? kLongest : c.to;
    const struct
    {
      long start;
      const std::vector<int16_t>* in;
      CAudEvent* clip;
    } clips[] = {{kStart3, &in3, clip3}, {kStart7, &in7, clip7}};
    for (const auto& k : clips) {
      const long envFrom = c.perClip ? std::max(c.from, k.start) : c.from;
      const long envTo = c.perClip ? std::min(to, k.start + kFxLength) : to;
      const std::vector<int16_t> out = Samples(k.clip);
      ASSERT_EQ(k.in->size(), out.size());
      for (long i = 0; i < kFxLength; ++i) {
        const long t = k.start + i;
        const int16_t x = (*k.in)[static_cast<size_t>(i)];
        const int16_t want = t >= envFrom && t < envTo ? FxFadeModel(env, envFrom, envTo, t, x) : x;
        ASSERT_EQ(want, out[static_cast<size_t>(i)]) << "clip at " << k.start << " sample " << i;
      }
    }
  }
}

// The tracks are walked in the dictionary's (key) order, not in the order
// they were added: the gate's closed stretches of quiet clips come out for
// track 3 first.
TEST_F(FxDictionary, TracksRunInKeyOrder)
{
  CAudEvent* quiet3 = NewClip();
  ASSERT_TRUE(AppendFile(quiet3, "quiet3.wav", std::vector<int16_t>(10000, 500)));
  CAudEvent* quiet7 = NewClip();
  ASSERT_TRUE(AppendFile(quiet7, "quiet7.wav", std::vector<int16_t>(3000, 500)));
  TrackPtr track3 = TrackOf(5000, quiet3);
  TrackPtr track7 = TrackOf(1000, quiet7);
  CDict<int, CAudTrack*> tracks;
  ASSERT_TRUE(tracks.Add(7, track7.get()));
  ASSERT_TRUE(tracks.Add(3, track3.get()));
  CAudFxGate gate(AudGetStockGate(0));
  ASSERT_EQ(1, gate.Apply(&tracks, 1, 0, -1)) << std::hex << theAudHR;
  const CAudLongArray& points = gate.GetTransitionPoints();
  std::vector<long> got;
  for (int i = 0; i < points.GetLength(); ++i)
    got.push_back(points[i]);
  EXPECT_EQ((std::vector<long>{5000, 15000, 1000, 4000}), got);
}

// An empty dictionary or range changes nothing; a bad range fails with
// E_INVALIDARG and a first track without audio with AUD_E_BADFORMAT; each
// leaves the clips and writes no file.
TEST_F(FxDictionary, RefusedAndEmptyInputLeaveTheClips)
{
  std::vector<int16_t> in;
  CAudEvent* clip = MakeClip("dictbad", &in);
  CAudEventImp* body = clip->GetImp();
  TrackPtr track = TrackOf(0, clip);
  TrackPtr empty(new CAudTrack);
  CAudFxReverse reverse;

  CDict<int, CAudTrack*> none;
  AudClearHR();
  EXPECT_EQ(1, reverse.Apply(&none, 0, 0, -1));
  EXPECT_EQ(0, theAudHR);

  CDict<int, CAudTrack*> tracks;
  ASSERT_TRUE(tracks.Add(5, track.get()));
  const struct
  {
    long from;
    long to;
    int result;
    HRESULT hr;
  } ranges[] = {{-1, 100, 0, E_INVALIDARG}, {300, 200, 0, E_INVALIDARG}, {400, 400, 1, 0}, {kFxLength, -1, 1, 0}};
  for (const auto& r : ranges) {
    AudClearHR();
    EXPECT_EQ(r.result, reverse.Apply(&tracks, 1, r.from, r.to)) << r.from << ".." << r.to;
    EXPECT_EQ(r.hr, theAudHR) << r.from << ".." << r.to;
  }

  // The first track (key 1) has no clip and so no format.
  ASSERT_TRUE(tracks.Add(1, empty.get()));
  AudClearHR();
  EXPECT_EQ(0, reverse.Apply(&tracks, 1, 0, -1));
  EXPECT_EQ(AUD_E_BADFORMAT, theAudHR);

  EXPECT_EQ(body, clip->GetImp());
  EXPECT_EQ(in, Samples(clip));
  EXPECT_TRUE(FxFiles().empty());
}

} // namespace
