// The picture folder's size limit: the oldest pictures go first, and files
// that are no pictures are never deleted (though they count).
#include "audio/engine/tests/PictureTestSupport.h"

namespace {

using PictureCacheTest = PictureTest;

bool WriteFileOfSize(const std::string& path, size_t bytes)
{
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  std::vector<char> zeros(bytes, 0);
  DWORD written = 0;
  const BOOL ok = WriteFile(file, zeros.data(), static_cast<DWORD>(bytes), &written, nullptr);
  CloseHandle(file);
  return ok && written == bytes;
}

TEST_F(PictureCacheTest, NewPictureMakesRoomByDeletingTheOldestPicturesOnly)
{
  // 1 MB allowed. Ten old pictures of 100 KB, and older still, a file of
  // another program of 50 KB: with the new picture of 300000 samples (4687
  // points) the folder is about 48 KB over, so one picture must go.
  theAudCfg.m_nPicCacheMB = 1;
  const std::string other = PictureFile("readme.txt");
  ASSERT_TRUE(WriteFileOfSize(other, 50 * 1024));
  ASSERT_TRUE(PictureTestSetTime(other, 1999, 1, 1));
  std::vector<std::string> old;
  for (int i = 0; i < 10; ++i) {
    old.push_back(PictureFile("old" + std::to_string(i) + ".WOV"));
    ASSERT_TRUE(WriteFileOfSize(old.back(), 100 * 1024));
    ASSERT_TRUE(PictureTestSetTime(old.back(), 2001, 1, static_cast<WORD>(10 - i)));  // old9 oldest
  }
  // A folder inside neither counts nor goes.
  ASSERT_TRUE(CreateDirectoryA(PictureFile("sub").c_str(), nullptr));

  const std::string path = DataFile("big.wav");
  ASSERT_TRUE(PictureTestWriteWave(path, PictureTestSamples(300000, 50)));
  CFileRef* ref = CFileRef::CreateExisting(path.c_str(), 0);
  ASSERT_NE(nullptr, ref);
  std::vector<uint32_t> cells;
  ASSERT_EQ(S_OK, GetCells(ref, 0, 300000, cells, 100));

  EXPECT_TRUE(PictureTestFileExists(other));
  EXPECT_TRUE(PictureTestFileExists(PictureFile("sub")));
  EXPECT_FALSE(PictureTestFileExists(old[9]));
  for (int i = 0; i < 9; ++i)
    EXPECT_TRUE(PictureTestFileExists(old[i])) << old[i];
  EXPECT_TRUE(PictureTestReadFile(ref->GetOverviewName()).found);
  ref->Release();
}

TEST_F(PictureCacheTest, FolderOfOtherFilesOnlyIsLeftAloneWhenOverTheLimit)
{
  theAudCfg.m_nPicCacheMB = 0;
  const std::string other = PictureFile("keep.dat");
  ASSERT_TRUE(WriteFileOfSize(other, 4096));
  const std::string path = DataFile("small.wav");
  ASSERT_TRUE(PictureTestWriteWave(path, PictureTestSamples(6400, 51)));
  CFileRef* ref = CFileRef::CreateExisting(path.c_str(), 0);
  ASSERT_NE(nullptr, ref);
  std::vector<uint32_t> cells;
  ASSERT_EQ(S_OK, GetCells(ref, 0, 6400, cells, 10));
  EXPECT_TRUE(PictureTestFileExists(other));
  EXPECT_TRUE(PictureTestReadFile(ref->GetOverviewName()).found);
  ref->Release();
}

}  // namespace
