// Wave files that cannot be found when a chunk is read: their regions play
// silence but stay linked to them, a chunk written again names them with the
// same regions, and once a file is back every clip linked to it plays it.
// What else reads a clip (pictures, edits, effects, compaction, bundles)
// takes such a region as silence and never loses its link.
#include "audio/engine/tests/ArchiveTestSupport.h"

#include <algorithm>

#include "audio/engine/compactor/AudDataCompactor.h"
#include "audio/engine/effects/stock/AudFxStock.h"

namespace {

// One region of a chunk as the reader of the tests sees it, its file by
// its stored name ("" for silence).
struct StoredRegion
{
  std::string file;
  int32_t offset, length;
  bool operator==(const StoredRegion& o) const { return file == o.file && offset == o.offset && length == o.length; }
};

std::ostream& operator<<(std::ostream& out, const StoredRegion& r)
{
  return out << "[" << r.file << " " << r.offset << "+" << r.length << "]";
}

// The regions of every body of the chunk, in order.
std::vector<StoredRegion> StoredRegions(const ArchiveTestChunk& chunk)
{
  std::vector<StoredRegion> regions;
  for (const auto& body : chunk.bodies)
    for (const auto& r : body.regions)
      regions.push_back({r.file > 0 ? chunk.files.at(static_cast<size_t>(r.file - 1)).name : "", r.offset, r.length});
  return regions;
}

class ArchiveMissingFileTest : public ArchiveTest
{
protected:
  // Two clips: a, on a file of the data folder with a silent gap inside,
  // and b, on part of an external file of another folder; the image of
  // their chunk and records, and their samples.
  void SaveTwoClips()
  {
    CreateDirectoryA((m_root / "Samples").c_str(), nullptr);
    m_external = m_root / "Samples\\kick.wav";
    ASSERT_TRUE(PictureTestWriteWave(m_external, ClipTestRamp(300, 64)));
    CAudEvent* a = RampClip("take.wav", 0, 120);
    ASSERT_EQ(1, a->InsertSilence(40, 10));
    CAudEvent* b = ClipOver(m_external, 8, 50);
    b->GetImp()->GetRegion(0).GetFileRef()->SetExternal(TRUE);
    m_samples = {Samples(a), Samples(b)};
    m_image = Save({a, b});
    DestroyClips();
  }

  std::vector<unsigned char> Save(const std::vector<CAudEvent*>& clips)
  {
    CGlobalMemFile image;
    SaveSong(image.File(), clips);
    return image.Bytes(image.File().GetPosition());
  }

  // Reads the image's chunk and its count records; the chunk's status.
  std::vector<CAudEvent*> Read(const std::vector<unsigned char>& bytes, int count,
                               std::pair<AudStatus, UINT>* status = nullptr)
  {
    CGlobalMemFile image(bytes);
    EXPECT_EQ(1, CAudArchive::ReadChunk(image.File()));
    if (status)
      *status = LastError();
    return ReadRecords(image.File(), count);
  }

  // Moves both wave files away (there = false) or back.
  void MoveFiles(bool there)
  {
    for (const std::string& path : {DataFile("take.wav"), m_external}) {
      const std::string away = path + ".away";
      ASSERT_TRUE(there ? MoveFileA(away.c_str(), path.c_str()) : MoveFileA(path.c_str(), away.c_str())) << path;
    }
  }

  std::string m_external;
  std::vector<std::vector<int16_t>> m_samples;
  std::vector<unsigned char> m_image;
};

TEST_F(ArchiveMissingFileTest, AMissingFileStaysLinkedAndIsWrittenAgainWithItsRegions)
{
  SaveTwoClips();
  const ArchiveTestChunk first = ArchiveTestParse(m_image);
  ASSERT_EQ(2u, first.files.size());
  ASSERT_EQ("take.wav", first.files[0].name);
  ASSERT_EQ("*" + m_external, first.files[1].name);
  MoveFiles(false);

  std::pair<AudStatus, UINT> status;
  const std::vector<CAudEvent*> read = Read(m_image, 2, &status);
  EXPECT_EQ(std::make_pair(AudStatusFileRefFailed, 0x101u), status) << "the reader still tells the file is missing";
  ASSERT_NE(nullptr, read[0]);
  ASSERT_NE(nullptr, read[1]);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(std::vector<int16_t>(m_samples[static_cast<size_t>(i)].size(), 0), Samples(read[static_cast<size_t>(i)]))
        << "clip " << i << " plays silence";
  }
  const CRegion& kick = read[1]->GetImp()->GetRegion(0);
  EXPECT_TRUE(kick.IsSilent());
  EXPECT_TRUE(kick.IsFileMissing());
  EXPECT_EQ(nullptr, kick.GetFileRef());
  ASSERT_NE(nullptr, kick.GetLinkedFileRef());
  EXPECT_EQ(0, lstrcmpiA(m_external.c_str(), kick.GetLinkedFileRef()->GetFileName()));
  EXPECT_TRUE(kick.GetLinkedFileRef()->IsExternal());
  EXPECT_FALSE(kick.GetLinkedFileRef()->IsAutoDelete()) << "a missing file is never deleted";
  WAVEFORMATEX regionFormat;
  std::memset(&regionFormat, 0xFF, sizeof regionFormat);
  EXPECT_EQ(1, kick.GetWaveFormat(&regionFormat, sizeof regionFormat)) << "as a silent region, no format";
  EXPECT_EQ(0, regionFormat.wFormatTag);

  // Written again while the files are still missing: the same names and
  // the same regions, twice over.
  std::vector<unsigned char> again = Save(read);
  EXPECT_EQ(StoredRegions(first), StoredRegions(ArchiveTestParse(again)));
  DestroyClips();
  const std::vector<CAudEvent*> reread = Read(again, 2);
  again = Save(reread);
  const ArchiveTestChunk second = ArchiveTestParse(again);
  ASSERT_EQ(2u, second.files.size());
  EXPECT_EQ("take.wav", second.files[0].name);
  EXPECT_EQ("*" + m_external, second.files[1].name);
  EXPECT_EQ(StoredRegions(first), StoredRegions(second));
  DestroyClips();

  // The files back: the audio plays again.
  MoveFiles(true);
  const std::vector<CAudEvent*> found = Read(again, 2, &status);
  EXPECT_EQ(std::make_pair(AudStatusOk, 0u), status);
  ASSERT_NE(nullptr, found[0]);
  ASSERT_NE(nullptr, found[1]);
  EXPECT_EQ(m_samples[0], Samples(found[0]));
  EXPECT_EQ(m_samples[1], Samples(found[1]));
}

TEST_F(ArchiveMissingFileTest, AFileFoundAgainPlaysInEveryClipLinkedToIt)
{
  SaveTwoClips();
  MoveFiles(false);
  const std::vector<CAudEvent*> missing = Read(m_image, 2);
  ASSERT_NE(nullptr, missing[1]);
  CFileRef* link = missing[1]->GetImp()->GetRegion(0).GetLinkedFileRef();
  ASSERT_NE(nullptr, link);
  EXPECT_TRUE(link->IsMissing());

  // The same chunk read again once the files are back (a song opened while
  // the one read before is still open): both readings play the files.
  MoveFiles(true);
  std::pair<AudStatus, UINT> status;
  const std::vector<CAudEvent*> found = Read(m_image, 2, &status);
  EXPECT_EQ(std::make_pair(AudStatusOk, 0u), status);
  ASSERT_NE(nullptr, found[1]);
  EXPECT_EQ(link, found[1]->GetImp()->GetRegion(0).GetFileRef()) << "the one reference to the file is shared";
  EXPECT_FALSE(link->IsMissing());
  for (const std::vector<CAudEvent*>& clips : {missing, found}) {
    EXPECT_EQ(m_samples[0], Samples(clips[0]));
    EXPECT_EQ(m_samples[1], Samples(clips[1]));
  }
}

TEST_F(ArchiveMissingFileTest, PicturesEditsEffectsAndCompactionTakeAMissingFileAsSilenceAndKeepItsLink)
{
  SaveTwoClips();
  MoveFiles(false);
  const std::vector<CAudEvent*> read = Read(m_image, 2);
  ASSERT_NE(nullptr, read[1]);
  CAudEvent* kick = read[1];

  // The views' pictures: silence, nothing left to render.
  std::vector<uint32_t> points(8, 0xFFFFFFFFu);
  CFileRef* pending = reinterpret_cast<CFileRef*>(1);
  ASSERT_EQ(1, kick->GetWavePicture(0, kick->GetDuration(), points.data(), 8, &pending)) << std::hex << theAudHR;
  EXPECT_EQ(nullptr, pending);
  EXPECT_EQ(std::vector<uint32_t>(8, 0), points);
  int minimum = 1, maximum = 1;
  ASSERT_EQ(1, kick->GetMinMax(0, kick->GetDuration(), &minimum, &maximum));
  EXPECT_EQ(0, minimum);
  EXPECT_EQ(0, maximum);
  WAVEFORMATEX format{};
  ASSERT_EQ(1, kick->GetWaveFormat(&format, sizeof format)) << "a clip without audio has no format";
  EXPECT_EQ(0, format.wFormatTag);

  // Edits: a piece copied out and pasted into a clip of its own keeps the
  // link, at the piece's place in the file.
  CAudEvent* piece = NewClip();
  ASSERT_EQ(1, kick->Copy(10, 30, piece)) << std::hex << theAudHR;
  CAudEvent* pasted = NewClip();
  ASSERT_EQ(1, pasted->Paste(0, piece)) << std::hex << theAudHR;
  EXPECT_EQ(std::vector<int16_t>(20, 0), Samples(pasted));

  // An effect takes the missing file's stretch as silence; a clip of no
  // audio at all it refuses, as a clip of silence, and leaves as it was.
  CAudEvent* mixed = RampClip("here.wav", 50, 30);
  ASSERT_EQ(1, mixed->Paste(30, piece)) << std::hex << theAudHR;
  CAudFxReverse reverse;
  ASSERT_EQ(1, reverse.Apply(0, mixed, 0, -1)) << std::hex << theAudHR;
  std::vector<int16_t> backwards = ClipTestRamp(50, 30) + std::vector<int16_t>(20, 0);
  std::reverse(backwards.begin(), backwards.end());
  EXPECT_EQ(backwards, Samples(mixed));
  EXPECT_EQ(0, reverse.Apply(0, kick, 0, -1));
  EXPECT_EQ(std::make_pair(AudStatusBadFormat, 0x20u), LastError());
  EXPECT_TRUE(kick->GetImp()->GetRegion(0).IsFileMissing());

  // A compaction copies nothing of the missing file and leaves the link.
  ASSERT_EQ(1, CAudDataCompactor::CreateFileA(1));
  ASSERT_EQ(1, CAudDataCompactor::Write(read[0]));
  ASSERT_EQ(1, CAudDataCompactor::Write(kick));
  ASSERT_EQ(1, CAudDataCompactor::Close()) << std::hex << theAudHR;
  EXPECT_TRUE(kick->GetImp()->GetRegion(0).IsFileMissing());

  const ArchiveTestChunk saved = ArchiveTestParse(Save({kick, pasted}));
  const std::vector<StoredRegion> want = {{"*" + m_external, 8, 50}, {"*" + m_external, 18, 20}};
  EXPECT_EQ(want, StoredRegions(saved));
}

TEST_F(ArchiveMissingFileTest, ABundleHoldsSilenceForAMissingFileAndTheClipsGetTheirLinksBack)
{
  SaveTwoClips();
  MoveFiles(false);
  const std::vector<CAudEvent*> read = Read(m_image, 2);
  ASSERT_NE(nullptr, read[0]);
  ASSERT_NE(nullptr, read[1]);
  const std::string bundle = m_root / "song.bun";
  ASSERT_EQ(1, CAudDataCompactor::CreateBundle(bundle.c_str()));
  ASSERT_EQ(1, CAudDataCompactor::Write(read[0]));
  ASSERT_EQ(1, CAudDataCompactor::Write(read[1]));
  ASSERT_EQ(1, CAudDataCompactor::Close()) << std::hex << theAudHR;

  // While the song is saved into the bundle it names no file outside it.
  const ArchiveTestChunk inBundle = ArchiveTestParse(Save(read));
  EXPECT_TRUE(inBundle.files.empty()) << inBundle.files.size() << " files, the first " << inBundle.files[0].name;
  for (const StoredRegion& region : StoredRegions(inBundle))
    EXPECT_EQ("", region.file) << region;

  ASSERT_EQ(1, CAudDataCompactor::EndBundle());
  EXPECT_EQ(StoredRegions(ArchiveTestParse(m_image)), StoredRegions(ArchiveTestParse(Save(read))))
      << "the clips are linked to their files again";
}

}  // namespace
