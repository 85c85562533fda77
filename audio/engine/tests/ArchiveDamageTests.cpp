// Damaged audio chunks: each damage gives its error and changes nothing in
// memory (the clips, their wave-file references and the bodies of the chunk
// read before stay as they were). Wave files that cannot be found do not
// stop a chunk: their regions become silence and the status tells.
#include "audio/engine/tests/ArchiveTestSupport.h"

#include <functional>

namespace {

// What the live wave-file references are, in list order.
struct RefState
{
  // Copied into a string, so a snapshot stays readable after the reference it describes is gone.
  std::string name;
  // Part of the comparison because a failed read could leave the same files listed and still have
  // gained or lost a hold on one of them.
  long count;
  BOOL archived, external, autoDelete, bundle;
  bool operator==(const RefState& o) const
  {
    return name == o.name && count == o.count && archived == o.archived && external == o.external &&
           autoDelete == o.autoDelete && bundle == o.bundle;
  }
};

// Lets a failed comparison of two snapshots print the references in words instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const RefState& r)
{
  return out << r.name << " count " << r.count << " archived " << r.archived << " external " << r.external
             << " auto-delete " << r.autoDelete << " bundle " << r.bundle;
}

// Walks the engine's own list from its head. The snapshots are compared as vectors, so a change of
// order counts as a change too.
std::vector<RefState> LiveRefs()
{
  std::vector<RefState> refs;
  for (CFileRef* ref = CFileRef::GetFirst(); ref; ref = ref->GetNext())
    refs.push_back({ref->GetFileName(), ref->GetRefCount(), ref->IsArchived(), ref->IsExternal(),
                    ref->IsAutoDelete(), ref->IsBundle()});
  return refs;
}

class ArchiveDamageTest : public ArchiveTest
{
protected:
  // Two clips: a (three regions on a.wav around a silent gap) and b (one
  // region on b.wav). The image holds their chunk and then their records.
  void SaveTwoClips()
  {
    // The 120 samples split at 40 around 10 silent ones: regions of 40, 10 and 80 samples at
    // positions 0, 40 and 50, 130 samples in total.
    m_a = RampClip("a.wav", 0, 120);
    ASSERT_EQ(1, m_a->InsertSilence(40, 10));
    m_b = RampClip("b.wav", 500, 60);
    CGlobalMemFile image;
    SaveSong(image.File(), {m_a, m_b});
    // Cut at the file position, so the image ends with the last record written.
    m_image = image.Bytes(image.File().GetPosition());
    m_chunk = ArchiveTestParse(m_image);
  }

  // The event records are what follows the chunk's end; they can be put in a memory file of their
  // own because a record finds its body in the chunk read before, not in the same file.
  std::vector<unsigned char> Records() const
  {
    return std::vector<unsigned char>(m_image.begin() + static_cast<long>(m_chunk.end), m_image.end());
  }

  CAudEvent* m_a = nullptr;
  CAudEvent* m_b = nullptr;
  std::vector<unsigned char> m_image;
  // Its offsets index m_image, so the two must be replaced together.
  ArchiveTestChunk m_chunk;
};

// Gets a copy of the image to spoil and the layout of the undamaged one, from which it takes its
// offsets.
typedef std::function<void(std::vector<unsigned char>&, const ArchiveTestChunk&)> Damage;

TEST_F(ArchiveDamageTest, DamagedChunkGivesItsErrorAndChangesNothing)
{
  SaveTwoClips();
  const ArchiveTestChunk& c = m_chunk;
  const int32_t size = static_cast<int32_t>(m_image.size());
  // Makes a damage that overwrites one 32-bit field. The inner lambda captures by value because it
  // runs long after put has returned.
  auto put = [](size_t at, int32_t value) -> Damage {
    return [=](std::vector<unsigned char>& bytes, const ArchiveTestChunk&) { ArchiveTestPut32(bytes, at, value); };
  };
  // The file id of the first region; position, offset and length follow at 4, 8 and 12 bytes from
  // it.
  const size_t regionA = c.bodies[0].regions[0].at;
  // Worked offsets: the head takes 12 bytes (tag, table offset, body count), the first body 8 + 3
  // * 16, so the second starts at 68, its one region at 76 and the table at 92. A second region
  // there would need bytes up to 108. Table offsets count from byte 4, so an offset of 4 points at
  // byte 8, the body count. File ids count from 1 with 0 for silence; with two files, 3 is the
  // first id too high.
  const struct
  {
    const char* what;
    Damage damage;
    UINT code;
  } cases[] = {
      {"unknown tag", [](std::vector<unsigned char>& b, const ArchiveTestChunk&) { b[3] = '3'; }, 0x109},
      {"no file table", [](std::vector<unsigned char>& b, const ArchiveTestChunk& k) { b[k.tableAt] = 'F'; }, 0x109},
      {"table past the end", put(4, size), 0x107},
      {"negative table offset", put(4, -8), 0x107},
      {"table inside the head", put(4, 4), 0x107},
      {"body count past the table", put(8, 0x7FFFFFFF), 0x105},
      {"negative body count", put(8, -1), 0x105},
      {"region count past the table", put(c.bodies[0].at + 4, 0x10000000), 0x105},
      {"negative region count", put(c.bodies[0].at + 4, -1), 0x105},
      {"regions running into the table", put(c.bodies[1].at + 4, 2), 0x105},
      {"file count past the chunk", put(c.tableAt + 4, 1000), 0x105},
      {"negative file count", put(c.tableAt + 4, -1), 0x105},
      {"name longer than the file", put(c.files[0].at, 0x7FFFFFF0), 0x105},
      {"file id past the table", put(regionA, 3), 0x105},
      {"negative file id", put(regionA, -1), 0x105},
      {"negative region offset", put(regionA + 8, -1), 0x105},
      {"negative region length", put(regionA + 12, -5), 0x105},
      {"region ending past the largest file position", put(regionA + 8, 0x7FFFFFF0), 0x105},
      {"two bodies of one identifier", put(c.bodies[1].at, c.bodies[0].id), 0x105},
      {"clip longer than a clip can be",
       [](std::vector<unsigned char>& b, const ArchiveTestChunk& k) {
         ArchiveTestPut32(b, k.bodies[0].regions[0].at + 12, 0x7FFFFFF0);
         ArchiveTestPut32(b, k.bodies[0].regions[2].at + 12, 0x7FFFFFF0);
       },
       0x105},
  };

  // A good chunk read first, and clips made of its records.
  CGlobalMemFile good(m_image);
  // State has to exist before the damage, or a failed read that wiped it would go unnoticed.
  ASSERT_EQ(1, CAudArchive::ReadChunk(good.File()));
  CGlobalMemFile goodRecords(Records());
  // This clip must stay alive through the whole test. It holds the first body; without it,
  // destroying the clip made in expectNothingChanged would release that body, and the next check
  // would fail for no fault of the damaged chunk.
  ASSERT_NE(nullptr, ReadRecords(goodRecords.File(), 1)[0]);
  const std::vector<RefState> before = LiveRefs();
  // Two and not four: the clips in memory and the bodies just read share one reference for each
  // file.
  ASSERT_EQ(2u, before.size());
  auto expectNothingChanged = [&]() {
    EXPECT_EQ(before, LiveRefs());
    EXPECT_EQ(ClipTestSpan(0, 0, 40) + std::vector<int16_t>(10, 0) + ClipTestSpan(0, 40, 120), Samples(m_a));
    CGlobalMemFile records(Records());
    // Made directly through the archive and destroyed here, so that no clip of one check is left
    // over for the next.
    CAudEvent* clip = nullptr;
    EXPECT_EQ(1, CAudArchive::Read(records.File(), &clip)) << "the bodies read before are still there";
    CAudEvent::Destroy(clip);
  };

  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    // A fresh copy for each case, so the damages do not add up.
    std::vector<unsigned char> bytes = m_image;
    k.damage(bytes, c);
    CGlobalMemFile image(bytes);
    EXPECT_EQ(0, CAudArchive::ReadChunk(image.File()));
    EXPECT_EQ(std::make_pair(AudStatusEngineError, k.code), LastError());
    expectNothingChanged();
  }

  // Cut short anywhere.
  for (size_t cut = 0; cut < c.end; ++cut) {
    SCOPED_TRACE(cut);
    CGlobalMemFile image(std::vector<unsigned char>(m_image.begin(), m_image.begin() + static_cast<long>(cut)));
    EXPECT_EQ(0, CAudArchive::ReadChunk(image.File()));
    // Fetched once, so both checks look at the same status and code.
    const auto error = LastError();
    EXPECT_EQ(AudStatusEngineError, error.first);
    // Which code comes depends on the cut. One between bytes 8 and 91 leaves the table offset
    // whole but pointing past the end, the situation that gives 0x107 above; cuts inside other
    // fields may give 0x105.
    EXPECT_TRUE(error.second == 0x105 || error.second == 0x107) << std::hex << error.second;
    expectNothingChanged();
  }
}

TEST_F(ArchiveDamageTest, EventRecordCutShortMakesNoClip)
{
  SaveTwoClips();
  CGlobalMemFile good(m_image);
  ASSERT_EQ(1, CAudArchive::ReadChunk(good.File()));
  const std::vector<unsigned char> records = Records();
  const size_t first = records.size() / 2;  // two records of one size
  // Stops one byte short of a whole record, so each cut has to fail, the empty file included.
  for (size_t cut = 0; cut < first; ++cut) {
    SCOPED_TRACE(cut);
    CGlobalMemFile image(std::vector<unsigned char>(records.begin(), records.begin() + static_cast<long>(cut)));
    EXPECT_TRUE(ReadRecords(image.File(), 1)[0] == nullptr);
    EXPECT_EQ(std::make_pair(AudStatusEngineError, 0x105u), LastError());
  }
  // A description longer than what follows it.
  std::vector<unsigned char> bytes = records;
  // Byte 8 of the first record holds the length of its description; the rest of the record stays
  // intact.
  ArchiveTestPut32(bytes, 8, 0x7FFFFFF0);
  CGlobalMemFile image(bytes);
  EXPECT_TRUE(ReadRecords(image.File(), 1)[0] == nullptr);
  EXPECT_EQ(std::make_pair(AudStatusEngineError, 0x105u), LastError());
}

TEST_F(ArchiveDamageTest, FileThatCannotBeFoundBecomesSilence)
{
  const struct
  {
    const char* what;
    bool bundle;  // b's file stored as the bundle file, else deleted
    AudStatus status;
    UINT code;
  } cases[] = {{"file gone from the data folder", false, AudStatusFileRefFailed, 0x101},
               {"bundle file without a bundle read", true, AudStatusEngineError, 0x105}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    m_a = RampClip("a.wav", 0, 120);
    m_b = RampClip("b.wav", 500, 60);
    if (k.bundle)
      m_b->GetImp()->GetRegion(0).GetFileRef()->SetBundle(TRUE);
    // Taken while the file is still there, as the measure for the clip read back.
    const std::vector<int16_t> samplesA = Samples(m_a);
    CGlobalMemFile image;
    SaveSong(image.File(), {m_a, m_b});
    const std::vector<unsigned char> bytes = image.Bytes(image.File().GetPosition());
    EXPECT_EQ(k.bundle ? "**" : "b.wav", ArchiveTestParse(bytes).files[1].name);
    // With the clips gone, the reading has to look for b.wav itself instead of sharing a reference
    // they hold.
    DestroyClips();
    // In the bundle case b.wav stays in the data folder and the region still turns silent, because
    // the chunk names the file "**" and not "b.wav".
    if (!k.bundle) {
      ASSERT_TRUE(DeleteFileA(DataFile("b.wav").c_str()));
    }

    CGlobalMemFile reread(bytes);
    // A missing file does not make the call fail: it returns 1, and a caller learns of the loss
    // from the status alone.
    EXPECT_EQ(1, CAudArchive::ReadChunk(reread.File()));
    EXPECT_EQ(std::make_pair(k.status, k.code), LastError());
    const std::vector<CAudEvent*> clips = ReadRecords(reread.File(), 2);
    ASSERT_NE(nullptr, clips[0]);
    ASSERT_NE(nullptr, clips[1]);
    EXPECT_EQ(samplesA, Samples(clips[0]));
    // The silence keeps the stored length of 60 samples, so the clip does not shrink.
    EXPECT_EQ(std::vector<int16_t>(60, 0), Samples(clips[1]));
    EXPECT_TRUE(clips[1]->GetImp()->GetRegion(0).IsSilent());
    DestroyClips();
    // Removes the bundle case's file. The result is not checked, since in the first case the file
    // is already deleted.
    DeleteFileA(DataFile("b.wav").c_str());
  }
}

TEST_F(ArchiveDamageTest, StoredPositionsAreNumberedAnewFromTheLengths)
{
  SaveTwoClips();
  const std::vector<int16_t> samplesA = Samples(m_a);
  std::vector<unsigned char> bytes = m_image;
  const auto& regions = m_chunk.bodies[0].regions;
  ASSERT_EQ(3u, regions.size());
  // The position field lies 4 bytes into a region. The two stored values, 40 and 50, become 1000
  // and -3, and the read must still succeed.
  ArchiveTestPut32(bytes, regions[1].at + 4, 1000);
  ArchiveTestPut32(bytes, regions[2].at + 4, -3);
  DestroyClips();

  CGlobalMemFile image(bytes);
  ASSERT_EQ(1, CAudArchive::ReadChunk(image.File()));
  const std::vector<CAudEvent*> clips = ReadRecords(image.File(), 2);
  ASSERT_NE(nullptr, clips[0]);
  // Positions come from adding up the lengths: 0, then 40, then 40 + 10 = 50, with the end at 50 +
  // 80 = 130.
  EXPECT_EQ(130, clips[0]->GetDuration());
  EXPECT_EQ(samplesA, Samples(clips[0]));
  EXPECT_EQ(50, clips[0]->GetImp()->GetRegion(2).GetPosition());
}

}  // namespace
