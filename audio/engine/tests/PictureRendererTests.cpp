// The background renderer: queued files are rendered in order, its thread
// goes when nothing is left to render and comes back with the next file.
#include "audio/engine/tests/PictureTestSupport.h"

namespace {

using PictureRendererTest = PictureTest;

TEST_F(PictureRendererTest, RendersEveryQueuedFileAndStopsWhenAskedWithNothingQueued)
{
  CFileRef::CRenderer& renderer = CFileRef::GetRenderer();
  CFileRef::OnExit();
  EXPECT_FALSE(renderer.HasThread());

  // Three files queued at once.
  std::vector<CFileRef*> refs;
  std::vector<std::vector<int16_t>> sources;
  for (int i = 0; i < 3; ++i) {
    sources.push_back(PictureTestSamples(70000 + 6400 * i, 20 + i));
    const std::string path = DataFile("queued" + std::to_string(i) + ".wav");
    ASSERT_TRUE(PictureTestWriteWave(path, sources.back()));
    refs.push_back(CFileRef::CreateExisting(path.c_str(), 0));
    ASSERT_NE(nullptr, refs.back());
    uint32_t cell = 0;
    char* at = reinterpret_cast<char*>(&cell);
    const HRESULT hr = refs.back()->GetRenderData(0, 64, at, 1);
    EXPECT_TRUE(hr == S_FALSE || hr == S_OK) << hr;
  }
  EXPECT_EQ(0, renderer.Add(nullptr));
  for (size_t i = 0; i < refs.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(WaitRendered(refs[i]));
    const long points = static_cast<long>(sources[i].size() / 64);
    const PictureTestFile picture = PictureTestReadFile(refs[i]->GetOverviewName());
    ASSERT_EQ(size_t(2 * points), picture.data.size());
    const std::vector<PictureTestCell> expected =
        PictureTestReference(sources[i], 0, static_cast<long>(sources[i].size()), points, true);
    for (long k = 0; k < points; ++k) {
      ASSERT_EQ(expected[k], (PictureTestCell{picture.data[2 * k], picture.data[2 * k + 1]})) << "point " << k;
    }
  }

  // Nothing queued: asking stops the thread; the next file starts another.
  EXPECT_FALSE(renderer.Contains(refs[0]));
  EXPECT_FALSE(renderer.HasThread());
  // The thread renders one scratch piece a tick, at most one tick a
  // millisecond: a file of 400 pieces stays queued for 400 ms at least,
  // far longer than the checks below take even on an emulated machine.
  const std::string path = DataFile("later.wav");
  ASSERT_TRUE(PictureTestWriteWave(path, PictureTestSamples(400 * CFileRef::ScratchSamples, 30)));
  CFileRef* later = CFileRef::CreateExisting(path.c_str(), 0);
  ASSERT_NE(nullptr, later);
  EXPECT_EQ(1, renderer.Add(later));
  EXPECT_EQ(0, renderer.Add(later));  // queued already
  EXPECT_TRUE(renderer.HasThread());
  EXPECT_TRUE(renderer.Contains(later));
  renderer.Remove(later);
  EXPECT_FALSE(renderer.Contains(later));
  EXPECT_FALSE(renderer.HasThread());
  later->Release();
  for (CFileRef* ref : refs)
    ref->Release();
}

TEST_F(PictureRendererTest, PictureThatCannotBeMadeIsDroppedAndHighZoomStillWorks)
{
  // A picture folder that does not exist: the picture file cannot be made.
  lstrcpynA(theAudCfg.m_szPictureDir, (m_root / "NoSuchFolder").c_str(), CAudConfig::FolderSize);
  const std::string path = DataFile("nopicture.wav");
  const std::vector<int16_t> samples = PictureTestSamples(10000, 40);
  ASSERT_TRUE(PictureTestWriteWave(path, samples));
  CFileRef* ref = CFileRef::CreateExisting(path.c_str(), 0);
  ASSERT_NE(nullptr, ref);

  std::vector<uint32_t> cells;
  // Low zoom: the rendering fails, and so do later requests at low zoom.
  EXPECT_TRUE(FAILED(GetCells(ref, 0, 10000, cells, 10)));
  EXPECT_FALSE(PictureTestFileExists(ref->GetOverviewName()));
  EXPECT_NE(0, theAudHR);
  // High zoom reads the wave file.
  ASSERT_EQ(S_OK, GetCells(ref, 0, 100, cells, 50));
  EXPECT_EQ(PictureTestReference(samples, 0, 100, 50, false), PictureTestDecode(cells.data(), cells.size()));
  ref->Release();
}

}  // namespace
