// CAudArchive: the audio of a song inside its work file. Each audio event of
// a track's stream carries a small event record (Write, Read) naming its
// clip body; one audio chunk holds the bodies and the table of the wave
// files they use (CreateChunk, AddToChunk, SaveChunk; ReadChunk). One chunk
// at a time is collected, written or read.
//
// Writing: CreateChunk -> AddToChunk for every clip -> SaveChunk; the event
// records are written with Write before or after, into the same file.
// Reading: ReadChunk, then Read for each event record; the bodies of the
// chunk read last stay available until the next chunk is begun or the
// engine closes.
//
// Integer results are 1 for success and 0 for failure, with the cause in
// theAudHR (AudGetLastError): 0x8CA00109 for an unknown tag or a missing
// file table, 0x8CA00107 for a position outside the file, 0x8CA00105 for a
// record that falls short or does not hold together, 0x8CA00106 for a
// failed write.
#pragma once

#include "audio/engine/AudApi.h"

class CAudEvent;
class CFile;
class CStringPtrArray;

class VLWAUD_API CAudArchive
{
public:
  // Starts collecting bodies for a chunk to be written to file; 0 while
  // another chunk is pending or open.
  static int CreateChunk(CFile& file);
  // Adds the clip's body (once per body in the chunk, however often added);
  // 0 for a null clip or without a pending chunk. A clip without a body
  // adds nothing.
  static int AddToChunk(const CAudEvent* clip);
  // Writes the pending chunk at the file's position and ends it, leaving
  // the file at the chunk's end; 1 at once when nothing is pending.
  static int SaveChunk();
  // Reads the chunk at the file's position and keeps its bodies for Read,
  // leaving the file at the chunk's end. The whole chunk is checked first:
  // a damaged one changes nothing in memory. A wave file that cannot be
  // found does not stop it: its regions play silence but stay linked to it
  // (a save writes its name again), and theAudHR tells (the result is
  // still 1). 0 while a chunk is pending or without a driver file system.
  static int ReadChunk(CFile& file);

  // Writes the clip's event record: 0, the hot spot, the description, the
  // volume and the identifier of its body. 0 for a null clip.
  static int Write(CFile& file, const CAudEvent* clip);
  // Reads one event record (in the form of the chunk begun last) and makes
  // a new clip on its body. 0 (and *clip null) when the record falls short
  // (AUD_E_READ) or memory is short; also when its body is unknown or holds
  // no audio, which leaves theAudHR as it was: such an event is dropped.
  static int Read(CFile& file, CAudEvent** clip);

  // Reads the file table of the chunk at the file's position without
  // opening the files: each file's full path and second text, in table
  // order, as new strings the caller deletes (both arrays are emptied
  // first; on failure they stay empty). A name that cannot be resolved
  // gives an empty path and its cause in theAudHR (the result is still 1).
  // The file is left after the table.
  static int GetFileRefs(CFile& file, CStringPtrArray& paths, CStringPtrArray& seconds);

  // Prepares the audio of the bundle at path (a RIFF WAVE file on the disk)
  // for the song read from it next: its wave data are copied into a new
  // file of the data folder, which the song's "**" references then name,
  // and the wave device takes the bundle's sample rate. 1 at once without a
  // driver file system.
  static int PreLoadBundle(const char* path);
};
