// CEventArchive: the context of one audio chunk being written or read. The
// clip bodies, their regions and the wave-file references write and read
// their own records through it; it keeps the chunk's frame (its base, the
// offset of its file table, its length), the file table's ids and the
// bounds every read is checked against.
//
// Audio chunk (integers are 32-bit little-endian; positions after the tag
// are relative to the base, the position just after the tag):
//   tag "aud1" (read: "evnt", "aud1" or "aud2"; its index is the version)
//   T, the offset of the file table; N, the number of bodies
//   N body records: identifier, region count R, R region records
//     (file id, position, offset, length; file id 0 for silence)
//   at T: "fref", the number of file records M, M file records (two
//     archive strings: the stored name and a second text)
// An archive string is a length n and n bytes; n <= 0 reads as no text.
//
// Reading never trusts the file: a count or length that the bytes left
// cannot hold fails before anything is allocated, and CheckChunk walks a
// whole chunk before anything of it is made.
#pragma once

#include <cstdint>

#include "audio/engine/AudApi.h"

class CAudEventImp;
class CFile;
class CFileRef;
class CString;

class VLWAUD_API CEventArchive
{
public:
  // Versions of a chunk: the index of its tag in the tag table.
  enum { VersionEvnt = 0, VersionAud1 = 1, VersionAud2 = 2, VersionCount = 3 };
  // The version the writer writes.
  enum { WriteVersion = VersionAud1 };
  // The least number of bytes each kind of record takes.
  enum { BodyRecordBytes = 8, RegionRecordBytes = 16, FileRecordBytes = 8 };

  CEventArchive();
  // A chunk begun and not ended is given up (its file table emptied).
  ~CEventArchive();

  // Works on file from its position on. For reading, the file's end bounds
  // every read. 0 (AUD_E_SEEK) when the position or the end cannot be had.
  int Attach(CFile* file, int write);
  CFile* GetFile() const { return m_pFile; }

  // Writing: empties the archive's tables and writes the tag and a room
  // for T and N. Reading: reads the tag, the file table (opening the wave
  // files) and N; theAudHR becomes the last failure of a file reference (0
  // when none).
  int BeginChunk(int write);
  // Writing: fills in T and N and writes the file table; its references are
  // then marked archived. Reading: moves to the chunk's end. Either way the
  // file table is emptied.
  int EndChunk();
  // Gives up a chunk begun and not ended: its file table is emptied and
  // the archive may begin another.
  void Abandon();
  // Reads the M file records into the archive's file table.
  int ReadFileRefs(int32_t count);
  // One body record; the identifier is GetBodyID(body).
  int WriteBody(CAudEventImp* body);
  // One body record, entered in the archive's body map.
  int ReadBody();
  long GetBodyCount() const { return m_lBodies; }

  // Walks the chunk at the file's position as reading it would, making
  // nothing: 1 when its tags, positions, counts, lengths, file ids and body
  // identifiers all hold. The position is put back. Failures: AUD_E_CHUNK
  // for a tag, AUD_E_SEEK for a position, AUD_E_READ for anything else.
  int CheckChunk();
  // Reads the tag and T, moves to the file table and reads its "fref" and
  // its record count.
  int ReadChunkHead(int32_t* fileCount);

  int WriteLong(int32_t value);
  int ReadLong(int32_t* value);
  // Reads a count of records of at least recordBytes each: 0 (AUD_E_READ)
  // for a negative count or one that the bytes left cannot hold.
  int ReadCount(int32_t* count, long recordBytes);
  // Null writes an empty string.
  int WriteArchiveString(const char* text);
  // Null text skips the string.
  int ReadArchiveString(CString* text);

  // The id of ref in the file table being written, appending it when it
  // has none yet; 0 when out of memory.
  long GetFileRefID(CFileRef* ref);
  // The reference of a file id read (1-based); null for 0 or an entry that
  // could not be resolved.
  CFileRef* GetFileRefByIndex(int id) const;
  // Whether id names silence or an entry of the file table.
  bool IsFileRefID(int32_t id) const;

  // The version of the chunk last begun.
  static int GetArchiveVersion();
  // The index of tag in the tag table; -1 for an unknown tag.
  static int FindArchiveTag(int32_t tag);
  // The value that identifies body in the records of one chunk: its
  // address on the 32-bit product (folded to 32 bits where pointers are
  // wider).
  static int32_t GetBodyID(const CAudEventImp* body);

  CEventArchive(const CEventArchive&) = delete;
  CEventArchive& operator=(const CEventArchive&) = delete;

private:
  int WriteBytes(const void* bytes, long count);
  int ReadBytes(void* bytes, long count);
  int SeekTo(long position);

  CFile* m_pFile;
  int m_bWrite;
  long m_lPosition;  // the file's position, followed here
  long m_lEnd;       // the file's end (reading)
  long m_lLimit;     // reads stop here: the file's end, or T while bodies are read
  long m_lBase;      // the position after the tag
  long m_lTable;     // T
  long m_lLength;    // L, the chunk's length after the tag
  long m_lBodies;    // N
  int m_nVersion;    // of the chunk head read
  bool m_bBegun;
};
