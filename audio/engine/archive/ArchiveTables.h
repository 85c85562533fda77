// The archive's process-wide state: one chunk at a time is collected,
// written or read, and the bodies of the chunk read last wait here for the
// event records that refer to them.
//
// Holds and counts:
// - the pending chunk holds one reference on each body added to it, so a
//   clip edited or destroyed before the chunk is saved cannot pull the body
//   away from under the writer;
// - the file table holds one reference on each of its entries while its
//   chunk is open, and is emptied when the chunk ends;
// - the body map holds no reference: a body read from a chunk belongs to
//   the clips that take it. A body no clip took is deleted when the map is
//   emptied, and a body that is deleted leaves the map, so the map never
//   points at a freed body.
#pragma once

#include <cstdint>

#include "util/containers/TypedArray.h"
#include "util/containers/TypedDict.h"

class CAudEventImp;
class CFile;
class CFileRef;

class CArchiveTables
{
public:
  enum { BundleNameSize = 260 };

  // The version of the chunk last begun (the index of its tag).
  int GetVersion() const { return m_nVersion; }
  void SetVersion(int version) { m_nVersion = version; }
  // A chunk is being written or read.
  bool IsOpen() const { return m_bOpen; }
  void SetOpen(bool open) { m_bOpen = open; }

  // The file table, in the order of the ids (id = index + 1).
  int GetFileCount() const { return m_files.GetCount(); }
  CFileRef* GetFile(int index) const { return m_files.GetAt(index); }
  // Appends ref (null allowed), taking a reference on it; 0 when out of
  // memory (nothing taken).
  int AddFile(CFileRef* ref);
  // Releases the table's references and empties it.
  void EmptyFiles();

  // The bodies read from the last chunk, by their identifiers.
  CAudEventImp* FindBody(int32_t id) const;
  // 0 when the identifier is taken or memory runs out.
  int AddBody(int32_t id, CAudEventImp* body);
  // Deletes the bodies no clip took and empties the map.
  void EmptyBodies();
  // A body being deleted leaves the map.
  void ForgetBody(const CAudEventImp* body);

  // The pending chunk: the file given to CreateChunk and the bodies added.
  bool HasPending() const { return m_pPendingFile != nullptr; }
  CFile* GetPendingFile() const { return m_pPendingFile; }
  void SetPendingFile(CFile* file) { m_pPendingFile = file; }
  int GetPendingCount() const { return m_pending.GetCount(); }
  CAudEventImp* GetPending(int index) const { return m_pending.GetAt(index); }
  // Adds body, taking a reference on it; 0 when out of memory.
  int AddPending(CAudEventImp* body);
  // Releases the pending bodies and forgets the pending file.
  void DropPending();

  // The data file the audio of the last bundle read was put into; what a
  // reference stored as the bundle file stands for. Empty when none.
  const char* GetBundleDataFile() const { return m_szBundleData; }
  void SetBundleDataFile(const char* path);

  // Empties everything (the engine closes).
  void Empty();

private:
  int m_nVersion = 1;
  bool m_bOpen = false;
  CArray<CFileRef*> m_files;
  CDict<int32_t, CAudEventImp*> m_bodies;
  CFile* m_pPendingFile = nullptr;
  CArray<CAudEventImp*> m_pending;
  char m_szBundleData[BundleNameSize] = "";
};

// The one archive state of the process.
CArchiveTables& ArchiveTables();
