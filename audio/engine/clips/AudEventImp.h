// CAudEventImp: the body of an audio clip, an ordered list of regions that
// together make the clip's audio. Several clip handles may share one body;
// AllocImp gives a changing handle a body of its own first (copy on write).
//
// The regions live in the growable buffer as raw elements. Every operation
// that copies, overwrites or drops regions keeps their file references
// counted; moving regions inside the buffer keeps the counts as they are.
#pragma once

#include "audio/engine/AudApi.h"
#include "audio/engine/clips/Region.h"
#include "util/containers/GrowBuf.h"

class CAudEvent;
class CEventArchive;
struct IFileSys;

class VLWAUD_API CAudEventImp : public CGrowBuf
{
public:
  CAudEventImp();
  // Copies the regions (each adding a file reference), the reference count
  // and the mark; not the effect result. A copy that runs out of memory is
  // left empty (GetLength() != other.GetLength()).
  CAudEventImp(const CAudEventImp& other);
  CAudEventImp& operator=(const CAudEventImp& other);
  ~CAudEventImp() override;

  // Copies src's regions from..to-1 over this body from dstIndex on,
  // growing it as needed; copied regions add a file reference and
  // overwritten ones drop theirs. src may be this body.
  BOOL Copy(int dstIndex, const CGrowBuf* src, int from, int to) override;
  // Drops the file references of the regions past length, then resizes.
  BOOL SetLength(int length) override;
  using CGrowBuf::Insert;

  // Moves regions from..length-1 down to index to (to < from) and shrinks
  // the body, dropping the references of the regions that were removed.
  BOOL RemoveRegions(int index, int count);

  // The copy-on-write step every change of a clip runs first: a missing
  // body becomes a new one with count 1; a shared body is left to its other
  // holders and the handle gets a copy of its own. 0 when out of memory.
  static int AllocImp(CAudEventImp** body);

  // Imports path from fileSys (offset: byte offset of the RIFF form in the
  // file) into clips[0] and, for a stereo file, clips[1] (right; may be
  // null, and then a stereo file is mixed into clips[0]). The file is made
  // into the engine's form (converted or copied into the driver's data
  // folder, or used where it is) and each resulting mono file becomes a
  // region over the whole file at the start of its clip. With copy 0 a file
  // already in the engine's form is referred to where it is, marked
  // external so the engine never deletes it. 1, or 0 with the cause in
  // theAudHR. Defined in the cliport folder.
  static int Import(IFileSys* fileSys, int copy, const char* path, long offset, CAudEvent* clips[2]);

  CRegion& GetRegion(int index) const { return *static_cast<CRegion*>(GetElement(index)); }
  int GetRegionCount() const { return GetLength(); }
  long GetDuration() const;

  // The region that holds sample s; the region count at or past the end.
  int IndexForSampleGE(long s) const;
  // Makes a region boundary at s and opens k empty slots there. Returns the
  // first slot (k > 0) or the region that now begins at s (k = 0); -1 when
  // out of memory. Positions are left for UpdateSampleOffsets.
  int InsertAtSample(long s, int k);
  // Renumbers the positions from region index - 1 on.
  void UpdateSampleOffsets(int index);
  // Inserts a copy of region at sample s.
  int PasteRegion(const CRegion& region, long s);

  // The format of the first region with a non-zero format tag; an empty or
  // silent body gives size bytes of zeros.
  int GetWaveFormat(WAVEFORMATEX* format, int size) const;
  // Whether audio of format may join this body (see the clip's Paste).
  BOOL IsCompatibleFormat(const WAVEFORMATEX* format) const;

  // The body's record in an audio chunk: the region count and the regions.
  int WriteTo(CEventArchive* archive) const;
  // Replaces the regions by those read; positions are numbered anew from
  // the lengths, so the body holds together whatever the stored positions.
  int ReadFrom(CEventArchive* archive);

  CAudEventImp* GetFxResult() const { return m_pFxResult; }
  void SetFxResult(CAudEventImp* result) { m_pFxResult = result; }
  long AddRef() { return ++m_cRef; }
  long Release() { return --m_cRef; }
  long GetRefCount() const { return m_cRef; }
  BOOL IsMarked() const { return m_bMark; }
  void Mark(BOOL on = TRUE) { m_bMark = on; }

private:
  // Drops the references of regions from..to-1 (they stay as silence).
  void DropRefs(int from, int to);

  CAudEventImp* m_pFxResult;
  long m_cRef;
  int m_bMark;
};
