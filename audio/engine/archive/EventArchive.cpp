/*
 * Writes and reads the frame of an audio chunk and the plain values inside it, while bodies and
 * file references handle their own records through the same object. Attach sets the file and its
 * bounds, then BeginChunk, WriteBody or ReadBody, and EndChunk follow in that order. The file
 * table lies behind the bodies but is needed before them, so reading jumps to it and back, and
 * writing fills in T and N at the end. The tables themselves are process-wide in ArchiveTables(),
 * which is why a second chunk cannot begin while one is open.
 */
#include "audio/engine/archive/EventArchive.h"

#include <cstring>
#include <new>

#include "audio/engine/archive/ArchiveTables.h"
#include "audio/engine/clips/AudEventImp.h"
#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/pictures/FileRef.h"
#include "util/containers/TypedSet.h"
#include "util/files/File.h"
#include "util/memory/UtilHeap.h"
#include "util/strings/String.h"

namespace {

// A tag as the 32-bit value its four characters make in file order.
constexpr int32_t EventArchiveTag(char a, char b, char c, char d)
{
  // The first character goes into the lowest byte: "aud1" becomes 0x31647561, which WriteLong
  // stores as the bytes 'a', 'u', 'd', '1'.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned char>(a)) |
                              static_cast<uint32_t>(static_cast<unsigned char>(b)) << 8 |
                              static_cast<uint32_t>(static_cast<unsigned char>(c)) << 16 |
                              static_cast<uint32_t>(static_cast<unsigned char>(d)) << 24);
}

// The tags of the chunk's versions, in version order.
const int32_t kChunkTags[CEventArchive::VersionCount] = {EventArchiveTag('e', 'v', 'n', 't'), EventArchiveTag('a', 'u', 'd', '1'),
                                                         EventArchiveTag('a', 'u', 'd', '2')};
const int32_t kFileTableTag = EventArchiveTag('f', 'r', 'e', 'f');

// T and N.
const long kHeadBytes = 8;

}  // namespace

CEventArchive::CEventArchive()
    : m_pFile(nullptr), m_bWrite(0), m_lPosition(0), m_lEnd(0), m_lLimit(0), m_lBase(0), m_lTable(0),
      m_lLength(0), m_lBodies(0), m_nVersion(WriteVersion), m_bBegun(false)
{
}

CEventArchive::~CEventArchive()
{
  // An early return in a caller thus cannot leave the shared tables marked open, which would make
  // every later BeginChunk fail.
  Abandon();
}

int CEventArchive::Attach(CFile* file, int write)
{
  if (!file)
    return AudFailWith(E_INVALIDARG);
  m_pFile = file;
  m_bWrite = write ? 1 : 0;
  m_lPosition = file->GetPosition();
  if (m_lPosition < 0)
    return AudFailWith(AUD_E_SEEK);
  m_lEnd = m_lPosition;
  // The end is found by seeking there and back. When writing, m_lEnd stays at the start position
  // and SeekTo does not test against it.
  if (!m_bWrite) {
    m_lEnd = file->Seek(0, CFile::FromEnd);
    if (m_lEnd < 0 || file->Seek(m_lPosition, CFile::FromStart) != m_lPosition)
      return AudFailWith(AUD_E_SEEK);
  }
  m_lLimit = m_lEnd;
  return 1;
}

// ---------------------------------------------------------------------------
// Plain values

int CEventArchive::WriteBytes(const void* bytes, long count)
{
  // A count of 0 does not touch the file, so WriteArchiveString may pass a null text here.
  if (count > 0 && m_pFile->Write(bytes, count) != count)
    return AudFailWith(AUD_E_WRITE);
  m_lPosition += count;
  return 1;
}

int CEventArchive::ReadBytes(void* bytes, long count)
{
  // Comparing with the bytes left avoids adding a large count to the position. With the limit at
  // 100 and the position at 96, 4 bytes pass and 5 fail.
  if (count > m_lLimit - m_lPosition)
    return AudFailWith(AUD_E_READ);
  if (count > 0 && m_pFile->Read(bytes, count) != count)
    return AudFailWith(AUD_E_READ);
  m_lPosition += count;
  return 1;
}

int CEventArchive::SeekTo(long position)
{
  if (position < 0 || (!m_bWrite && position > m_lEnd) || m_pFile->Seek(position, CFile::FromStart) != position)
    return AudFailWith(AUD_E_SEEK);
  m_lPosition = position;
  return 1;
}

int CEventArchive::WriteLong(int32_t value)
{
  unsigned char bytes[4];
  for (int i = 0; i < 4; ++i)
    bytes[i] = static_cast<unsigned char>(static_cast<uint32_t>(value) >> (8 * i));
  return WriteBytes(bytes, sizeof bytes);
}

int CEventArchive::ReadLong(int32_t* value)
{
  unsigned char bytes[4];
  if (!ReadBytes(bytes, sizeof bytes))
    return 0;
  *value = static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                                static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
  return 1;
}

int CEventArchive::ReadCount(int32_t* count, long recordBytes)
{
  if (!ReadLong(count))
    return 0;
  // The product is formed in 64 bits: 0x20000000 records of 8 bytes would wrap to 0 in 32 bits and
  // pass. With 50 bytes left, three 16-byte records are accepted and four are not.
  if (*count < 0 || static_cast<long long>(*count) * recordBytes > m_lLimit - m_lPosition)
    return AudFailWith(AUD_E_READ);
  return 1;
}

int CEventArchive::WriteArchiveString(const char* text)
{
  const size_t length = text ? std::strlen(text) : 0;
  if (length > 0x7FFFFFFF)
    return AudFailWith(E_INVALIDARG);
  return WriteLong(static_cast<int32_t>(length)) && WriteBytes(text, static_cast<long>(length));
}

int CEventArchive::ReadArchiveString(CString* text)
{
  int32_t length = 0;
  if (!ReadLong(&length))
    return 0;
  if (length <= 0) {
    if (text)
      *text = "";
    return 1;
  }
  // This test comes before the allocation, and the skip below needs it as well, since SeekTo knows
  // the file's end but not m_lLimit.
  if (length > m_lLimit - m_lPosition)
    return AudFailWith(AUD_E_READ);
  if (!text)
    return SeekTo(m_lPosition + length) ? 1 : AudFailWith(AUD_E_READ);
  char* bytes = static_cast<char*>(UtilAlloc(static_cast<size_t>(length) + 1));
  if (!bytes)
    return AudFailWith(E_OUTOFMEMORY);
  const int ok = ReadBytes(bytes, length);
  if (ok) {
    bytes[length] = '\0';
    *text = bytes;
  }
  UtilFree(bytes);
  return ok;
}

// ---------------------------------------------------------------------------
// Tags, versions, identifiers

int CEventArchive::GetArchiveVersion()
{
  return ArchiveTables().GetVersion();
}

int CEventArchive::FindArchiveTag(int32_t tag)
{
  for (int version = 0; version < VersionCount; ++version) {
    if (kChunkTags[version] == tag)
      return version;
  }
  return -1;
}

int32_t CEventArchive::GetBodyID(const CAudEventImp* body)
{
  const unsigned long long address = reinterpret_cast<uintptr_t>(body);
  // The upper half is folded into the lower: 0x00007FF612345678 gives 0x1234298E. Two bodies can
  // therefore share an identifier, which SaveChunk tests for.
  return static_cast<int32_t>(static_cast<uint32_t>(address ^ (address >> 32)));
}

// ---------------------------------------------------------------------------
// The file table

long CEventArchive::GetFileRefID(CFileRef* ref)
{
  if (!ref)
    return 0;
  // An id above 0 means the reference is already in this chunk's table, because BeginChunk set
  // them all to 0.
  if (ref->GetID() > 0)
    return ref->GetID();
  CArchiveTables& tables = ArchiveTables();
  if (!tables.AddFile(ref)) {
    AudSetHR(E_OUTOFMEMORY);
    return 0;
  }
  // The count after appending is the 1-based id, so the first file gets 1 and 0 stays free for
  // silence.
  ref->SetID(tables.GetFileCount());
  return ref->GetID();
}

bool CEventArchive::IsFileRefID(int32_t id) const
{
  return id >= 0 && id <= ArchiveTables().GetFileCount();
}

CFileRef* CEventArchive::GetFileRefByIndex(int id) const
{
  // Just the lower bound is tested here; an id from a file should pass IsFileRefID first.
  return id > 0 ? ArchiveTables().GetFile(id - 1) : nullptr;
}

int CEventArchive::ReadFileRefs(int32_t count)
{
  CArchiveTables& tables = ArchiveTables();
  HRESULT remembered = S_OK;
  for (int32_t i = 0; i < count; ++i) {
    CFileRef* ref = nullptr;
    if (!CFileRef::ReadFrom(this, &ref))
      return 0;
    if (!ref || ref->IsMissing())
      remembered = static_cast<HRESULT>(theAudHR);
    // A null reference is added too, to keep the ids in step: if the second of three records gives
    // none, id 3 still finds the third.
    const int added = tables.AddFile(ref);
    if (ref)
      ref->Release();  // the table holds its own reference now
    if (!added)
      return AudFailWith(E_OUTOFMEMORY);
  }
  theAudHR = remembered;
  return 1;
}

// ---------------------------------------------------------------------------
// Chunks

int CEventArchive::ReadChunkHead(int32_t* fileCount)
{
  int32_t tag = 0;
  if (!ReadLong(&tag))
    return 0;
  m_nVersion = FindArchiveTag(tag);
  if (m_nVersion < 0)
    return AudFailWith(AUD_E_CHUNK);
  // T counts from here, not from the tag. With the tag at 1000 the base is 1004, and T = 8 puts
  // the table at 1012, right after T and N.
  m_lBase = m_lPosition;
  int32_t table = 0;
  if (!ReadLong(&table))
    return 0;
  // The table follows T and N, inside the file.
  if (table < kHeadBytes || table > m_lEnd - m_lBase)
    return AudFailWith(AUD_E_SEEK);
  m_lTable = table;
  // N is passed over here; callers go back to base + 4 for it once they are done with the table.
  if (!SeekTo(m_lBase + m_lTable) || !ReadLong(&tag))
    return 0;
  if (tag != kFileTableTag)
    return AudFailWith(AUD_E_CHUNK);
  return ReadCount(fileCount, FileRecordBytes);
}

int CEventArchive::CheckChunk()
{
  const long start = m_lPosition;
  int ok = 0;
  int32_t files = 0;
  if (ReadChunkHead(&files)) {
    ok = 1;
    for (int32_t i = 0; ok && i < files; ++i)
      ok = ReadArchiveString(nullptr) && ReadArchiveString(nullptr);
  }
  // The bodies lie between the head and the file table.
  int32_t bodies = 0;
  if (ok) {
    // Bodies must end before the table, so a count that would run into it fails.
    m_lLimit = m_lBase + m_lTable;
    ok = SeekTo(m_lBase + 4) && ReadCount(&bodies, BodyRecordBytes);
  }
  // A repeated identifier is refused because event records find their body by it alone.
  CSet<int32_t> ids;
  for (int32_t i = 0; ok && i < bodies; ++i) {
    int32_t id = 0, regions = 0;
    ok = ReadLong(&id) && ReadCount(&regions, RegionRecordBytes);
    if (ok && ids.Contains(id))
      ok = AudFailWith(AUD_E_READ);
    else if (ok && !ids.Add(id))
      ok = AudFailWith(E_OUTOFMEMORY);
    long long duration = 0;
    for (int32_t r = 0; ok && r < regions; ++r) {
      int32_t record[4] = {};  // file id, position, offset, length
      for (int k = 0; ok && k < 4; ++k)
        ok = ReadLong(&record[k]);
      // The sum is kept in 64 bits and tested after each region. Two lengths of 0x40000000 fit
      // singly, but together they make 0x80000000 and fail.
      duration += record[3];
      // The stored position is not checked: reading renumbers the regions.
      // A region's end in its file must be a position a file can have.
      if (ok && (record[0] < 0 || record[0] > files || record[2] < 0 || record[3] < 0 || duration > 0x7FFFFFFF ||
                 static_cast<long long>(record[2]) + record[3] > 0x7FFFFFFF))
        ok = AudFailWith(AUD_E_READ);
    }
  }
  // The limit is lifted again because BeginChunk, which follows on the same object, reads the
  // table beyond T.
  m_lLimit = m_lEnd;
  const HRESULT failure = static_cast<HRESULT>(theAudHR);
  if (!SeekTo(start))
    return 0;
  return ok ? 1 : AudFailWith(failure);
}

int CEventArchive::BeginChunk(int write)
{
  CArchiveTables& tables = ArchiveTables();
  if (tables.IsOpen())
    return AudFailWith(E_UNEXPECTED);
  tables.EmptyFiles();
  // Bodies still held by clips or by the pending list survive this; the map merely lets go of
  // them.
  tables.EmptyBodies();
  m_lBodies = 0;
  if (write) {
    // Ids left from an earlier chunk would make GetFileRefID skip the append, and the file would
    // be absent from this table.
    for (CFileRef* ref = CFileRef::GetFirst(); ref; ref = ref->GetNext())
      ref->SetID(0);
    tables.SetVersion(WriteVersion);
    if (!WriteLong(kChunkTags[WriteVersion]))
      return 0;
    m_lBase = m_lPosition;
    m_bBegun = true;
    tables.SetOpen(true);
    // Holds the place of T and N, which EndChunk overwrites when both are known.
    return WriteLong(0) && WriteLong(0);
  }

  int32_t files = 0;
  if (!ReadChunkHead(&files))
    return 0;
  tables.SetVersion(m_nVersion);
  // Marked begun before the references are read, so that Abandon releases those already in the
  // table if one fails.
  m_bBegun = true;
  tables.SetOpen(true);
  if (!ReadFileRefs(files))
    return 0;
  const HRESULT remembered = static_cast<HRESULT>(theAudHR);
  // The position is now just after the table, which is the chunk's end. It has to be noted before
  // going back to the bodies, as EndChunk needs it.
  m_lLength = m_lPosition - m_lBase;
  int32_t bodies = 0;
  m_lLimit = m_lBase + m_lTable;
  if (!SeekTo(m_lBase + 4) || !ReadCount(&bodies, BodyRecordBytes))
    return 0;
  m_lBodies = bodies;
  theAudHR = remembered;
  return 1;
}

int CEventArchive::EndChunk()
{
  if (!m_bBegun)
    return AudFailWith(E_UNEXPECTED);
  CArchiveTables& tables = ArchiveTables();
  int ok = 1;
  if (m_bWrite) {
    const long end = m_lPosition;
    // One body with one region takes 24 bytes after the 8 of T and N, so T is 32.
    m_lTable = end - m_lBase;
    // The table is written last because files get their ids while the bodies are written. The seek
    // back to end keeps it from overwriting the first body.
    ok = SeekTo(m_lBase) && WriteLong(m_lTable) && WriteLong(m_lBodies) && SeekTo(end) &&
         WriteLong(kFileTableTag) && WriteLong(tables.GetFileCount());
    for (int i = 0; ok && i < tables.GetFileCount(); ++i) {
      if (!tables.GetFile(i)->WriteTo(this))
        ok = AudFailWith(AUD_E_WRITE);
    }
    m_lLength = m_lPosition - m_lBase;
    // Only a chunk written whole makes its files ones a saved song refers to.
    for (int i = 0; ok && i < tables.GetFileCount(); ++i)
      tables.GetFile(i)->SetArchived(TRUE);
  } else {
    m_lLimit = m_lEnd;
    // After the last body the file stands at or before T, so the table still has to be passed.
    ok = SeekTo(m_lBase + m_lLength);
  }
  Abandon();
  return ok;
}

void CEventArchive::Abandon()
{
  // An archive that began no chunk, such as one used for an event record, must not close a chunk
  // that another one has open. The body map is left alone, so Read can still use it after
  // EndChunk.
  if (!m_bBegun)
    return;
  CArchiveTables& tables = ArchiveTables();
  tables.EmptyFiles();
  tables.SetOpen(false);
  m_bBegun = false;
}

int CEventArchive::WriteBody(CAudEventImp* body)
{
  if (!WriteLong(GetBodyID(body)) || !body->WriteTo(this))
    return 0;
  // Counted after the whole record is out; EndChunk stores this number as N.
  ++m_lBodies;
  return 1;
}

int CEventArchive::ReadBody()
{
  int32_t id = 0;
  if (!ReadLong(&id))
    return 0;
  CArchiveTables& tables = ArchiveTables();
  if (tables.FindBody(id))
    return AudFailWith(AUD_E_READ);
  CAudEventImp* body = new CAudEventImp();
  if (!body)
    return AudFailWith(E_OUTOFMEMORY);
  if (!body->ReadFrom(this)) {
    delete body;
    return 0;
  }
  // The body enters the map after it has been read completely, so the failure paths can simply
  // delete it and Read cannot find a half-filled one.
  if (!tables.AddBody(id, body)) {
    delete body;
    return AudFailWith(E_OUTOFMEMORY);
  }
  return 1;
}
