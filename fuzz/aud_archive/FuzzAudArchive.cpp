// Fuzz target of the audio archive's readers: each input is the audio of a
// song as the work file holds it, an audio chunk followed by event records,
// in a memory file over a global block. Its file table is listed
// (GetFileRefs); the chunk is read (ReadChunk) and then its event records
// (Read) until the file ends or a record stops the reading. Every clip made
// gives samples from its start and its end, and goes before the next input.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include "audio/engine/archive/AudArchive.h"
#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/settings/StringPtrArray.h"
#include "audio/engine/tests/ArchiveImageSupport.h"
#include "fuzz/support/ArchiveFuzzEngine.h"
#include "util/strings/String.h"

namespace {

// Bounds on the work of one input, so that counts and lengths that claim
// millions cost no more than a small song.
const int kMaxRecords = 64;
const long kMaxSamples = 4096;

void ListFiles(const std::vector<unsigned char>& bytes)
{
  CGlobalMemFile image(bytes);
  CStringPtrArray paths, seconds;
  if (!CAudArchive::GetFileRefs(image.File(), paths, seconds))
    return;
  for (int i = 0; i < paths.GetCount(); ++i)
    delete paths.GetAt(i);
  for (int i = 0; i < seconds.GetCount(); ++i)
    delete seconds.GetAt(i);
}

// Reads samples from..to (at most kMaxSamples of them) into a buffer of
// exactly that size, so that a sample written past the request is a
// sanitizer report.
void ReadSamples(const CAudEvent* clip, long from, long to)
{
  // A damaged clip may start near the largest position: no signed overflow.
  if (from > std::numeric_limits<long>::max() - kMaxSamples)
    return;
  to = std::min(to, from + kMaxSamples);
  if (from >= to)
    return;
  std::vector<int16_t> samples(static_cast<size_t>(to - from));
  clip->GetWaveData(from, to, samples.data());
}

void ReadSong(const std::vector<unsigned char>& bytes)
{
  CGlobalMemFile image(bytes);
  CFile& file = image.File();
  if (!CAudArchive::ReadChunk(file))
    return;
  std::vector<CAudEvent*> clips;
  const long end = static_cast<long>(bytes.size());
  for (int i = 0; i < kMaxRecords && file.GetPosition() < end; ++i) {
    const long before = file.GetPosition();
    CAudEvent* clip = nullptr;
    if (CAudArchive::Read(file, &clip))
      clips.push_back(clip);
    // A dropped event (its body unknown) moves on to the next record; a
    // record that read nothing ends the reading.
    else if (file.GetPosition() == before)
      break;
  }
  for (const CAudEvent* clip : clips) {
    const long duration = clip->GetDuration();
    ReadSamples(clip, 0, duration);
    ReadSamples(clip, std::max(0L, duration - 256), duration);
  }
  for (CAudEvent* clip : clips)
    CAudEvent::Destroy(clip);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  // The scratch folder goes when the process ends. The engine is never
  // closed: at the end of the process its own static objects may be gone
  // before this one, and a host closes it before that anyway. Each input
  // leaves nothing of its own behind (its clips, the bodies of its chunk).
  static CTestFolder scratch("archive-fuzz");
  static CArchiveFuzzEngine* engine = new CArchiveFuzzEngine(scratch);
  if (!engine->IsOpen())
    std::abort();
  const std::vector<unsigned char> bytes(data, data + size);
  ListFiles(bytes);
  ReadSong(bytes);
  CArchiveFuzzEngine::ForgetLastChunk();
  return 0;
}
