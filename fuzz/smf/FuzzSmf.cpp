// Fuzz target of the MIDI file readers: each input is read as a Standard
// MIDI File (ReadSmf) and as a RIFF RMID file (ReadRmid), each time into a
// new song from a memory file holding it, as CSeq::Load hands them a file.
// A song read with a result the hosts keep is walked (fuzz/support/
// FuzzSongWalk.h), written again in the form it was read in (WriteSmf0 or
// WriteSmf1, inside WriteRmid for RMID) and what was written is read back.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/support/FuzzSongWalk.h"
#include "seqeng/files/smf/SmfReader.h"
#include "seqeng/files/smf/SmfWriter.h"

namespace {

typedef void (*Reader)(CFile& file, CSeq* song, CSeq::FileResult& result);

// A new song read from bytes; null when the reader gave a result after
// which the hosts do not keep the song.
CSeq* Read(Reader reader, const std::vector<unsigned char>& bytes)
{
  CSeq* song = CSeq::Create();
  if (!song)
    std::abort();
  CGlobalMemFile file(bytes);
  CSeq::FileResult result = CSeq::Ok;
  reader(file.File(), song, result);
  if (FuzzIsSongKept(result))
    return song;
  CSeq::Destroy(song);
  return nullptr;
}

void Write(CSeq* song, bool rmid, std::vector<unsigned char>* image)
{
  CGlobalMemFile file;
  CSeq::FileResult result = CSeq::Ok;
  const CSeq::FileType type = song->GetFileType();
  const int format = type == CSeq::MidiFile0 || type == CSeq::RiffMidi0 ? 0 : 1;
  if (rmid)
    WriteRmid(file.File(), song, format, result);
  else if (format == 0)
    WriteSmf0(file.File(), song, result);
  else
    WriteSmf1(file.File(), song, result);
  if (result == CSeq::Ok)
    *image = file.Bytes(file.File().GetPosition());
}

void ReadWriteAndReadAgain(Reader reader, bool rmid, const std::vector<unsigned char>& input)
{
  CSeq* song = Read(reader, input);
  if (!song)
    return;
  FuzzWalkSong(song);
  std::vector<unsigned char> written;
  Write(song, rmid, &written);
  CSeq::Destroy(song);
  if (written.empty())
    return;
  if (CSeq* again = Read(reader, written)) {
    FuzzWalkSong(again);
    CSeq::Destroy(again);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const std::vector<unsigned char> input(data, data + size);
  ReadWriteAndReadAgain(ReadSmf, false, input);
  ReadWriteAndReadAgain(ReadRmid, true, input);
  return 0;
}
