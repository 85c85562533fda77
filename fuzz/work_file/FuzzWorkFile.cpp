// Fuzz target of the song file reader behind CSeq::Load: each input is a
// song file read into a new song from a memory file holding it (format
// detection first, so MIDI and RMID files take their own readers), with the
// engine open on the tests' driver library and the tests' effect factory,
// and with the input also stored under the path Load is given (older work
// files import their embedded audio from it). The audio files the input
// refers to are listed (GetAudioFileReferences). A song the hosts would
// keep is walked (fuzz/support/FuzzSongWalk.h), saved again in the format
// it was read in and loaded back. Every effect object made for an input
// must be gone after it.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "audio/engine/settings/StringPtrArray.h"
#include "fuzz/support/ArchiveFuzzEngine.h"
#include "fuzz/support/FuzzInputFile.h"
#include "fuzz/support/FuzzSongWalk.h"
#include "seqeng/model/audio/SeqAudBridge.h"
#include "seqeng/tests/FxTestFactory.h"
#include "util/strings/String.h"

namespace {

// A new song loaded from bytes, also stored in file; null when the result
// is one after which the hosts do not keep the song.
CSeq* Load(CFuzzInputFile& file, const std::vector<unsigned char>& bytes)
{
  file.Store(bytes.data(), bytes.size());
  CSeq* song = CSeq::Create();
  if (!song)
    std::abort();
  CGlobalMemFile image(bytes);
  if (FuzzIsSongKept(song->Load(image.File(), file.Path().c_str())))
    return song;
  CSeq::Destroy(song);
  return nullptr;
}

void ListAudioFiles(const std::vector<unsigned char>& bytes)
{
  CGlobalMemFile image(bytes);
  CStringPtrArray paths;
  CSeq::GetAudioFileReferences(image.File(), paths, 1);
  for (int i = 0; i < paths.GetCount(); ++i)
    delete paths.GetAt(i);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  // As in the archive's target, the engine stays open to the end of the
  // process; each input leaves nothing of its own behind.
  static CTestFolder scratch("work-file-fuzz");
  static CArchiveFuzzEngine* engine = new CArchiveFuzzEngine(scratch);
  static FxTest::Factory factory;
  static CFuzzInputFile input("fuzz-work-file");
  static CFuzzInputFile saved("fuzz-work-file-saved");
  if (!engine->IsOpen())
    std::abort();
  CSeqAudBridge::UseFxFactory(&factory);
  const int live = FxTest::LiveObjects();

  const std::vector<unsigned char> bytes(data, data + size);
  ListAudioFiles(bytes);
  if (CSeq* song = Load(input, bytes)) {
    FuzzWalkSong(song);
    std::vector<unsigned char> image;
    const bool written = FuzzSaveSong(song, song->GetFileType(), &image);
    CSeq::Destroy(song);
    if (written) {
      if (CSeq* again = Load(saved, image)) {
        FuzzWalkSong(again);
        CSeq::Destroy(again);
      }
    }
  }
  CArchiveFuzzEngine::ForgetLastChunk();
  // Every insert, loop and plug-in the songs took went with them.
  if (FxTest::LiveObjects() != live)
    std::abort();
  return 0;
}
