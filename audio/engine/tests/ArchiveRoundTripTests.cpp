// Audio chunks written and read back: every clip restored sample by sample
// with its properties, shared bodies shared again, file references counted,
// the stored names of the wave files, the chunk's versions, and a chunk
// framed inside a disk file the way the work file frames it.
#include "audio/engine/tests/ArchiveTestSupport.h"

#include <map>
#include <set>

#include "audio/engine/settings/StringPtrArray.h"
#include "util/files/RawDiskFile.h"
#include "util/strings/String.h"

namespace {

// Builds clips over wave files, saves their bodies as one chunk followed by one event record per
// clip, then reads both back and compares. Saving goes through CreateChunk, AddToChunk and
// SaveChunk before the event records are written; reading needs ReadChunk before the records,
// because a record names its body by an identifier from the chunk and takes its form from the
// chunk's version. The clips are destroyed between saving and reading, so what comes back is
// rebuilt from the stored bytes and the wave files. Values needed afterwards are therefore copied
// out first.
struct ClipState
{
  std::vector<int16_t> samples;
  long hotSpot;
  std::string description;
  int volume;
};

using ArchiveRoundTripTest = ArchiveTest;

// Five clips make four bodies, since b is a clone of a. Each of the others covers a different
// layout: c has a gap and a cut, d has two files, and the last has no regions at all.
TEST_F(ArchiveRoundTripTest, WrittenAndReadBackRestoresEveryClipAndItsSharing)
{
  CAudEvent* a = RampClip("a.wav", 0, 300);
  a->SetHotSpot(5);
  a->SetVolume(1000);
  ASSERT_EQ(1, a->SetDescription("kick"));
  CAudEvent* b = a->CreateClone();  // shares a's body
  m_clips.push_back(b);
  b->SetHotSpot(-7);
  ASSERT_EQ(1, b->SetDescription("kick again"));
  // Three regions on one file around a silent gap.
  CAudEvent* c = RampClip("c.wav", 1000, 200);
  // The 200 samples become 230: file, 30 of silence, file. Deleting 150 to 170 then splits the
  // last stretch, which leaves the four regions checked below: 0-50, the gap, 80-150 and 170-230.
  ASSERT_EQ(1, c->InsertSilence(50, 30));
  ASSERT_EQ(1, c->Delete(150, 170));
  // Regions of two files, the clip pasted into itself.
  CAudEvent* d = RampClip("d.wav", 5000, 100);
  ASSERT_TRUE(AppendFile(d, "e.wav", ClipTestRamp(-9000, 40)));
  ASSERT_EQ(1, d->Paste(60, d));
  // A body without regions: written, but no clip is made of it.
  CAudEvent* empty = NewClip();
  // The clip needs a body of its own here; with no region pasted into it, the body stays empty but
  // still takes a place in the chunk and in the records.
  ASSERT_EQ(1, CAudEventImp::AllocImp(empty->GetImpRef()));
  const std::vector<CAudEvent*> song = {a, b, c, d, empty};

  // The empty clip is left out, so index i in this list matches index i of the clips read back
  // only because it comes last in the song.
  std::vector<ClipState> before;
  for (CAudEvent* clip : {a, b, c, d})
    before.push_back({Samples(clip), clip->GetHotSpot(), clip->GetDescription(), clip->GetVolume()});

  CGlobalMemFile image;
  long chunkEnd = 0;
  SaveSong(image.File(), song, &chunkEnd);
  // The event records end here, beyond chunkEnd. Only this many bytes of the memory file are taken
  // as the image.
  const long imageEnd = image.File().GetPosition();
  EXPECT_EQ(0, AudIsChanged()) << "every file a saved chunk names is archived";

  const ArchiveTestChunk chunk = ArchiveTestParse(image.Bytes(imageEnd));
  EXPECT_EQ("aud1", chunk.tag);
  // The parser finds the end of the chunk from its contents, and that must be where SaveChunk left
  // the file.
  EXPECT_EQ(static_cast<size_t>(chunkEnd), chunk.end);
  EXPECT_EQ(4u, chunk.bodies.size()) << "a and b share one body record";
  ASSERT_EQ(4u, chunk.files.size());
  std::vector<std::string> names;
  for (const auto& file : chunk.files) {
    names.push_back(file.name);
    EXPECT_EQ("", file.second);
  }
  // File names appear in the order in which the added clips first use them, without the data
  // folder. That order gives the file numbers used by the regions.
  EXPECT_EQ((std::vector<std::string>{"a.wav", "c.wav", "d.wav", "e.wav"}), names);
  // Bodies keep the order of adding, and b adds none, so c's body is the second one.
  const auto& cRegions = chunk.bodies[1].regions;
  ASSERT_EQ(4u, cRegions.size());
  // File numbers start at 1 and 0 means no file, so c.wav, second in the table, is 2 in the
  // regions.
  EXPECT_EQ(0, cRegions[1].file) << "silence";
  for (size_t i : {0u, 2u, 3u})
    EXPECT_EQ(2, cRegions[i].file) << "every region of c on c.wav";

  DestroyClips();
  // No reference may be left over, or the read below could pick up a live one instead of making it
  // from the chunk.
  EXPECT_EQ(nullptr, CFileRef::GetFirst());
  for (const char* name : {"a.wav", "c.wav", "d.wav", "e.wav"})
    EXPECT_TRUE(PictureTestFileExists(DataFile(name))) << name << " is archived, so kept";

  CGlobalMemFile reread(image.Bytes(imageEnd));
  ASSERT_EQ(1, CAudArchive::ReadChunk(reread.File())) << std::hex << theAudHR;
  EXPECT_EQ(0, theAudHR);
  // ReadChunk must stop right at the first event record, since ReadRecords goes on from the
  // current position.
  EXPECT_EQ(chunkEnd, reread.File().GetPosition());
  const std::vector<CAudEvent*> clips = ReadRecords(reread.File(), static_cast<int>(song.size()));
  // The record still has to be consumed, although it yields null. The fixture's ReadRecords keeps
  // the null in the list, so the indexes stay in step with the song.
  EXPECT_EQ(nullptr, clips[4]) << "the empty body makes no clip";
  for (size_t i = 0; i < before.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(nullptr, clips[i]);
    EXPECT_EQ(before[i].samples, Samples(clips[i]));
    EXPECT_EQ(before[i].hotSpot, clips[i]->GetHotSpot());
    EXPECT_EQ(before[i].description, clips[i]->GetDescription());
    EXPECT_EQ(before[i].volume, clips[i]->GetVolume());
    EXPECT_EQ(1, clips[i]->GetMaterialType()) << "not stored: the default";
  }
  // Both records carry the same body identifier, so they must lead to one body with two users, not
  // to two equal copies.
  EXPECT_EQ(clips[0]->GetImp(), clips[1]->GetImp());
  EXPECT_EQ(2, clips[0]->GetRefCount());
  EXPECT_EQ(1, clips[2]->GetRefCount());
  EXPECT_EQ(1, clips[3]->GetRefCount());

  // Each file is held once by every region that uses it, and by nothing else.
  std::map<CFileRef*, long> uses;
  // insert reports true only the first time a body is seen, so the body shared by the first two
  // clips has its regions counted once. For c.wav this gives 3, one for each region that isn't
  // silence.
  std::set<CAudEventImp*> bodies;
  for (CAudEvent* clip : clips)
    if (clip && bodies.insert(clip->GetImp()).second)
      for (int r = 0; r < clip->GetImp()->GetRegionCount(); ++r)
        if (CFileRef* ref = clip->GetImp()->GetRegion(r).GetFileRef())
          ++uses[ref];
  int live = 0;
  for (CFileRef* ref = CFileRef::GetFirst(); ref; ref = ref->GetNext(), ++live) {
    // Looking up a reference that no region uses adds it to the map with a count of 0, so a stray
    // reference fails here and also makes the map larger than 4.
    EXPECT_EQ(uses[ref], ref->GetRefCount()) << ref->GetFileName();
    EXPECT_TRUE(ref->IsArchived());
    EXPECT_FALSE(ref->IsExternal());
  }
  EXPECT_EQ(4, live);
  EXPECT_EQ(4u, uses.size());
}

TEST_F(ArchiveRoundTripTest, ChunkWithoutClipsHoldsAnEmptyFileTable)
{
  CGlobalMemFile image;
  ASSERT_EQ(1, CAudArchive::CreateChunk(image.File()));
  ASSERT_EQ(1, CAudArchive::SaveChunk());
  const long end = image.File().GetPosition();
  // Twenty bytes, low byte first: the tag, the size 8, a body count of 0, then the file table's
  // tag and a file count of 0. The size is 8 plus 8 for each body and 16 for each region, so with
  // neither it stays 8.
  const unsigned char expected[] = {'a', 'u', 'd', '1', 8, 0, 0, 0, 0, 0, 0, 0, 'f', 'r', 'e', 'f', 0, 0, 0, 0};
  EXPECT_EQ(std::vector<unsigned char>(expected, expected + sizeof expected), image.Bytes(end));

  CGlobalMemFile reread(image.Bytes(end));
  EXPECT_EQ(1, CAudArchive::ReadChunk(reread.File()));
  EXPECT_EQ(end, reread.File().GetPosition());
}

// One clip uses a file outside the data folder and the other a file inside it. Moving only the
// data folder shows which of the two stored names depends on the folder setting.
TEST_F(ArchiveRoundTripTest, ExternalFilesKeepTheirPathAndDataFilesFollowTheDataFolder)
{
  CreateDirectoryA((m_root / "Samples").c_str(), nullptr);
  const std::string kick = m_root / "Samples\\kick.wav";
  ASSERT_TRUE(PictureTestWriteWave(kick, ClipTestRamp(300, 64)));
  CAudEvent* external = NewClip();
  {
    CRegion region;
    // The region is opened by full path because the file lies outside the data folder. It ends
    // with this block, so afterwards the clip's body has to keep the file reference alive by
    // itself.
    ASSERT_EQ(1, region.Init(kick.c_str()));
    region.GetFileRef()->SetExternal(TRUE);  // as an import used in place
    ASSERT_EQ(1, CAudEventImp::AllocImp(external->GetImpRef()));
    ASSERT_EQ(1, external->GetImp()->PasteRegion(region, 0));
  }
  CAudEvent* inData = RampClip("take.wav", -100, 80);
  const std::vector<int16_t> externalSamples = Samples(external), dataSamples = Samples(inData);

  CGlobalMemFile image;
  SaveSong(image.File(), {external, inData});
  const long end = image.File().GetPosition();
  const ArchiveTestChunk chunk = ArchiveTestParse(image.Bytes(end));
  ASSERT_EQ(2u, chunk.files.size());
  // The star marks a name stored as a full path. A name without it is joined to whatever data
  // folder is set when the chunk is read.
  EXPECT_EQ("*" + kick, chunk.files[0].name);
  EXPECT_EQ("take.wav", chunk.files[1].name);

  // The data folder moves; the song follows it.
  DestroyClips();
  const std::string moved = m_root / "Moved";
  CreateDirectoryA(moved.c_str(), nullptr);
  ASSERT_TRUE(MoveFileA(DataFile("take.wav").c_str(), (moved + "\\take.wav").c_str()));
  // The folder is given with its closing backslash, so joining it to the name must not add
  // another.
  SetDataFolder(moved + "\\");

  // GetFileRefs works on its own copy of the image and lists the files without making clips. Like
  // ReadChunk, it leaves the position at the end of the chunk.
  CGlobalMemFile listed(image.Bytes(end));
  CStringPtrArray paths, seconds;
  ASSERT_EQ(1, CAudArchive::GetFileRefs(listed.File(), paths, seconds));
  ASSERT_EQ(2, paths.GetCount());
  ASSERT_EQ(2, seconds.GetCount());
  EXPECT_STREQ(kick.c_str(), *paths[0]);
  EXPECT_STREQ((moved + "\\take.wav").c_str(), *paths[1]) << "one backslash between folder and name";
  EXPECT_STREQ("", *seconds[1]);
  EXPECT_EQ(chunk.end, static_cast<size_t>(listed.File().GetPosition()));
  // The arrays hold pointers to strings that belong to the caller, so both lists are freed entry
  // by entry.
  for (int i = 0; i < 2; ++i) {
    delete paths[i];
    delete seconds[i];
  }

  CGlobalMemFile reread(image.Bytes(end));
  ASSERT_EQ(1, CAudArchive::ReadChunk(reread.File()));
  EXPECT_EQ(0, theAudHR);
  const std::vector<CAudEvent*> clips = ReadRecords(reread.File(), 2);
  ASSERT_NE(nullptr, clips[0]);
  ASSERT_NE(nullptr, clips[1]);
  EXPECT_EQ(externalSamples, Samples(clips[0]));
  EXPECT_EQ(dataSamples, Samples(clips[1]));
  CFileRef* kickRef = clips[0]->GetImp()->GetRegion(0).GetFileRef();
  EXPECT_TRUE(kickRef->IsExternal());
  EXPECT_TRUE(kickRef->IsArchived());
  // Case is ignored, so a path that differs only in the spelling of its letters still counts as
  // the same file.
  EXPECT_EQ(0, lstrcmpiA((moved + "\\take.wav").c_str(), clips[1]->GetImp()->GetRegion(0).GetFileRef()->GetFileName()));
}

// A chunk made by hand in each version, with one event record in the form
// of that version.
TEST_F(ArchiveRoundTripTest, EventRecordsFollowTheVersionOfTheChunkReadLast)
{
  ASSERT_TRUE(PictureTestWriteWave(DataFile("v.wav"), ClipTestRamp(40, 10)));
  const struct
  {
    const char* tag;
    // Whether the event record carries these fields in that version; where it doesn't, the clip
    // must come back with the default.
    bool volume, material;
    AudStatus status;
  } cases[] = {{"evnt", false, false, AudStatusOk},
               {"aud1", true, false, AudStatusOk},
               {"aud2", true, true, AudStatusOk},
               {"aud3", true, true, AudStatusEngineError}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    // Four characters are copied, so the tag goes in without its closing zero.
    std::vector<unsigned char> bytes(c.tag, c.tag + 4);
    // The sum is 32: the size word and the body count, the body's identifier and region count, and
    // four words for the region. The file table starts right after them.
    ArchiveTestAppend32(bytes, 8 + 8 + 16);  // T: one body of one region
    ArchiveTestAppend32(bytes, 1);
    ArchiveTestAppend32(bytes, 77);          // the body's identifier
    ArchiveTestAppend32(bytes, 1);
    for (int32_t field : {1, 0, 2, 6})       // file 1, position 0, offset 2, length 6
      ArchiveTestAppend32(bytes, field);
    bytes.insert(bytes.end(), {'f', 'r', 'e', 'f'});
    ArchiveTestAppend32(bytes, 1);
    ArchiveTestAppendText(bytes, "v.wav");
    // Each file has a second string after its name, empty here; without it the reader would take
    // the following bytes for it.
    ArchiveTestAppendText(bytes, "");
    const size_t chunkEnd = bytes.size();
    ArchiveTestAppend32(bytes, 0);
    ArchiveTestAppend32(bytes, 12);          // hot spot
    ArchiveTestAppendText(bytes, "vox");
    if (c.volume)
      ArchiveTestAppend32(bytes, 20000);
    if (c.material)
      ArchiveTestAppend32(bytes, 12);
    // The identifier 77 ties the record to the body above. It comes last, so a reader expecting a
    // volume in an evnt record would take 77 for the volume and run past the end.
    ArchiveTestAppend32(bytes, 77);

    CGlobalMemFile image(bytes);
    if (c.status != AudStatusOk) {
      // The unknown tag makes ReadChunk itself fail, so the event record is not read and there are
      // no clips to destroy in this round.
      EXPECT_EQ(0, CAudArchive::ReadChunk(image.File()));
      EXPECT_EQ(std::make_pair(c.status, 0x109u), LastError());
      continue;
    }
    ASSERT_EQ(1, CAudArchive::ReadChunk(image.File())) << std::hex << theAudHR;
    EXPECT_EQ(static_cast<long>(chunkEnd), image.File().GetPosition());
    const std::vector<CAudEvent*> clips = ReadRecords(image.File(), 1);
    ASSERT_NE(nullptr, clips[0]);
    // Ending exactly at the last byte shows that the record was read in the right form, with no
    // field skipped or added.
    EXPECT_EQ(static_cast<long>(bytes.size()), image.File().GetPosition());
    // Offset 2 and length 6 pick samples 2 to 7 of the ten in the file.
    EXPECT_EQ(ClipTestSpan(40, 2, 8), Samples(clips[0]));
    EXPECT_EQ(12, clips[0]->GetHotSpot());
    EXPECT_STREQ("vox", clips[0]->GetDescription());
    EXPECT_EQ(c.volume ? 20000 : CAudEvent::UnityVolume, clips[0]->GetVolume());
    EXPECT_EQ(c.material ? 12 : 1, clips[0]->GetMaterialType());
    // The file reference ends with the clip, so the next version starts without one.
    DestroyClips();
  }
}

// The work file's audio record: an id byte and a length word, then the
// chunk; the reader finds the chunk inside other data.
TEST_F(ArchiveRoundTripTest, ChunkFramedInsideADiskFile)
{
  CAudEvent* clip = RampClip("framed.wav", 7, 500);
  ASSERT_EQ(1, clip->Paste(100, clip));
  const std::vector<int16_t> samples = Samples(clip);
  const std::string path = m_root / "song.bin";
  long chunkStart = 0, chunkEnd = 0;
  {
    CRawDiskFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::OpenCreate));
    // Written with its closing zero this is 27 bytes, so the id lies at 27, the length word at 28
    // and the chunk starts at 32. Positions kept inside the chunk code must not assume a start of
    // 0.
    const char before[] = "song data before the audio";
    ASSERT_EQ(static_cast<long>(sizeof before), file.Write(before, sizeof before));
    const unsigned char id = 33;
    int32_t length = 0;
    ASSERT_EQ(1, file.Write(&id, 1));
    const long lengthAt = file.GetPosition();
    // A placeholder: the length is known only after SaveChunk, so the word is written again at the
    // same place afterwards.
    ASSERT_EQ(4, file.Write(&length, 4));
    chunkStart = file.GetPosition();
    ASSERT_EQ(1, CAudArchive::CreateChunk(file));
    ASSERT_EQ(1, CAudArchive::AddToChunk(clip));
    ASSERT_EQ(1, CAudArchive::SaveChunk());
    chunkEnd = file.GetPosition();
    // The length covers the chunk alone, without the id, the length word or the event record that
    // follows.
    length = chunkEnd - chunkStart;
    ASSERT_EQ(lengthAt, file.Seek(lengthAt, CFile::FromStart));
    ASSERT_EQ(4, file.Write(&length, 4));
    // Back to the end of the chunk, or the event record would overwrite its beginning.
    ASSERT_EQ(chunkEnd, file.Seek(chunkEnd, CFile::FromStart));
    ASSERT_EQ(1, CAudArchive::Write(file, clip));
    const char after[] = "and after it";
    // With more data behind the record, a reader that runs too far gets bytes instead of the end
    // of the file.
    ASSERT_EQ(static_cast<long>(sizeof after), file.Write(after, sizeof after));
    ASSERT_TRUE(file.Close());
  }
  DestroyClips();

  CRawDiskFile file;
  ASSERT_TRUE(file.Open(path.c_str(), CFile::OpenRead));
  ASSERT_EQ(chunkStart, file.Seek(chunkStart, CFile::FromStart));
  ASSERT_EQ(1, CAudArchive::ReadChunk(file)) << std::hex << theAudHR;
  EXPECT_EQ(chunkEnd, file.GetPosition());
  const std::vector<CAudEvent*> clips = ReadRecords(file, 1);
  // The samples come from framed.wav through the clip's regions, so the song file can be closed
  // before they are compared.
  file.Close();
  ASSERT_NE(nullptr, clips[0]);
  EXPECT_EQ(samples, Samples(clips[0]));
}

}  // namespace
