// Reading a clip: samples, overview pictures and extremes over file and
// silent regions.
#include "audio/engine/tests/ClipTestSupport.h"

namespace {

using ClipWaveTest = ClipTest;

// The silence splits the ramp: the clip holds 500..503, three zeros, then 504..509, 13 samples in
// all. Reading 2 to 8 crosses both seams in one call.
TEST_F(ClipWaveTest, WaveDataReadsFilesAndSilence)
{
  CAudEvent* clip = RampClip("data.wav", 500, 10);
  ASSERT_EQ(1, clip->InsertSilence(4, 3));
  std::vector<int16_t> buffer(6, 77);
  ASSERT_EQ(1, clip->GetWaveData(2, 8, buffer.data()));
  EXPECT_EQ((std::vector<int16_t>{502, 503, 0, 0, 0, 504}), buffer);

  // An empty range touches nothing; ranges outside the clip are refused.
  std::vector<int16_t> untouched(4, 77);
  EXPECT_EQ(1, clip->GetWaveData(5, 5, untouched.data()));
  EXPECT_EQ(std::vector<int16_t>(4, 77), untouched);
  // A start before the clip, a reversed range, and an end at 14 where the clip stops at 13.
  const long bad[][2] = {{-1, 2}, {3, 2}, {0, 14}};
  for (const auto& range : bad) {
    AudClearHR();
    EXPECT_EQ(0, clip->GetWaveData(range[0], range[1], untouched.data()));
    EXPECT_EQ(E_INVALIDARG, theAudHR);
  }
}

// The expected extremes are computed here sample by sample, so the engine's answer is held against
// the raw data. Silence counts as 0 and must take part in a range that touches it.
TEST_F(ClipWaveTest, MinMaxCoversFilesAndSilence)
{
  std::vector<int16_t> samples = PictureTestSamples(3000, 7);
  CAudEvent* clip = NewClip();
  ASSERT_TRUE(AppendFile(clip, "loud.wav", samples));
  ASSERT_EQ(1, clip->InsertSilence(3000, 1000));
  const struct
  {
    const char* name;
    long from, to;
  } cases[] = {{"file", 100, 2900}, {"file and silence", 2500, 3500}, {"silence", 3100, 3900}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts with the extremes swapped, so the first sample sets both.
    int expectMin = 32767, expectMax = -32768;
    for (long i = c.from; i < c.to; ++i) {
      const int v = i < 3000 ? samples[static_cast<size_t>(i)] : 0;
      expectMin = v < expectMin ? v : expectMin;
      expectMax = v > expectMax ? v : expectMax;
    }
    int minimum = 0, maximum = 0;
    int result = clip->GetMinMax(c.from, c.to, &minimum, &maximum);
    // A result of 0 with E_FAIL means not ready yet, not a bad request. Any other failure skips
    // the wait and stops the test below.
    if (!result && theAudHR == E_FAIL) {
      // The overview is being rendered: wait for it and ask again.
      ASSERT_TRUE(WaitRendered(clip->GetImp()->GetRegion(0).GetFileRef()));
      result = clip->GetMinMax(c.from, c.to, &minimum, &maximum);
    }
    ASSERT_EQ(1, result) << std::hex << theAudHR;
    EXPECT_EQ(expectMin, minimum);
    EXPECT_EQ(expectMax, maximum);
  }
  AudClearHR();
  int minimum = 0;
  // The range is valid, so the refusal is due to the missing output alone.
  EXPECT_EQ(0, clip->GetMinMax(0, 10, &minimum, nullptr));
  EXPECT_EQ(E_INVALIDARG, theAudHR);
}

// 200 samples over 4 points give 50 samples a point, so the seam at 100 falls exactly between the
// second and the third point.
TEST_F(ClipWaveTest, PictureOfSilenceIsFlatAndIncludesZero)
{
  CAudEvent* clip = RampClip("ramp.wav", 1000, 100);
  ASSERT_EQ(1, clip->InsertSilence(100, 100));
  std::vector<uint32_t> points(4, 0xDEADBEEF);
  // An invalid non-null value, never to be followed: pending can only be null afterwards if the
  // call wrote it.
  CFileRef* pending = reinterpret_cast<CFileRef*>(1);
  ASSERT_EQ(1, clip->GetWavePicture(0, 200, points.data(), 4, &pending));
  // The call succeeds even while the file's overview is missing and names that file in pending.
  // The points are complete only once it comes back null.
  if (pending) {
    ASSERT_TRUE(WaitRendered(pending));
    ASSERT_EQ(1, clip->GetWavePicture(0, 200, points.data(), 4, &pending));
  }
  ASSERT_EQ(nullptr, pending);
  const std::vector<PictureTestCell> cells = PictureTestDecode(points.data(), 4);
  // The file's half (two points of 50 samples each), then the silence: its
  // first point widened to include 0, the next one (0, 0).
  EXPECT_EQ((PictureTestCell{1000, 1049}), cells[0]);
  EXPECT_EQ((PictureTestCell{1050, 1099}), cells[1]);
  EXPECT_EQ((PictureTestCell{0, 0}), cells[2]);
  EXPECT_EQ((PictureTestCell{0, 0}), cells[3]);

  AudClearHR();
  // One sample past the clip's 200 is refused, not shortened to fit.
  EXPECT_EQ(0, clip->GetWavePicture(0, 201, points.data(), 4, nullptr));
  EXPECT_EQ(E_INVALIDARG, theAudHR);
}

}  // namespace
