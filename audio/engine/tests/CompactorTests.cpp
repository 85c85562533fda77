// The compactor: only the samples clips use are written, the clips move onto
// the new file with their audio unchanged, and every failure leaves the
// clips on their files.
#include <gtest/gtest.h>

#include "audio/engine/compactor/AudDataCompactor.h"
#include "audio/engine/settings/AudProgress.h"
#include "audio/engine/tests/ArchiveTestSupport.h"

namespace {

// A progress sink that asks to stop at its first report.
struct CancellingSink : CAudProgressAdvise
{
  // Lets the test tell a compaction that was stopped from one that failed without asking the sink.
  int reports = 0;
  BOOL OnProgress(long, long, const char*, int) override
  {
    ++reports;
    return FALSE;
  }
};

// The compactor is used through static functions and so has one state for the whole process.
// Whatever a test leaves open would reach the next one.
class Compactor : public ArchiveTest
{
protected:
  void TearDown() override
  {
    // A failed ASSERT can leave a test with a compaction still open, so it is aborted first. The
    // sink is a local of its test and must not stay registered.
    CAudDataCompactor::Abort();
    AudSetProgressAdvise(nullptr);
    ArchiveTest::TearDown();
  }

  std::string RampFile(const std::string& name, int base, int count)
  {
    const std::string path = DataFile(name);
    EXPECT_TRUE(PictureTestWriteWave(path, ClipTestRamp(base, count)));
    return path;
  }

  // The data folder's files whose names begin with "WR" (the compactor's "WRK" prefix, cut to two letters).
  std::vector<std::string> CompactedFiles() const
  {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    // With no matching file the search handle is invalid and the list stays empty, which the tests
    // read as nothing written.
    HANDLE find = FindFirstFileA((m_dataDir + "\\WR*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
      do
        names.push_back(data.cFileName);
      while (FindNextFileA(find, &data));
      FindClose(find);
    }
    return names;
  }

  // Looks at the first region only, so the clip must have a body with at least one region. The
  // pointer is borrowed.
  static CFileRef* FileOf(const CAudEvent* clip) { return clip->GetImp()->GetRegion(0).GetFileRef(); }
  static long OffsetOf(const CAudEvent* clip) { return clip->GetImp()->GetRegion(0).GetOffset(); }

  // Runs a whole compaction in the order the compactor needs: start, one Write for each clip,
  // Close. It returns the result of Close. The 0 leaves external files where they are.
  static int Compact(std::initializer_list<CAudEvent*> clips)
  {
    EXPECT_EQ(1, CAudDataCompactor::CreateFileA(0));
    for (CAudEvent* clip : clips)
      EXPECT_EQ(1, CAudDataCompactor::Write(clip));
    return CAudDataCompactor::Close();
  }
};

// The clips use samples 0..999 and 500..1999, and the shared part is written once: 2000 samples,
// not 2500. The second clip's offset stays 500, as the union starts at sample 0.
TEST_F(Compactor, TwoOverlappingClipsOfOneFileShareANewFileOfTheUnionOfTheirSamples)
{
  const std::string path = RampFile("take.wav", 0, 3000);
  CAudEvent* first = ClipOver(path, 0, 1000);
  CAudEvent* second = ClipOver(path, 500, 1500);
  // Read before compacting, because the clips' regions are moved to another file and offset by it.
  const auto firstSamples = Samples(first);
  const auto secondSamples = Samples(second);

  ASSERT_EQ(1, Compact({first, second})) << std::hex << theAudHR;

  CFileRef* made = FileOf(first);
  EXPECT_EQ(made, FileOf(second));
  // Skips the folder and its backslash to compare the bare name, without regard to case.
  EXPECT_EQ(0, lstrcmpiA(CompactedFiles().at(0).c_str(), made->GetFileName() + m_dataDir.size() + 1));
  EXPECT_EQ(2000, made->GetFile()->GetDuration());
  EXPECT_EQ(0, OffsetOf(first));
  EXPECT_EQ(500, OffsetOf(second));
  EXPECT_EQ(firstSamples, Samples(first));
  EXPECT_EQ(secondSamples, Samples(second));
  EXPECT_FALSE(CAudDataCompactor::IsBusy());
}

TEST_F(Compactor, PiecesOfSeveralFilesAndRegionsKeepEverySample)
{
  const std::string a = RampFile("a.wav", 0, 5000);
  // The ramp runs past the 16-bit range and wraps. That does no harm, since the test compares
  // samples read before and after.
  const std::string b = RampFile("b.wav", -20000, 70000);
  CAudEvent* early = ClipOver(a, 100, 200);
  CAudEvent* late = ClipOver(a, 4000, 1000);
  // Longer than one transfer, and two regions in one clip.
  CAudEvent* both = ClipOver(b, 1000, 40000);
  CRegion tail;
  ASSERT_EQ(1, tail.Init(a.c_str()));
  // Trims the region to samples 250..349 of a, which overlap the 100..299 of early. Together they
  // become one piece of 250 samples.
  tail.Indent(250);
  tail.SetLength(100);
  ASSERT_EQ(1, both->GetImp()->PasteRegion(tail, both->GetDuration()));
  const auto earlySamples = Samples(early), lateSamples = Samples(late), bothSamples = Samples(both);

  // late is written twice on purpose; its 1000 samples must still be counted once in the length
  // below.
  ASSERT_EQ(1, Compact({early, late, both, late})) << std::hex << theAudHR;

  // 100..349 and 4000..4999 of a, 1000..40999 of b.
  EXPECT_EQ(250 + 1000 + 40000, FileOf(early)->GetFile()->GetDuration());
  for (CAudEvent* clip : {late, both})
    EXPECT_EQ(FileOf(early), FileOf(clip));
  EXPECT_EQ(FileOf(early), both->GetImp()->GetRegion(1).GetFileRef());
  EXPECT_EQ(earlySamples, Samples(early));
  EXPECT_EQ(lateSamples, Samples(late));
  EXPECT_EQ(bothSamples, Samples(both));
}

TEST_F(Compactor, ASongWhoseClipsAreAllExternalWritesNothing)
{
  const std::string path = RampFile("outside.wav", 7, 1200);
  CAudEvent* clip = ClipOver(path, 200, 600);
  CFileRef* outside = FileOf(clip);
  // External is a mark on the file reference, so it holds for every region on that file.
  outside->SetExternal(TRUE);

  ASSERT_EQ(1, Compact({clip})) << std::hex << theAudHR;

  EXPECT_EQ(outside, FileOf(clip));
  EXPECT_EQ(200, OffsetOf(clip));
  EXPECT_TRUE(CompactedFiles().empty());
  EXPECT_EQ(ClipTestSpan(7, 200, 800), Samples(clip));
}

TEST_F(Compactor, ExternalFilesAreCopiedWhenAsked)
{
  const std::string path = RampFile("outside.wav", 7, 1200);
  CAudEvent* clip = ClipOver(path, 200, 600);
  FileOf(clip)->SetExternal(TRUE);

  // With 1 external files are copied too. Only the 600 samples in use go over, so the offset falls
  // from 200 to 0, and the new file is the engine's own.
  ASSERT_EQ(1, CAudDataCompactor::CreateFileA(1));
  ASSERT_EQ(1, CAudDataCompactor::Write(clip));
  ASSERT_EQ(1, CAudDataCompactor::Close()) << std::hex << theAudHR;

  EXPECT_FALSE(FileOf(clip)->IsExternal());
  EXPECT_EQ(0, OffsetOf(clip));
  EXPECT_EQ(ClipTestSpan(7, 200, 800), Samples(clip));
}

// The Write calls still succeed; the stop shows in the result of Close. Neither clip may have
// moved by then, and the partly written file must be gone.
TEST_F(Compactor, ACancelledCompactionKeepsEveryClipOnItsFile)
{
  const std::string path = RampFile("take.wav", 0, 3000);
  CAudEvent* first = ClipOver(path, 0, 1000);
  CAudEvent* second = ClipOver(path, 2500, 500);
  CFileRef* before = FileOf(first);
  CancellingSink sink;
  AudSetProgressAdvise(&sink);

  EXPECT_EQ(0, Compact({first, second}));

  EXPECT_LE(1, sink.reports);
  EXPECT_EQ(AudStatusAborted, LastError().first);
  EXPECT_EQ(before, FileOf(first));
  EXPECT_EQ(before, FileOf(second));
  EXPECT_EQ(2500, OffsetOf(second));
  EXPECT_EQ(ClipTestSpan(0, 2500, 3000), Samples(second));
  EXPECT_TRUE(CompactedFiles().empty());
  EXPECT_FALSE(CAudDataCompactor::IsBusy());
}

// Compacting no clips at all still succeeds and leaves a file with a single zero sample. No clip
// refers to it, yet it must remain after Close.
TEST_F(Compactor, ASongWithoutAudioGivesOneSilentSampleKeptAsArchived)
{
  ASSERT_EQ(1, Compact({})) << std::hex << theAudHR;

  const auto files = CompactedFiles();
  ASSERT_EQ(1u, files.size());
  PictureTestFile file = PictureTestReadFile(DataFile(files[0]));
  EXPECT_EQ(std::vector<int16_t>{0}, file.data);
}

TEST_F(Compactor, ABodyOfSilenceAloneLeavesTheFormatToTheClipsWithAudio)
{
  const std::string path = RampFile("take.wav", 0, 300);
  // Written first and without any file behind it, so the compactor must not settle the new file's
  // format from this clip.
  CAudEvent* silent = NewClip();
  ASSERT_EQ(1, silent->InsertSilence(0, 100));
  CAudEvent* sound = ClipOver(path, 0, 300);

  ASSERT_EQ(1, Compact({silent, sound})) << std::hex << theAudHR;

  EXPECT_EQ(ClipTestRamp(0, 300), Samples(sound));
  // The 100 silent samples are not copied; the new file holds just the 300 of the clip with audio.
  EXPECT_EQ(300, FileOf(sound)->GetFile()->GetDuration());

  // Silence alone: nothing to copy, and no format to refuse.
  EXPECT_EQ(1, Compact({silent})) << std::hex << theAudHR;
  EXPECT_EQ(100, silent->GetDuration());
}

TEST_F(Compactor, StartingFailsWhileBusyOrWhenAFileInUseIsTheTarget)
{
  const std::string path = RampFile("take.wav", 0, 300);
  CAudEvent* clip = ClipOver(path, 0, 300);

  // The target is the file the clip plays from, and writing the bundle would destroy its own
  // source. The refused start leaves nothing open, so Write and Close fail as well.
  EXPECT_EQ(0, CAudDataCompactor::CreateBundle(FileOf(clip)->GetFileName()));
  EXPECT_FALSE(CAudDataCompactor::IsBusy());
  EXPECT_EQ(0, CAudDataCompactor::Write(clip));
  EXPECT_EQ(0, CAudDataCompactor::Close());

  ASSERT_EQ(1, CAudDataCompactor::CreateFileA(0));
  // Only one compaction can be open at a time, whichever of the two ways it is started.
  EXPECT_EQ(0, CAudDataCompactor::CreateFileA(0));
  EXPECT_EQ(0, CAudDataCompactor::CreateBundle(DataFile("other.bun").c_str()));
  // Ends the open compaction and takes its new file away.
  CAudDataCompactor::Abort();
  EXPECT_FALSE(CAudDataCompactor::IsBusy());
  EXPECT_TRUE(CompactedFiles().empty());
}

// A bundle moves the clips for a while only. Each must get back its old file and offset from
// EndBundle, so the whole round trip leaves the song as it was.
TEST_F(Compactor, ABundlePointsTheClipsAtItUntilEndBundleGivesThemBack)
{
  const std::string path = RampFile("take.wav", 0, 3000);
  CAudEvent* first = ClipOver(path, 100, 1000);
  CAudEvent* second = ClipOver(path, 2000, 500);
  CFileRef* before = FileOf(first);
  // Kept to show at the end that the detour through the bundle doesn't alter the song's changed
  // state.
  const int changed = AudIsChanged();
  const std::string bundle = DataFile("song.bun");

  ASSERT_EQ(1, CAudDataCompactor::CreateBundle(bundle.c_str()));
  ASSERT_EQ(1, CAudDataCompactor::Write(first));
  ASSERT_EQ(1, CAudDataCompactor::Write(second));
  ASSERT_EQ(1, CAudDataCompactor::Close()) << std::hex << theAudHR;

  CFileRef* inBundle = FileOf(first);
  EXPECT_TRUE(inBundle->IsBundle());
  EXPECT_EQ(inBundle, FileOf(second));
  EXPECT_EQ(0, lstrcmpiA(bundle.c_str(), inBundle->GetFileName()));
  // The first clip's 1000 samples come before it in the bundle, so its offset of 2000 becomes
  // 1000.
  EXPECT_EQ(1000, OffsetOf(second));
  EXPECT_EQ(ClipTestSpan(0, 2000, 2500), Samples(second));
  EXPECT_EQ(ClipTestRamp(100, 1000) + ClipTestRamp(2000, 500), PictureTestReadFile(bundle).data);

  inBundle->SetArchived(TRUE);  // as saving the song into the bundle does
  ASSERT_EQ(1, CAudDataCompactor::EndBundle());
  EXPECT_EQ(before, FileOf(first));
  EXPECT_EQ(before, FileOf(second));
  EXPECT_EQ(100, OffsetOf(first));
  EXPECT_EQ(2000, OffsetOf(second));
  EXPECT_EQ(ClipTestSpan(0, 100, 1100), Samples(first));
  EXPECT_EQ(changed, AudIsChanged());
  // Marked as archived above, the bundle must stay on disk after the clips have let go of it.
  EXPECT_TRUE(PictureTestFileExists(bundle));
  // The clips were already given back, so there is no bundle left to end and a second call fails.
  EXPECT_EQ(0, CAudDataCompactor::EndBundle());
}

}  // namespace
