#include "src32/wnx/shell/bundle/BundleSong.h"

#include "audio/engine/archive/AudArchive.h"
#include "audio/engine/compactor/AudDataCompactor.h"
#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/entry/AudLib.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/bundle/BundleChunk.h"
#include "util/files/MemFile.h"

namespace {

// A moveable global block, freed at the end of the scope.
class CGlobalBlock
{
public:
  explicit CGlobalBlock(HGLOBAL block = nullptr) : m_block(block) {}
  ~CGlobalBlock() { Free(); }
  void Free()
  {
    if (m_block) {
      while (GlobalUnlock(m_block)) {
      }
      GlobalFree(m_block);
    }
    m_block = nullptr;
  }
  // The block the memory file moved the old one to while growing it (the
  // reallocation let go of the old one).
  void Moved(HGLOBAL block) { m_block = block; }
  HGLOBAL Get() const { return m_block; }

  CGlobalBlock(const CGlobalBlock&) = delete;
  CGlobalBlock& operator=(const CGlobalBlock&) = delete;

private:
  HGLOBAL m_block;
};

// Saves song as a work file into memory and appends it to the bundle.
bool AppendSongImage(CSeq* song, const char* path)
{
  CGlobalBlock block(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 16));
  unsigned char* data = block.Get() ? static_cast<unsigned char*>(GlobalLock(block.Get())) : nullptr;
  if (!data)
    return false;
  CMemFile file(256);
  file.Open(data, 16);
  song->SetFileType(CSeq::WorkFile);
  const bool saved = song->Save(file) == CSeq::Ok;
  const long written = file.GetPosition();
  unsigned char* image = nullptr;
  long size = 0;
  const bool closed = file.Close(&image, &size);
  if (image)
    block.Moved(GlobalHandle(image));
  return saved && closed && AppendWrk4Chunk(path, image, written);
}

}  // namespace

bool CompactSongAudio(CSeq* song)
{
  CIntToTrackPtrDict* tracks = song->GetTracks();
  for (int t = 0; t < tracks->GetCount(); ++t) {
    CStreamPtrArray* streams = tracks->GetAt(t)->GetStreams();
    for (int s = 0; s < streams->GetCount(); ++s) {
      CStream* stream = streams->GetAt(s);
      for (int e = 0; e < stream->GetLength(); ++e) {
        const CAudEvent* clip = stream->GetRefAt(e, nullptr).GetAudEvent();
        if (clip && !CAudDataCompactor::Write(clip)) {
          CAudDataCompactor::Abort();
          return false;
        }
      }
    }
  }
  return CAudDataCompactor::Close() != 0;
}

BundleWriteResult WriteBundleSong(CSeq* song, const char* path)
{
  if (!CAudDataCompactor::CreateBundle(path))
    return BundleNotStarted;
  if (!CompactSongAudio(song)) {
    // The clips stayed on their files; what the compactor kept goes.
    CAudDataCompactor::EndBundle();
    // The cause stays for the caller to read.
    return AudStatusFromHR(theAudHR) == AudStatusAborted ? BundleAudioCancelled : BundleAudioFailed;
  }
  const bool appended = AppendSongImage(song, path);
  // The clips go back to their own files whatever happened to the image.
  const bool givenBack = CAudDataCompactor::EndBundle() != 0;
  return appended && givenBack ? BundleWritten : BundleSongFailed;
}

bool LoadBundle(CSeq* song, const char* path)
{
  // The song's chunk is looked for first: preparing the audio copies all of
  // a wave file's data into the data folder, which a file that turns out
  // to be no bundle would leave behind there.
  HGLOBAL memory = nullptr;
  long length = 0;
  if (!ReadWrk4Chunk(path, &memory, &length))
    return false;
  CGlobalBlock block(memory);
  if (!CAudArchive::PreLoadBundle(path))
    return false;
  CMemFile file(256);
  file.Open(static_cast<unsigned char*>(GlobalLock(memory)), length);
  // The results with which a song is kept count as read; an image that is
  // damaged or no song at all does not.
  const CSeq::FileResult result = song->Load(file, "");
  const bool loaded = result == CSeq::Ok || result == CSeq::AudioMissing || result == CSeq::LoopsTruncated ||
                      result == CSeq::EffectsLost;
  unsigned char* image = nullptr;
  long size = 0;
  file.Close(&image, &size);
  return loaded;
}
