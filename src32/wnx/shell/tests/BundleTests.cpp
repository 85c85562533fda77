// Bundles: the song and its audio written into one wave file and read back,
// the file as independent readers see it, and files that are no bundle or
// are cut short.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "audio/engine/compactor/AudDataCompactor.h"
#include "seqeng/tests/WorkFileAudioSupport.h"
#include "seqeng/files/bundle/BundleChunk.h"
#include "src32/wnx/shell/bundle/BundleSong.h"
#include "src32/wnx/shell/bundle/BundleWriteCommand.h"
#include "seqeng/realtime/transport/Transport.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/errors/MessageBoxSink.h"
#include "src32/wnx/shell/file/FileCommands.h"
#include "src32/wnx/shell/file/FilePaths.h"
#include "src32/wnx/shell/file/SongName.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/tests/FileDialogDriver.h"
#include "tests/support/boxes/BoxAnswerer.h"

using namespace WorkTest;

namespace {

// One top-level chunk of a file: its id, the offset of its data and its
// stated size.
struct TopChunk
{
  std::string id;
  size_t data;
  uint32_t size;
};

std::vector<char> ReadAll(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::vector<char>& bytes)
{
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Walks the file's top-level chunks (each followed by a pad byte when its
// size is odd); the walk stops at a chunk that does not fit.
std::vector<TopChunk> TopChunks(const std::vector<char>& bytes)
{
  std::vector<TopChunk> chunks;
  size_t at = 0;
  while (at + 8 <= bytes.size()) {
    uint32_t size;
    std::memcpy(&size, &bytes[at + 4], 4);
    if (size > bytes.size() - at - 8)
      break;
    chunks.push_back({std::string(&bytes[at], 4), at + 8, size});
    at += 8 + size + (size & 1);
  }
  return chunks;
}

class Bundle : public AudioFixture
{
protected:
  void TearDown() override
  {
    CAudDataCompactor::Abort();
    AudioFixture::TearDown();
  }

  // A clip of one region over samples offset..offset+length-1 of a new
  // ramp file.
  CAudEvent* RampPiece(const std::string& name, int base, int count, long offset, long length)
  {
    CAudEvent* clip = RampClip(name, base, count);
    clip->GetImp()->GetRegion(0).Indent(offset);
    clip->GetImp()->GetRegion(0).SetLength(length);
    return clip;
  }

  // A song of two audio tracks: pieces of two files, one clip twice.
  CSeq* SongWithAudio()
  {
    CSeq* song = NewSong(CSeq::MidiFile1);
    CAudEvent* verse = RampPiece("verse.wav", 0, 3000, 500, 1500);
    CAudEvent* chorus = RampPiece("chorus.wav", -30000, 60000, 1000, 50001);
    AudioTrack(song, 1, {verse, chorus});
    AudioTrack(song, 2, {ClipOver(DataFile("verse.wav"), 0, 1000), verse});
    return song;
  }

  static void AudioTrack(CSeq* song, int number, std::initializer_list<CAudEvent*> clips)
  {
    CTrack* track = CTrack::Create(song, number);
    track->SetPort(-1);
    CStream* stream = CStream::Create(track, 1, CStream::RecordInTrack);
    long time = 0;
    for (CAudEvent* clip : clips) {
      AddWave(stream, clip, time);
      time += 960;
    }
  }

  // Every clip of the song, track by track, as samples and as the file of
  // its first region.
  static std::vector<std::vector<int16_t>> SongAudio(CSeq* song, std::vector<CFileRef*>* files = nullptr)
  {
    std::vector<std::vector<int16_t>> audio;
    CIntToTrackPtrDict* tracks = song->GetTracks();
    for (int t = 0; t < tracks->GetCount(); ++t) {
      CStreamPtrArray* streams = tracks->GetAt(t)->GetStreams();
      for (int s = 0; s < streams->GetCount(); ++s) {
        CStream* stream = streams->GetAt(s);
        for (int e = 0; e < stream->GetLength(); ++e) {
          const CAudEvent* clip = stream->GetRefAt(e, nullptr).GetAudEvent();
          if (!clip)
            continue;
          audio.push_back(Samples(clip));
          if (files)
            files->push_back(clip->GetImp()->GetRegion(0).GetFileRef());
        }
      }
    }
    return audio;
  }

  size_t DataFolderFiles() const
  {
    size_t count = 0;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((m_dataDir + "\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
      do
        count += (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : 1;
      while (FindNextFileA(find, &data));
      FindClose(find);
    }
    return count;
  }

  std::string BundlePath(const char* name = "song.bun") const { return m_root / name; }
};

TEST_F(Bundle, WrittenAndReadBackRestoresEveryClipSampleBySample)
{
  CSeq* song = SongWithAudio();
  std::vector<CFileRef*> filesBefore;
  const auto audio = SongAudio(song, &filesBefore);
  const std::string path = BundlePath();

  ASSERT_EQ(BundleWritten, WriteBundleSong(song, path.c_str())) << std::hex << theAudHR;

  // The song itself plays from its own files again.
  std::vector<CFileRef*> filesAfter;
  EXPECT_EQ(audio, SongAudio(song, &filesAfter));
  EXPECT_EQ(filesBefore, filesAfter);
  EXPECT_EQ(CSeq::WorkFile, song->GetFileType());

  CSeq* loaded = NewSong();
  ASSERT_TRUE(LoadBundle(loaded, path.c_str())) << std::hex << theAudHR;
  std::vector<CFileRef*> filesLoaded;
  EXPECT_EQ(audio, SongAudio(loaded, &filesLoaded));
  // The audio lives in one data file made from the bundle, not in the bundle.
  for (CFileRef* file : filesLoaded) {
    EXPECT_EQ(filesLoaded[0], file);
    EXPECT_NE(0, lstrcmpiA(path.c_str(), file->GetFileName()));
  }
}

TEST_F(Bundle, TheSongFollowsTheWaveFormAsAWrk4ChunkWithItsPadByte)
{
  CSeq* song = SongWithAudio();
  const std::string path = BundlePath();
  ASSERT_EQ(BundleWritten, WriteBundleSong(song, path.c_str()));

  const std::vector<char> bytes = ReadAll(path);
  const auto chunks = TopChunks(bytes);
  ASSERT_EQ(2u, chunks.size());
  EXPECT_EQ("RIFF", chunks[0].id);
  EXPECT_EQ("WAVE", std::string(&bytes[chunks[0].data], 4));
  EXPECT_EQ("wrk4", chunks[1].id);
  const size_t end = chunks[1].data + chunks[1].size + (chunks[1].size & 1);
  EXPECT_EQ(bytes.size(), end);
  // The wave data: samples 0..1999 of one file and 50001 of the other.
  const PictureTestFile wave = PictureTestReadFile(path);
  EXPECT_EQ(1u, wave.channels);
  EXPECT_EQ(44100u, wave.rate);
  EXPECT_EQ(2u * (2000 + 50001), wave.dataBytes);

  // An image of odd length: the size field holds it, one pad byte follows.
  const std::string plain = BundlePath("plain.wav");
  ASSERT_TRUE(PictureTestWriteWave(plain, ClipTestRamp(0, 10)));
  const char image[] = "odd";
  ASSERT_TRUE(AppendWrk4Chunk(plain.c_str(), image, 3));
  const std::vector<char> odd = ReadAll(plain);
  const auto oddChunks = TopChunks(odd);
  ASSERT_EQ(2u, oddChunks.size());
  EXPECT_EQ(3u, oddChunks[1].size);
  EXPECT_EQ(odd.size(), oddChunks[1].data + 4);
  EXPECT_EQ("odd", std::string(&odd[oddChunks[1].data], 3));
  HGLOBAL block = nullptr;
  long length = 0;
  ASSERT_TRUE(ReadWrk4Chunk(plain.c_str(), &block, &length));
  EXPECT_EQ(3, length);
  EXPECT_EQ(0, std::memcmp(GlobalLock(block), "odd", 3));
  GlobalUnlock(block);
  GlobalFree(block);
}

TEST_F(Bundle, ASongWithoutAudioGivesAOneSampleWaveForm)
{
  CSeq* song = NewSong();
  CTrack::Create(song, 1)->SetName("only MIDI");
  const std::string path = BundlePath();
  ASSERT_EQ(BundleWritten, WriteBundleSong(song, path.c_str())) << std::hex << theAudHR;

  const PictureTestFile wave = PictureTestReadFile(path);
  EXPECT_EQ(44100u, wave.rate);
  EXPECT_EQ(16u, wave.bits);
  EXPECT_EQ(1u, wave.channels);
  EXPECT_EQ(std::vector<int16_t>{0}, wave.data);
  CSeq* loaded = NewSong();
  ASSERT_TRUE(LoadBundle(loaded, path.c_str())) << std::hex << theAudHR;
  CTrack* track = TrackOf(loaded, 1);
  ASSERT_NE(nullptr, track);
  EXPECT_STREQ("only MIDI", track->GetName());
}

TEST_F(Bundle, APlainWaveFileIsNoBundle)
{
  const std::string plain = BundlePath("plain.wav");
  ASSERT_TRUE(PictureTestWriteWave(plain, ClipTestRamp(0, 100)));
  HGLOBAL block = reinterpret_cast<HGLOBAL>(1);
  long length = -1;
  EXPECT_FALSE(ReadWrk4Chunk(plain.c_str(), &block, &length));
  EXPECT_EQ(nullptr, block);
  EXPECT_EQ(0, length);
  CSeq* song = NewSong();
  const size_t dataFiles = DataFolderFiles();
  EXPECT_FALSE(LoadBundle(song, plain.c_str()));
  EXPECT_EQ(0, song->GetTracks()->GetCount());
  // Nothing of the wave file was copied into the data folder.
  EXPECT_EQ(dataFiles, DataFolderFiles());
}

TEST_F(Bundle, AChunkThatHoldsNoSongIsNotLoaded)
{
  const std::string plain = BundlePath("plain.wav");
  ASSERT_TRUE(PictureTestWriteWave(plain, ClipTestRamp(0, 100)));
  const char junk[] = "this is not a work file at all";
  ASSERT_TRUE(AppendWrk4Chunk(plain.c_str(), junk, sizeof junk));
  CSeq* song = NewSong();
  EXPECT_FALSE(LoadBundle(song, plain.c_str()));
}

TEST_F(Bundle, ABundleCutShortLoadsWithAnErrorAndNoCrash)
{
  CSeq* song = SongWithAudio();
  const std::string path = BundlePath();
  ASSERT_EQ(BundleWritten, WriteBundleSong(song, path.c_str()));
  const std::vector<char> bytes = ReadAll(path);
  const auto chunks = TopChunks(bytes);
  ASSERT_EQ(2u, chunks.size());
  const size_t cuts[] = {
      chunks[1].data + chunks[1].size / 2,  // within the song image
      chunks[1].data,                       // right after the chunk's header
      chunks[1].data - 4,                   // within the chunk's header
      chunks[0].data + 1000,                // within the wave data
      30,                                   // within the format
      10,                                   // within the form's header
      0};
  for (size_t cut : cuts) {
    const std::string cutPath = BundlePath("cut.bun");
    WriteAll(cutPath, std::vector<char>(bytes.begin(), bytes.begin() + static_cast<long>(cut)));
    CSeq* loaded = NewSong();
    EXPECT_FALSE(LoadBundle(loaded, cutPath.c_str())) << "cut at " << cut;
    AudClearHR();
  }
}

// The program around the bundle command, as the tests set it.
class CBundleHost : public IBundleWriteHost
{
public:
  bool changed = false;
  bool saveSucceeds = true;
  int saves = 0;
  bool CurrentSongChanged() override { return changed; }
  std::string CurrentSongTitle() override { return "Demo.wrk"; }
  bool SaveCurrentSong() override
  {
    ++saves;
    if (saveSucceeds)
      changed = false;
    return saveSucceeds;
  }
  HWND BoxOwner() override { return nullptr; }
  std::string BoxCaption() override { return "Bundle test"; }
};

// Each case: the song's state, the answer to the question, whether File
// Save succeeds, whether the compactor is already busy and whether the
// bundle's folder exists; what the command returns (a cancel, or a save
// asked for first that did not happen, is no bundle written), whether the
// bundle is written, how often File Save ran and the box it shows.
struct WriteCommandCase
{
  const char* name;
  bool changed;
  int answer;
  bool saveSucceeds;
  bool busy;
  bool folderExists;
  BundleCommandResult result;
  bool written;
  int saves;
  const char* box;
};

const WriteCommandCase kWriteCommandCases[] = {
    {"unchanged song", false, 0, true, false, true, BundleCommandWritten, true, 0, nullptr},
    {"changed, declined", true, IDCANCEL, true, false, true, BundleCommandDeclined, false, 0, kBundleMustSaveText},
    {"changed, save fails", true, IDOK, false, false, true, BundleCommandDeclined, false, 1, kBundleMustSaveText},
    {"changed, saved", true, IDOK, true, false, true, BundleCommandWritten, true, 1, kBundleMustSaveText},
    {"compactor busy", false, 0, true, true, true, BundleCommandFailed, false, 0, kBundleOutOfMemoryText},
    {"audio not written", false, 0, true, false, false, BundleCommandFailed, false, 0, kBundleDiskFullText},
};

TEST_F(Bundle, TheCommandAsksToSaveFirstAndReportsWhatFailed)
{
  for (const WriteCommandCase& c : kWriteCommandCases) {
    SCOPED_TRACE(c.name);
    CSeq* song = SongWithAudio();
    const std::string path = c.folderExists ? BundlePath("command.bun") : BundlePath("no-such-folder\\command.bun");
    DeleteFileA(path.c_str());
    const std::string other = BundlePath("other.bun");
    if (c.busy) {
      ASSERT_TRUE(CAudDataCompactor::CreateBundle(other.c_str()));
    }
    CBundleHost host;
    host.changed = c.changed;
    host.saveSucceeds = c.saveSucceeds;
    BundleCommandResult result;
    std::vector<vlwtest::SeenBox> seen;
    {
      vlwtest::BoxAnswerer answerer(std::vector<int>{c.answer ? c.answer : IDOK});
      result = WriteBundle(song, path.c_str(), host);
      seen = answerer.Seen();
    }
    if (c.busy)
      CAudDataCompactor::Abort();
    AudClearHR();

    EXPECT_EQ(c.result, result);
    EXPECT_EQ(c.saves, host.saves);
    EXPECT_EQ(c.written, GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES);
    if (c.written) {
      const auto chunks = TopChunks(ReadAll(path));
      ASSERT_EQ(2u, chunks.size());
      EXPECT_EQ("wrk4", chunks[1].id);
    }
    if (!c.box) {
      EXPECT_TRUE(seen.empty());
      continue;
    }
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ("Bundle test", seen[0].caption);
    if (c.box == kBundleMustSaveText)
      EXPECT_EQ("Demo.wrk must be saved before the bundle file can be written.  Save it now?", seen[0].text);
    else
      EXPECT_EQ(c.box, seen[0].text);
  }
}

// The boxes the file commands show; their questions get No.
std::vector<std::string> s_fileBoxes;
int RecordFileBox(HWND, const char* text, const char*, UINT type)
{
  s_fileBoxes.push_back(text ? text : "");
  return (type & MB_TYPEMASK) == MB_OK ? IDOK : IDNO;
}

TEST_F(Bundle, SaveAsWritesABundleThatFileOpenReadsBackSampleBySample)
{
  g_hInstance = GetModuleHandleA(nullptr);
  s_fileBoxes.clear();
  SetShellMessageBoxFunction(RecordFileBox);
  const std::string bundle = BundlePath("moved.bun");
  SetLastFolder(bundle.substr(0, bundle.rfind('\\')).c_str());
  CSeq* song = SongWithAudio();
  m_songs.erase(std::find(m_songs.begin(), m_songs.end(), song));
  const auto audio = SongAudio(song);
  CurrentSeq = song;
  SetSongFileName("");
  ChangeCounter = 0;

  {
    FileDialogDriver dialogs({"moved.bun"});
    EXPECT_TRUE(SaveSongFileAs(true, nullptr));
    EXPECT_EQ(1u, dialogs.Captions().size());
  }
  EXPECT_TRUE(s_fileBoxes.empty());
  EXPECT_EQ(CSeq::WorkFile, song->GetFileType());
  EXPECT_TRUE(IsSongUntitled()) << "a bundle does not name the song";

  ASSERT_TRUE(OpenFileCommand(bundle.c_str()));
  EXPECT_NE(song, CurrentSeq);
  EXPECT_EQ(audio, SongAudio(CurrentSeq));
  EXPECT_TRUE(IsSongUntitled());
  EXPECT_NE(0u, ChangeCounter) << "an opened bundle is a song still to be saved";

  // A plain wave file is no song: the message, and the bundle's song stays.
  const std::string plain = BundlePath("plain.wav");
  ASSERT_TRUE(PictureTestWriteWave(plain, ClipTestRamp(0, 100)));
  CSeq* opened = CurrentSeq;
  s_fileBoxes.clear();
  EXPECT_FALSE(OpenFileCommand(plain.c_str()));
  ASSERT_EQ(2u, s_fileBoxes.size()) << "the question about the changes, then the message";
  EXPECT_EQ(LoadProgramString(IDS_NOT_A_SONG_FILE), s_fileBoxes[1]);
  EXPECT_EQ(opened, CurrentSeq);
  EXPECT_EQ(audio, SongAudio(CurrentSeq));

  CTransport::SetPlaySeq(nullptr);
  // Opening the bundle made the application selection over its song: it
  // goes with the song, as when the program closes it.
  DestroyAppSelection();
  CSeq::Destroy(CurrentSeq);
  CurrentSeq = nullptr;
  ChangeCounter = 0;
  SetShellMessageBoxFunction(nullptr);
}

// Writes a bundle for the host-side check (soxi) into the folder
// VLW_BUNDLE_OUT names: song.bun and song.frames (its sample count).
TEST_F(Bundle, HostOutput)
{
  const char* out = std::getenv("VLW_BUNDLE_OUT");
  if (!out)
    GTEST_SKIP() << "VLW_BUNDLE_OUT is not set (run by the host-side check)";
  const std::string path = std::string(out) + "\\song.bun";
  ASSERT_EQ(BundleWritten, WriteBundleSong(SongWithAudio(), path.c_str())) << std::hex << theAudHR;
  std::ofstream(std::string(out) + "\\song.frames") << (2000 + 50001) << "\n";
}

}  // namespace
