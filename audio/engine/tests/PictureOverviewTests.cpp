// Overview pictures: the picture file the background renderer writes, the
// drawing data at low and high zoom, and when a picture is reused or made
// anew.
#include "audio/engine/tests/PictureTestSupport.h"

#include "audio/engine/wave/VirtualPages.h"

namespace {

const long kOverviewSamples = 100000;

class PictureOverviewTest : public PictureTest
{
protected:
  // A wave file of the data folder and its reference.
  CFileRef* MakeRef(const std::string& name, const std::vector<int16_t>& samples)
  {
    const std::string path = DataFile(name);
    EXPECT_TRUE(PictureTestWriteWave(path, samples));
    CFileRef* ref = CFileRef::CreateExisting(path.c_str(), 0);
    EXPECT_NE(nullptr, ref) << std::hex << theAudHR;
    return ref;
  }
};

TEST_F(PictureOverviewTest, PictureOf100000SamplesHasItsSizeAndTheReferenceCells)
{
  const std::vector<int16_t> samples = PictureTestSamples(kOverviewSamples, 1);
  CFileRef* ref = MakeRef("Take 1.wav", samples);
  ASSERT_NE(nullptr, ref);

  std::vector<uint32_t> cells;
  HRESULT first = E_FAIL;
  ASSERT_EQ(S_OK, GetCells(ref, 0, kOverviewSamples, cells, 100, &first));
  // The first request queues the picture; only a renderer faster than this
  // thread's next statement could have finished it already.
  EXPECT_TRUE(first == S_FALSE || first == S_OK) << first;
  EXPECT_FALSE(ref->IsRendering());
  ASSERT_NE(nullptr, ref->GetOverviewName());

  const long points = kOverviewSamples / 64;
  EXPECT_EQ(1562, points);
  EXPECT_EQ(points, ref->GetPointCount());
  const PictureTestFile picture = PictureTestReadFile(ref->GetOverviewName());
  ASSERT_TRUE(picture.found);
  const uint32_t block = static_cast<uint32_t>(CVirtualPages::CalcPageSize());
  EXPECT_EQ(4u * points, picture.dataBytes);            // 6248
  EXPECT_EQ(block, picture.dataOffset);                 // B = 4096 here
  EXPECT_EQ(uint64_t(block) + 4 * points + 4, picture.fileBytes);  // B + 6252
  EXPECT_EQ(1, picture.channels);
  EXPECT_EQ(16, picture.bits);
  EXPECT_EQ(2, picture.blockAlign);
  EXPECT_EQ(44100u, picture.rate);

  // Every point against plain loops over the source.
  const std::vector<PictureTestCell> expected = PictureTestReference(samples, 0, kOverviewSamples, points, true);
  ASSERT_EQ(size_t(2 * points), picture.data.size());
  std::vector<PictureTestCell> stored(points);
  for (long k = 0; k < points; ++k)
    stored[k] = PictureTestCell{picture.data[2 * k], picture.data[2 * k + 1]};
  EXPECT_EQ(expected, stored);

  // Low zoom draws from the picture: its 2P samples decimated in turn.
  const std::vector<PictureTestCell> lowZoom = PictureTestReference(picture.data, 0, 2 * points, 100, false);
  EXPECT_EQ(lowZoom, PictureTestDecode(cells.data(), cells.size()));
  ref->Release();
}

TEST_F(PictureOverviewTest, HighZoomDrawsFromTheWaveFile)
{
  const std::vector<int16_t> samples = PictureTestSamples(kOverviewSamples, 2);
  CFileRef* ref = MakeRef("zoom.wav", samples);
  ASSERT_NE(nullptr, ref);

  struct Case
  {
    long start, end, count;
  } const cases[] = {
      {0, kOverviewSamples, 50000},  // two samples a cell
      {1000, 3000, 100},     // twenty a cell, inside the file
      {99990, kOverviewSamples, 10}, // the last samples, one a cell
      {5, 6, 1},             // a single sample
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << ".." << c.end << " in " << c.count);
    std::vector<uint32_t> cells;
    ASSERT_EQ(S_OK, GetCells(ref, c.start, c.end, cells, c.count));
    std::vector<PictureTestCell> expected = PictureTestReference(samples, c.start, c.end, c.count, false);
    EXPECT_EQ(expected, PictureTestDecode(cells.data(), cells.size()));
  }

  // More cells than samples: cell k shows the sample it lies over.
  std::vector<uint32_t> cells;
  ASSERT_EQ(S_OK, GetCells(ref, 40, 43, cells, 7));
  const int under[7] = {0, 0, 0, 1, 1, 2, 2};  // floor(k * 3 / 7)
  for (int k = 0; k < 7; ++k) {
    const int16_t s = samples[40 + under[k]];
    EXPECT_EQ((PictureTestCell{s, s}), PictureTestDecode(&cells[k], 1)[0]) << "cell " << k;
  }
  ref->Release();
}

TEST_F(PictureOverviewTest, WaveOfFewerThan64SamplesIsDrawnFromTheWaveFile)
{
  const std::vector<int16_t> samples = PictureTestSamples(50, 3);
  CFileRef* ref = MakeRef("short.wav", samples);
  ASSERT_NE(nullptr, ref);
  std::vector<uint32_t> cells;
  ASSERT_EQ(S_OK, GetCells(ref, 0, 50, cells, 5));
  EXPECT_EQ(0, ref->GetPointCount());
  EXPECT_EQ(PictureTestReference(samples, 0, 50, 5, false), PictureTestDecode(cells.data(), cells.size()));
  ref->Release();
}

TEST_F(PictureOverviewTest, BadRangesAreInvalidArguments)
{
  CFileRef* ref = MakeRef("range.wav", PictureTestSamples(1000, 4));
  ASSERT_NE(nullptr, ref);
  struct Case
  {
    long start, end, count;
  } const cases[] = {{-1, 10, 1}, {10, 10, 1}, {20, 10, 1}, {0, 1001, 1}, {0, 10, 0}, {0, 10, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << ".." << c.end << " in " << c.count);
    uint32_t cell = 0x12345678u;
    char* at = reinterpret_cast<char*>(&cell);
    AudClearHR();
    EXPECT_EQ(E_INVALIDARG, ref->GetRenderData(c.start, c.end, at, c.count));
    EXPECT_EQ(E_INVALIDARG, theAudHR);
    EXPECT_EQ(reinterpret_cast<char*>(&cell), at);
    EXPECT_EQ(0x12345678u, cell);
  }
  ref->Release();
}

TEST_F(PictureOverviewTest, EmptyWaveFileGivesNothingAtOnce)
{
  CFileRef* ref = MakeRef("empty.wav", {});
  ASSERT_NE(nullptr, ref);
  uint32_t cell = 7;
  char* at = reinterpret_cast<char*>(&cell);
  EXPECT_EQ(S_OK, ref->GetRenderData(0, 1, at, 1));
  EXPECT_EQ(reinterpret_cast<char*>(&cell), at);
  EXPECT_EQ(nullptr, ref->GetOverviewName());
  ref->Release();
}

TEST_F(PictureOverviewTest, CurrentPictureIsReusedAndAChangedFileGetsANewOne)
{
  const std::string path = DataFile("reuse.wav");
  std::vector<int16_t> samples = PictureTestSamples(kOverviewSamples, 5);
  CFileRef* ref = MakeRef("reuse.wav", samples);
  ASSERT_NE(nullptr, ref);
  std::vector<uint32_t> cells;
  ASSERT_EQ(S_OK, GetCells(ref, 0, kOverviewSamples, cells, 100));
  const std::string firstPicture = ref->GetOverviewName();
  ref->Release();

  // The same file again: its picture is used at once and counts as new.
  ASSERT_TRUE(PictureTestSetTime(firstPicture, 2001, 1, 1));
  const uint64_t oldTime = PictureTestWriteTime(firstPicture);
  ref = CFileRef::CreateExisting(path.c_str(), 0);
  ASSERT_NE(nullptr, ref);
  std::vector<uint32_t> again(101, 0);
  char* at = reinterpret_cast<char*>(again.data());
  EXPECT_EQ(S_OK, ref->GetRenderData(0, kOverviewSamples, at, 100));
  again.resize(100);
  EXPECT_EQ(cells, again);
  EXPECT_FALSE(CFileRef::IsRendering(ref));
  EXPECT_EQ(firstPicture, ref->GetOverviewName());
  EXPECT_GT(PictureTestWriteTime(firstPicture), oldTime);
  ref->Release();

  // The file rewritten with another length: a new picture of the new data.
  samples = PictureTestSamples(kOverviewSamples + 6400, 6);
  ASSERT_TRUE(PictureTestWriteWave(path, samples));
  ref = CFileRef::CreateExisting(path.c_str(), 0);
  ASSERT_NE(nullptr, ref);
  ASSERT_EQ(S_OK, GetCells(ref, 0, kOverviewSamples + 6400, cells, 100));
  EXPECT_NE(firstPicture, ref->GetOverviewName());
  const PictureTestFile picture = PictureTestReadFile(ref->GetOverviewName());
  const long points = (kOverviewSamples + 6400) / 64;
  ASSERT_EQ(size_t(2 * points), picture.data.size());
  const std::vector<PictureTestCell> expected = PictureTestReference(samples, 0, kOverviewSamples + 6400, points, true);
  std::vector<PictureTestCell> stored(points);
  for (long k = 0; k < points; ++k)
    stored[k] = PictureTestCell{picture.data[2 * k], picture.data[2 * k + 1]};
  EXPECT_EQ(expected, stored);
  ref->Release();
}

TEST_F(PictureOverviewTest, PictureNamesFollowTheWaveFile)
{
  // 61706 samples + 44 header bytes = 123456 bytes = 0x1e240.
  CFileRef* ref = MakeRef("Take 1.wav", PictureTestSamples(61706, 7));
  ASSERT_NE(nullptr, ref);
  std::vector<uint32_t> cells;
  ASSERT_EQ(S_OK, GetCells(ref, 0, 61706, cells, 10));
  EXPECT_STREQ(PictureFile("Take-1-1e240.WOV").c_str(), ref->GetOverviewName());
  ref->Release();

  // Outside the data folder the whole path is kept, every character that is
  // no letter or digit becoming "-".
  const std::string outside = m_root / "Out.wav";
  ASSERT_TRUE(PictureTestWriteWave(outside, PictureTestSamples(100, 8)));  // 244 bytes
  ref = CFileRef::CreateExisting(outside.c_str(), 0);
  ASSERT_NE(nullptr, ref);
  ASSERT_EQ(S_OK, GetCells(ref, 0, 100, cells, 1));
  std::string stem = outside.substr(0, outside.size() - 3);
  for (char& c : stem)
    if (!isalnum(static_cast<unsigned char>(c)))
      c = '-';
  EXPECT_STREQ((PictureFile(stem) + "f4.WOV").c_str(), ref->GetOverviewName());
  ref->Release();
}

TEST_F(PictureOverviewTest, ReleasingAQueuedReferenceTakesItOffTheRenderer)
{
  CFileRef* ref = MakeRef("gone.wav", PictureTestSamples(400000, 9));
  ASSERT_NE(nullptr, ref);
  uint32_t cell = 0;
  char* at = reinterpret_cast<char*>(&cell);
  const HRESULT hr = ref->GetRenderData(0, 400000, at, 1);
  ASSERT_TRUE(hr == S_FALSE || hr == S_OK);
  EXPECT_EQ(0, ref->Release());
  // Nothing is left to render: asking stops the renderer's thread.
  EXPECT_FALSE(CFileRef::IsRendering(ref));
  EXPECT_FALSE(CFileRef::GetRenderer().HasThread());
}

}  // namespace
