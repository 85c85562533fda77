// The archive's calls in and out of turn, a chunk whose writing fails, and
// how long the bodies of a chunk live: as added while the chunk is pending,
// as long as a clip holds them once read, and no longer than the next chunk
// or the engine's close when no clip took them.
#include "audio/engine/tests/ArchiveTestSupport.h"

namespace {

// A file in memory whose writes fail once a number of bytes were written,
// or whose seeks fail.
class CFailingFile : public CFile
{
public:
  // The limit applies to the position in the file, not to the sum of bytes written.
  CFailingFile(long writable, bool seeksFail) : m_writable(writable), m_seeksFail(seeksFail) {}

  long GetPosition() const override { return m_position; }
  // Takes offsets from the start within what was written, the end included; others fail and leave
  // the position as it was.
  long Seek(long offset, SeekFrom from) override
  {
    if (m_seeksFail || from != FromStart || offset < 0 || offset > static_cast<long>(m_bytes.size()))
      return -1;
    return m_position = offset;
  }
  long Read(void*, long) override { return -1; }
  // Stores what fits below the limit and returns that count, as a full disk would. With a limit of
  // 20 and the position at 18, a write of 4 stores 2 and returns 2, and the next returns 0.
  long Write(const void* buffer, long count) override
  {
    const long allowed = m_writable - m_position < count ? m_writable - m_position : count;
    // Also keeps the indexing further down from touching an empty vector on a write of no bytes.
    if (allowed <= 0)
      return 0;
    // Grows the file when a write passes its end; writing over earlier bytes keeps what follows
    // them.
    if (m_bytes.size() < static_cast<size_t>(m_position + allowed))
      m_bytes.resize(static_cast<size_t>(m_position + allowed));
    std::memcpy(&m_bytes[static_cast<size_t>(m_position)], buffer, static_cast<size_t>(allowed));
    m_position += allowed;
    return allowed;
  }

private:
  long m_writable;
  bool m_seeksFail;
  long m_position = 0;
  std::vector<unsigned char> m_bytes;
};

using ArchiveLifetimeTest = ArchiveTest;

TEST_F(ArchiveLifetimeTest, CallsOutOfTurnAreRefused)
{
  CAudEvent* clip = RampClip("turn.wav", 0, 10);
  // The second file takes the calls that must be refused, so its position staying at 0 shows that
  // they wrote nothing.
  CGlobalMemFile image, other;
  EXPECT_EQ(0, CAudArchive::AddToChunk(clip)) << "no chunk created";
  EXPECT_EQ(1, CAudArchive::SaveChunk()) << "nothing pending";
  EXPECT_EQ(0, image.File().GetPosition());

  ASSERT_EQ(1, CAudArchive::CreateChunk(image.File()));
  EXPECT_EQ(0, CAudArchive::CreateChunk(other.File())) << "one chunk at a time";
  EXPECT_EQ(0, CAudArchive::AddToChunk(nullptr));
  EXPECT_EQ(0, CAudArchive::ReadChunk(other.File())) << "a chunk is pending";
  EXPECT_EQ(1, CAudArchive::AddToChunk(NewClip())) << "a clip without a body adds nothing";
  EXPECT_EQ(1, CAudArchive::SaveChunk());
  EXPECT_EQ(0, other.File().GetPosition());

  // A non-null start value, so the null found afterwards proves that a failed Read clears the
  // pointer.
  CAudEvent* read = reinterpret_cast<CAudEvent*>(1);
  EXPECT_EQ(0, CAudArchive::Write(image.File(), nullptr));
  EXPECT_EQ(0, CAudArchive::Read(image.File(), nullptr));
  EXPECT_EQ(0, CAudArchive::Read(other.File(), &read)) << "an empty file holds no record";
  EXPECT_EQ(nullptr, read);

  // Without a driver's file system nothing can be read.
  const long end = image.File().GetPosition();
  DestroyClips();
  AudClose();
  // Holds the chunk saved above, so the refusal comes from the closed engine and not from an empty
  // file.
  CGlobalMemFile closed(image.Bytes(end));
  EXPECT_EQ(0, CAudArchive::ReadChunk(closed.File()));
  // Refused before a single byte was read.
  EXPECT_EQ(0, closed.File().GetPosition());
}

TEST_F(ArchiveLifetimeTest, FailedWriteIsReportedAndArchivesNothing)
{
  CAudEvent* take = RampClip("take.wav", 0, 30);
  CGlobalMemFile whole;
  long size = 0;
  // Saved once in full to learn the size from which the limit inside the file table is worked out.
  SaveSong(whole.File(), {take}, &size);
  // A take no saved song names yet.
  take->GetImp()->GetRegion(0).GetFileRef()->SetArchived(FALSE);
  ASSERT_EQ(1, AudIsChanged());

  // A limit of 20 lets the 12-byte head and the 8 bytes before the first region through and stops
  // at the region itself. In the last case there is room for each write, but the table's offset
  // stands in the head and cannot be filled in without seeking back.
  const struct
  {
    const char* what;
    long writable;
    bool seeksFail;
    UINT code;
  } cases[] = {{"the tag", 0, false, 0x106},
               {"a region", 20, false, 0x106},
               {"the file table", size - 3, false, 0x106},
               {"the table's position", 1 << 20, true, 0x107}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    CFailingFile file(k.writable, k.seeksFail);
    // Succeeds in each round, which shows that a failed SaveChunk still ends the pending chunk: a
    // second one would be refused while the first was open.
    ASSERT_EQ(1, CAudArchive::CreateChunk(file));
    ASSERT_EQ(1, CAudArchive::AddToChunk(take));
    // The failure shows up here even when not one byte can be written; CreateChunk and AddToChunk
    // report success on such a file.
    EXPECT_EQ(0, CAudArchive::SaveChunk());
    EXPECT_EQ(std::make_pair(AudStatusEngineError, k.code), LastError());
    EXPECT_EQ(1, AudIsChanged()) << "the take is still no saved song's";
  }
  CGlobalMemFile image;
  SaveSong(image.File(), {take});
  // A save that succeeds marks the take's file as archived, so nothing counts as changed any
  // longer.
  EXPECT_EQ(0, AudIsChanged());
}

TEST_F(ArchiveLifetimeTest, PendingChunkWritesTheBodiesAsTheyWereAdded)
{
  CAudEvent* edited = RampClip("edited.wav", 0, 100);
  CAudEvent* dropped = RampClip("dropped.wav", 200, 50);
  CGlobalMemFile image, records;
  // The records go to a file of their own before the edits, as one of the clips is gone by the
  // time the chunk is saved.
  ASSERT_EQ(1, CAudArchive::Write(records.File(), edited));
  ASSERT_EQ(1, CAudArchive::Write(records.File(), dropped));
  const long recordsEnd = records.File().GetPosition();

  ASSERT_EQ(1, CAudArchive::CreateChunk(image.File()));
  ASSERT_EQ(1, CAudArchive::AddToChunk(edited));
  ASSERT_EQ(1, CAudArchive::AddToChunk(dropped));
  // Leaves 40 samples in the clip, while the chunk must still write the 100 it had when added.
  ASSERT_EQ(1, edited->Delete(0, 60));
  // Taken off the fixture's list first, or DestroyClips would destroy it a second time.
  m_clips.erase(std::find(m_clips.begin(), m_clips.end(), dropped));
  CAudEvent::Destroy(dropped);
  ASSERT_EQ(1, CAudArchive::SaveChunk()) << std::hex << theAudHR;
  const long end = image.File().GetPosition();
  DestroyClips();

  CGlobalMemFile reread(image.Bytes(end)), rereadRecords(records.Bytes(recordsEnd));
  ASSERT_EQ(1, CAudArchive::ReadChunk(reread.File()));
  const std::vector<CAudEvent*> clips = ReadRecords(rereadRecords.File(), 2);
  ASSERT_NE(nullptr, clips[0]);
  ASSERT_NE(nullptr, clips[1]);
  EXPECT_EQ(ClipTestRamp(0, 100), Samples(clips[0]));
  EXPECT_EQ(ClipTestRamp(200, 50), Samples(clips[1]));
}

TEST_F(ArchiveLifetimeTest, BodiesLiveWhileAClipHoldsThemOrUntilTheNextChunk)
{
  CGlobalMemFile image;
  SaveSong(image.File(), {RampClip("taken.wav", 0, 40), RampClip("untaken.wav", 100, 40)});
  const std::vector<unsigned char> bytes = image.Bytes(image.File().GetPosition());
  const size_t chunkEnd = ArchiveTestParse(bytes).end;
  // Half of the bytes after the chunk, which is one whole record as long as both records have the
  // same size.
  const std::vector<unsigned char> firstRecord(bytes.begin() + static_cast<long>(chunkEnd),
                                               bytes.begin() + static_cast<long>(chunkEnd + (bytes.size() - chunkEnd) / 2));
  DestroyClips();
  // Opens the record anew for each call, so it can be tried again after the bodies have changed.
  auto readFirst = [&]() {
    CGlobalMemFile record(firstRecord);
    return ReadRecords(record.File(), 1)[0];
  };
  // Asks the engine for a live reference to the path; a file that merely lies on the disk does not
  // count.
  auto live = [](const std::string& path) {
    char canonical[MAX_PATH];
    return CFileRef::Probe(path.c_str(), canonical, MAX_PATH) != nullptr;
  };

  CGlobalMemFile reread(bytes);
  ASSERT_EQ(1, CAudArchive::ReadChunk(reread.File()));
  CAudEvent* taken = readFirst();
  ASSERT_NE(nullptr, taken);
  EXPECT_TRUE(live(DataFile("untaken.wav"))) << "its body waits for a record";

  // The last clip of a body gone, its record finds nothing.
  DestroyClips();
  EXPECT_FALSE(live(DataFile("taken.wav")));
  // The record itself is unchanged, so the null means that its body is gone.
  EXPECT_EQ(nullptr, readFirst());

  // The next chunk begun, the body no clip took goes with its file.
  CGlobalMemFile next;
  // An empty chunk is enough to drop the bodies still waiting from the last read.
  ASSERT_EQ(1, CAudArchive::CreateChunk(next.File()));
  ASSERT_EQ(1, CAudArchive::SaveChunk());
  EXPECT_EQ(nullptr, CFileRef::GetFirst());

  // Closing the engine forgets the bodies of the chunk read last.
  CGlobalMemFile again(bytes);
  ASSERT_EQ(1, CAudArchive::ReadChunk(again.File()));
  AudClose();
  // Opened again before the record is tried, since a closed engine reads nothing and would give
  // null whether or not the bodies were forgotten.
  ASSERT_EQ(AudStatusOk, AudOpen(AudTestDriverPath().c_str(), 1, 16));
  SetDataFolder(m_dataDir);
  EXPECT_EQ(nullptr, readFirst());
  EXPECT_TRUE(PictureTestFileExists(DataFile("untaken.wav"))) << "archived files stay on the disk";
}

}  // namespace
