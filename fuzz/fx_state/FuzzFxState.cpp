// Fuzz target of the song's effect state record: each input is read into a
// new song (CSeqAudBridge::ReadFxState from a memory file holding it) with
// the tests' effect factory, whose plug-ins 1 to 3 are installed and keep
// their state images as they were loaded. What was read is then written
// (WriteFxState); that image must read back completely into another song
// and write again to the same bytes. Every insert, loop and plug-in made
// for an input is gone again after it.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "seqeng/model/audio/SeqAudBridge.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/tests/FxTestFactory.h"
#include "util/tests/GlobalMemFile.h"

namespace {

void Check(bool ok)
{
  if (!ok)
    std::abort();
}

// The song's effect state as WriteFxState writes it; false when it fails.
bool Written(CSeq* song, std::vector<unsigned char>* image)
{
  CGlobalMemFile file;
  if (!song->GetSeqAudBridge()->WriteFxState(file.File()))
    return false;
  *image = file.Bytes(file.File().GetPosition());
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static FxTest::Factory factory;
  CSeqAudBridge::UseFxFactory(&factory);
  const int live = FxTest::LiveObjects();

  CSeq* song = CSeq::Create();
  Check(song != nullptr);
  {
    CGlobalMemFile input(std::vector<unsigned char>(data, data + size));
    song->GetSeqAudBridge()->ReadFxState(input.File());
  }
  std::vector<unsigned char> image;
  Check(Written(song, &image));

  // Only installed plug-ins were loaded, each with a state of its own.
  CSeq* again = CSeq::Create();
  Check(again != nullptr);
  {
    CGlobalMemFile file(image);
    Check(again->GetSeqAudBridge()->ReadFxState(file.File()) == 1);
    Check(file.File().GetPosition() == static_cast<long>(image.size()));
  }
  std::vector<unsigned char> rewritten;
  Check(Written(again, &rewritten) && rewritten == image);

  CSeq::Destroy(again);
  CSeq::Destroy(song);
  Check(FxTest::LiveObjects() == live);
  return 0;
}
