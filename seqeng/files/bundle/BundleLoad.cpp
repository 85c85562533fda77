#include "seqeng/files/bundle/BundleLoad.h"

#include "audio/engine/archive/AudArchive.h"
#include "seqeng/files/bundle/BundleChunk.h"
#include "seqeng/files/bundle/GlobalBlock.h"
#include "seqeng/model/song/Seq.h"
#include "util/files/MemFile.h"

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
