// File references: sharing by canonical name, counting, deletion of the
// engine's own files when the last reference goes, long paths.
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/tests/PictureTestSupport.h"

namespace {

using FileRefTest = PictureTest;

// References are found by canonical name, so asking for a file already referenced returns the same
// object with its count raised. The count runs 1, 2, 3 after AddRef, then 2, 1 and 0 through the
// three releases.
TEST_F(FileRefTest, SamePathInAnotherCaseSharesOneReference)
{
  const std::string path = DataFile("Shared.wav");
  ASSERT_TRUE(PictureTestWriteWave(path, PictureTestSamples(100, 1)));
  std::string upper = path;
  for (char& c : upper)
    c = static_cast<char>(toupper(static_cast<unsigned char>(c)));

  CFileRef* first = CFileRef::CreateExisting(path.c_str(), 0);
  ASSERT_NE(nullptr, first);
  CFileRef* second = CFileRef::CreateExisting(upper.c_str(), 0);
  EXPECT_EQ(first, second);
  EXPECT_EQ(2, first->GetRefCount());
  EXPECT_EQ(first, CFileRef::GetFirst());
  EXPECT_EQ(nullptr, first->GetNext());
  EXPECT_TRUE(first->IsOpen());

  char canonical[MAX_PATH] = "";
  // Probe only looks: the AddRef that follows gives 3, not 4, so finding a reference does not add
  // to its count.
  EXPECT_EQ(first, CFileRef::Probe(upper.c_str(), canonical, MAX_PATH));
  EXPECT_EQ(3, first->AddRef());
  EXPECT_EQ(2, first->Release());
  EXPECT_EQ(1, second->Release());
  EXPECT_EQ(0, first->Release());
  // The file is still on the disk, but its reference left the list with the last Release.
  EXPECT_EQ(nullptr, CFileRef::Probe(path.c_str(), canonical, MAX_PATH));
  EXPECT_EQ(nullptr, CFileRef::GetFirst());
  EXPECT_TRUE(PictureTestFileExists(path));  // not the engine's to delete
}

// The file goes only if auto-delete is set and it is neither external nor archived. Each of the
// last three rows changes just one of these, so each condition is shown to be enough to keep the
// file.
TEST_F(FileRefTest, LastReleaseDeletesOnlyTheEnginesUnsavedFiles)
{
  struct Case
  {
    const char* name;
    int autoDelete;
    BOOL external;
    BOOL archived;
    bool deleted;
  } const cases[] = {
      {"take.wav", 1, FALSE, FALSE, true},      // a recorded take nobody kept
      {"import.wav", 1, TRUE, FALSE, false},    // the user's own file
      {"saved.wav", 1, FALSE, TRUE, false},     // a saved song refers to it
      {"plain.wav", 0, FALSE, FALSE, false},    // not made by the engine
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = DataFile(c.name);
    ASSERT_TRUE(PictureTestWriteWave(path, PictureTestSamples(10, 2)));
    CFileRef* ref = CFileRef::CreateExisting(path.c_str(), c.autoDelete);
    ASSERT_NE(nullptr, ref);
    EXPECT_EQ(c.autoDelete != 0, ref->IsAutoDelete() != 0);
    // Both flags are set after creation, since they are consulted when the count reaches zero.
    ref->SetExternal(c.external);
    ref->SetArchived(c.archived);
    EXPECT_EQ(0, ref->Release());
    EXPECT_EQ(!c.deleted, PictureTestFileExists(path));
  }
}

TEST_F(FileRefTest, CreateNewMakesAnAutoDeletedFileOnceOnly)
{
  const std::string path = DataFile("new.wav");
  CFileRef* ref = CFileRef::CreateNew(path.c_str(), 1000);
  ASSERT_NE(nullptr, ref) << std::hex << theAudHR;
  EXPECT_TRUE(ref->IsAutoDelete());
  EXPECT_TRUE(PictureTestFileExists(path));
  // The path is taken, so the call gives null instead of sharing the reference as CreateExisting
  // does. The count checked next stays at 1.
  EXPECT_EQ(nullptr, CFileRef::CreateNew(path.c_str(), 1000));
  EXPECT_EQ(1, ref->GetRefCount());

  // Written samples come back through the reference.
  WAVEFORMATEX format = {WAVE_FORMAT_PCM, 1, 44100, 88200, 2, 16, 0};
  ASSERT_EQ(S_OK, ref->GetFile()->SetWaveFormat(&format));
  std::vector<int16_t> samples = PictureTestSamples(1000, 3);
  // The count is in samples, not bytes: 1000 mono samples of 16 bits take 2000 bytes of the
  // buffer.
  EXPECT_EQ(1000, ref->Write(reinterpret_cast<char*>(samples.data()), 1000));
  // Close gives up the open file but not the reference, so the same object can open it again and
  // read the samples back.
  EXPECT_EQ(S_OK, ref->Close());
  EXPECT_FALSE(ref->IsOpen());
  EXPECT_EQ(S_OK, ref->Open());
  std::vector<int16_t> back(1000);
  EXPECT_EQ(0, ref->Seek(0, 0));
  EXPECT_EQ(1000, ref->Read(reinterpret_cast<char*>(back.data()), 1000));
  EXPECT_EQ(samples, back);

  EXPECT_EQ(0, ref->Release());
  // Neither external nor archived, the new file falls under the auto-delete rule.
  EXPECT_FALSE(PictureTestFileExists(path));
}

TEST_F(FileRefTest, FilesThatCannotBeOpenedGiveNoReference)
{
  const std::string text = DataFile("notes.txt");
  HANDLE file = CreateFileA(text.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, file);
  DWORD written = 0;
  // 22 is the length of the text without its terminating zero.
  WriteFile(file, "not a wave file at all", 22, &written, nullptr);
  CloseHandle(file);

  const std::string paths[] = {DataFile("missing.wav"), text};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    AudClearHR();
    // Auto-delete is asked for on purpose: even so, a failed creation must leave the text file
    // alone.
    EXPECT_EQ(nullptr, CFileRef::CreateExisting(path.c_str(), 1));
    EXPECT_EQ(AUD_E_FILEREF, theAudHR);
    EXPECT_EQ(nullptr, CFileRef::GetFirst());
  }
  EXPECT_TRUE(PictureTestFileExists(text));  // a failed reference deletes nothing
  EXPECT_EQ(nullptr, CFileRef::CreateExisting(nullptr, 0));
}

TEST_F(FileRefTest, PathsLongerThan127CharactersWork)
{
  std::string folder = m_dataDir;
  // Each round adds 33 characters and one folder level, because CreateDirectoryA makes only the
  // last folder of a path. The loop ends between 150 and 182 characters if it starts below 150,
  // and the file name adds 41, giving at most 223, which fits in MAX_PATH.
  while (folder.size() < 150) {
    folder += "\\A folder with a rather long name";
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  }
  const std::string path = folder + "\\A wave file with a long name as well.wav";
  ASSERT_GT(path.size(), 160u);
  const std::vector<int16_t> samples = PictureTestSamples(20000, 4);
  ASSERT_TRUE(PictureTestWriteWave(path, samples));

  CFileRef* ref = CFileRef::CreateExisting(path.c_str(), 0);
  ASSERT_NE(nullptr, ref) << std::hex << theAudHR;
  EXPECT_STREQ(path.c_str(), ref->GetFileName());
  char canonical[MAX_PATH] = "";
  EXPECT_EQ(ref, CFileRef::Probe(path.c_str(), canonical, MAX_PATH));
  EXPECT_STREQ(path.c_str(), canonical);

  std::vector<uint32_t> cells;
  // The picture is requested first; its name and its file are examined only after this has
  // succeeded.
  ASSERT_EQ(S_OK, GetCells(ref, 0, 20000, cells, 20));
  ASSERT_NE(nullptr, ref->GetOverviewName());
  EXPECT_LT(strlen(ref->GetOverviewName()), size_t(MAX_PATH));
  const PictureTestFile picture = PictureTestReadFile(ref->GetOverviewName());
  // Two entries for each full block of 64 samples: 20000 / 64 is 312 in whole numbers, so 624
  // entries. The last 32 samples fill no block.
  ASSERT_EQ(size_t(2 * (20000 / 64)), picture.data.size());
  // The expected cells are worked out from the picture file's own data and compared with the cells
  // returned, decoded.
  EXPECT_EQ(PictureTestReference(picture.data, 0, 2 * (20000 / 64), 20, false),
            PictureTestDecode(cells.data(), cells.size()));
  ref->Release();
}

// OnExit empties the list and applies the auto-delete rule at once, but leaves the object and its
// count of 3 to the holders. Their releases therefore still return 2, 1 and 0.
TEST_F(FileRefTest, OnExitEndsEveryReferenceWhateverItsCount)
{
  const std::string path = DataFile("exit.wav");
  ASSERT_TRUE(PictureTestWriteWave(path, PictureTestSamples(10, 5)));
  CFileRef* ref = CFileRef::CreateExisting(path.c_str(), 1);
  ASSERT_NE(nullptr, ref);
  ref->AddRef();
  ref->AddRef();
  CFileRef::OnExit();
  EXPECT_EQ(nullptr, CFileRef::GetFirst());
  EXPECT_FALSE(PictureTestFileExists(path));  // auto-delete, unsaved
  // Its holders may still let go of it; it has no file to open any more.
  EXPECT_EQ(nullptr, ref->GetFile());
  EXPECT_FALSE(ref->IsOpen());
  EXPECT_TRUE(FAILED(ref->Open()));
  // Reading without a file gives -1, which differs from 0 samples read.
  EXPECT_EQ(-1, ref->Read(nullptr, 0));
  EXPECT_EQ(2, ref->Release());
  EXPECT_EQ(1, ref->Release());
  EXPECT_EQ(0, ref->Release());
}

}  // namespace

namespace {

TEST_F(FileRefTest, UnarchivedReferencesMarkTheEngineChanged)
{
  // Starts from an unchanged engine, so the 1 below is due to the new reference alone.
  EXPECT_EQ(0, AudIsChanged());
  const std::string path = DataFile("changed.wav");
  ASSERT_TRUE(PictureTestWriteWave(path, PictureTestSamples(10, 3)));
  CFileRef* ref = CFileRef::CreateExisting(path.c_str(), 0);
  ASSERT_NE(nullptr, ref);
  EXPECT_EQ(1, AudIsChanged());
  // Marking the reference archived is enough to clear the changed state; it need not be released.
  ref->SetArchived(TRUE);
  EXPECT_EQ(0, AudIsChanged());
  EXPECT_EQ(0, ref->Release());
}

}  // namespace
