#include "src32/wnx/shell/bundle/BundleSong.h"

#include "audio/engine/compactor/AudDataCompactor.h"
#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/entry/AudLock.h"
#include "audio/engine/pictures/FileRef.h"
#include "seqeng/files/bundle/BundleChunk.h"
#include "seqeng/files/bundle/GlobalBlock.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "src32/wnx/shell/file/ReplacingSaveBox.h"
#include "seqeng/model/tracks/Track.h"
#include "util/files/MemFile.h"
#include "util/files/ReplacingSave.h"

namespace {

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
  if (!saved || !closed)
    return false;
  {
    // The views drew the clips that now play from the bundle while the
    // progress boxes let them paint, and opened its file to read them: it
    // is closed again, or the chunk could not be written into it.
    CAudIOLock lock;
    if (CFileRef* bundle = CFileRef::FindLive(path))
      if (bundle->IsOpen())
        bundle->Close();
  }
  return AppendWrk4Chunk(path, image, written);
}

// Writes the bundle's audio and then its song image into the file at path.
BundleWriteResult WriteBundleInto(CSeq* song, const char* path)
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

BundleWriteResult WriteBundleSong(CSeq* song, const char* path, CReplacingSave::OldFile* oldFile)
{
  if (oldFile)
    *oldFile = CReplacingSave::NoOldFile;
  // Writing over a file that clips still read from would destroy it.
  if (CFileRef::FindLive(path))
    return BundleNotStarted;
  CReplacingSave save(path, AskWriteInPlace);
  BundleWriteResult written = BundleAudioCancelled;
  if (!save.WritesNowhere()) {
    written = WriteBundleInto(song, save.WritePath());
    if (written == BundleWritten && save.Commit() != CReplacingSave::Committed)
      written = BundleSongFailed;
  }
  if (oldFile)
    *oldFile = save.FailureLeaves();
  return written;
}
