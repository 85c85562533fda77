// Writes the seed corpus of the audio archive's fuzz target into the folder
// given as the first argument: songs written by CAudArchive from clips made
// the way the archive tests make them (shared bodies, silence, several
// files, a clip pasted into itself, an empty body, a file outside the data
// folder, no clips at all), and a chunk made by hand in each version.
#include <cstdio>
#include <string>
#include <vector>

#include "audio/engine/archive/AudArchive.h"
#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/clips/AudEventImp.h"
#include "audio/engine/pictures/FileRef.h"
#include "audio/engine/tests/ArchiveImageSupport.h"
#include "fuzz/support/ArchiveFuzzEngine.h"

namespace {

class CSeedSong
{
public:
  explicit CSeedSong(CArchiveFuzzEngine& engine) : m_engine(engine) {}
  ~CSeedSong()
  {
    for (CAudEvent* clip : m_clips)
      CAudEvent::Destroy(clip);
  }
  CSeedSong(const CSeedSong&) = delete;
  CSeedSong& operator=(const CSeedSong&) = delete;

  // The clip goes with the song.
  CAudEvent* Adopt(CAudEvent* clip)
  {
    m_ok = m_ok && clip;
    if (clip)
      m_clips.push_back(clip);
    return clip;
  }
  CAudEvent* NewClip() { return Adopt(CAudEvent::Create()); }

  // A clip over the whole of a file of the data folder.
  CAudEvent* DataClip(const char* name)
  {
    CAudEvent* clip = NewClip();
    m_ok = m_ok && Append(clip, m_engine.DataFile(name), false);
    return clip;
  }

  // Appends a region over the whole of the file at path.
  bool Append(CAudEvent* clip, const std::string& path, bool external)
  {
    CRegion region;
    if (!clip || !region.Init(path.c_str()) || !CAudEventImp::AllocImp(clip->GetImpRef()))
      return false;
    if (external)
      region.GetFileRef()->SetExternal(TRUE);
    return clip->GetImp()->PasteRegion(region, clip->GetDuration()) == 1;
  }

  void Check(bool ok) { m_ok = m_ok && ok; }

  // Writes a chunk of the clips' bodies and then their event records as one
  // seed.
  void Save(const std::string& path, const std::vector<CAudEvent*>& clips)
  {
    CGlobalMemFile image;
    bool ok = CAudArchive::CreateChunk(image.File()) == 1;
    for (CAudEvent* clip : clips)
      ok = ok && CAudArchive::AddToChunk(clip) == 1;
    ok = CAudArchive::SaveChunk() == 1 && ok;
    for (CAudEvent* clip : clips)
      ok = ok && CAudArchive::Write(image.File(), clip) == 1;
    const std::vector<unsigned char> bytes = image.Bytes(image.File().GetPosition());
    m_ok = m_ok && ok && CTestFolder::WriteBytes(path, std::string(bytes.begin(), bytes.end()));
  }

  bool IsOk() const { return m_ok; }

private:
  CArchiveFuzzEngine& m_engine;
  std::vector<CAudEvent*> m_clips;
  bool m_ok = true;
};

// A chunk of one body of one region on "v.wav" under tag, and one event
// record in the form of that version.
std::string VersionSeed(const char* tag, bool volume, bool material)
{
  std::vector<unsigned char> bytes(tag, tag + 4);
  ArchiveTestAppend32(bytes, 8 + 8 + 16);
  ArchiveTestAppend32(bytes, 1);
  ArchiveTestAppend32(bytes, 77);
  ArchiveTestAppend32(bytes, 1);
  for (int32_t field : {1, 0, 2, 6})
    ArchiveTestAppend32(bytes, field);
  bytes.insert(bytes.end(), {'f', 'r', 'e', 'f'});
  ArchiveTestAppend32(bytes, 1);
  ArchiveTestAppendText(bytes, "v.wav");
  ArchiveTestAppendText(bytes, "");
  ArchiveTestAppend32(bytes, 0);
  ArchiveTestAppend32(bytes, 12);
  ArchiveTestAppendText(bytes, "vox");
  if (volume)
    ArchiveTestAppend32(bytes, 20000);
  if (material)
    ArchiveTestAppend32(bytes, 12);
  ArchiveTestAppend32(bytes, 77);
  return std::string(bytes.begin(), bytes.end());
}

} // namespace

int main(int argc, char** argv)
{
  if (argc != 2) {
    std::fprintf(stderr, "usage: seed_aud_archive FOLDER\n");
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  CTestFolder scratch("archive-seeds");
  CArchiveFuzzEngine engine(scratch);
  if (!engine.IsOpen()) {
    std::fprintf(stderr, "seed_aud_archive: the engine did not open with the tests' driver\n");
    return 1;
  }
  bool ok = true;
  {
    CSeedSong song(engine);
    CAudEvent* a = song.DataClip("a.wav");
    a->SetHotSpot(5);
    a->SetVolume(1000);
    song.Check(a->SetDescription("kick") == 1);
    CAudEvent* b = song.Adopt(a->CreateClone());
    if (b) {
      b->SetHotSpot(-7);
      song.Check(b->SetDescription("kick again") == 1);
    }
    CAudEvent* c = song.DataClip("c.wav");
    song.Check(c->InsertSilence(50, 30) == 1 && c->Delete(150, 170) == 1);
    CAudEvent* d = song.DataClip("d.wav");
    song.Check(song.Append(d, engine.DataFile("e.wav"), false) && d->Paste(60, d) == 1);
    CAudEvent* empty = song.NewClip();
    song.Check(CAudEventImp::AllocImp(empty->GetImpRef()) == 1);
    song.Save(folder + "song", {a, b, c, d, empty});

    const std::string kick = scratch.MakeFolders("Samples") + "\\kick.wav";
    song.Check(CTestFolder::WriteBytes(kick, RiffWave(Chunk("fmt ", FormatBody(1, 1, 44100, 16, 2)) +
                                                      Chunk("data", Ramp16(64, 300)))));
    CAudEvent* external = song.NewClip();
    song.Check(song.Append(external, kick, true));
    song.Save(folder + "external", {external, song.DataClip("v.wav")});
    song.Save(folder + "other-rate", {song.DataClip("slow.wav")});
    song.Save(folder + "no-clips", {});
    ok = song.IsOk();
  }
  ok = ok && CTestFolder::WriteBytes(folder + "version-evnt", VersionSeed("evnt", false, false)) &&
       CTestFolder::WriteBytes(folder + "version-aud1", VersionSeed("aud1", true, false)) &&
       CTestFolder::WriteBytes(folder + "version-aud2", VersionSeed("aud2", true, true));
  if (!ok) {
    std::fprintf(stderr, "seed_aud_archive: could not write the seeds into %s\n", folder.c_str());
    return 1;
  }
  return 0;
}
