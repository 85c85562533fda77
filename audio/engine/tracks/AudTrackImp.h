// CAudTrackImp: the clip list of an audio track, kept in time order, and the
// play state from which the mixer takes, block by block, the stretches of
// clips to sound (play nodes).
//
// The play state (play index, stack of interrupted clips, nodes) is valid
// from SetPlayPosition until the list changes. Its arrays are fixed so that
// preparing a mix block never allocates.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>

#include <cstdint>

#include "audio/engine/AudApi.h"
#include "util/containers/GrowBuf.h"
#include "util/containers/TypedDict.h"

class CAudEvent;
class CAudTrack;
struct IFile;

// One clip placed on a track (the clip is not owned). The clip sounds from
// time - hot spot for the clip's duration.
struct CAudEventInTrack
{
  CAudEvent* pEvent;
  int32_t time;

  long GetStart() const;
  long GetEnd() const;
};

// The stretch [start, end) of song time in which a clip sounds in a block.
struct AudFlatNode
{
  CAudEventInTrack* entry;
  long start;
  long end;
};

class VLWAUD_API CAudTrackImp : public CGrowBuf
{
public:
  // The nodes of one prepared block.
  class VLWAUD_API CPlayNodes
  {
  public:
    enum { MaxNodes = 128 };
    CPlayNodes() : m_nCount(0) {}
    // 0 when MaxNodes are held.
    int Add(CAudEventInTrack* entry, long start, long end);
    void Flush() { m_nCount = 0; }
    int GetCount() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }
    // null outside the count.
    const AudFlatNode* operator[](int i) const { return i >= 0 && i < m_nCount ? &m_nodes[i] : nullptr; }

  private:
    AudFlatNode m_nodes[MaxNodes];
    int m_nCount;
  };

  // The entries that started earlier and sound again once the clips that
  // interrupted them end.
  class VLWAUD_API CEventStack
  {
  public:
    enum { MaxEntries = 32 };
    CEventStack() : m_nCount(0) {}
    // 0 (and nothing kept) when MaxEntries are held.
    int Push(CAudEventInTrack* entry);
    CAudEventInTrack* Pop() { return m_nCount ? m_entries[--m_nCount] : nullptr; }
    CAudEventInTrack* GetTop() const { return m_nCount ? m_entries[m_nCount - 1] : nullptr; }
    int GetLength() const { return m_nCount; }
    CAudEventInTrack* operator[](int i) const { return i >= 0 && i < m_nCount ? m_entries[i] : nullptr; }
    void Flush() { m_nCount = 0; }
    // Pops while the top entry has ended by t.
    void PopAllBefore(long t);

  private:
    CAudEventInTrack* m_entries[MaxEntries];
    int m_nCount;
  };

  CAudTrackImp();

  // The buffer's copy, with the duration recomputed afterwards.
  BOOL Copy(int dstIndex, const CGrowBuf* src, int from, int to) override;
  // Resizes; a shorter list gets its duration recomputed.
  BOOL SetLength(int length) override;
  using CGrowBuf::Insert;

  CAudEventInTrack* GetAt(int i) const { return static_cast<CAudEventInTrack*>(GetElement(i)); }
  void SetAt(int i, const CAudEventInTrack& entry);
  long GetDuration() const { return m_lDuration; }
  void RecalcDuration();
  // Notes an entry's end in the duration.
  void ExtendDuration(long end)
  {
    if (end > m_lDuration)
      m_lDuration = end;
  }

  // The first index whose time is >= t (> t); the count when none.
  int IndexForSampleGE(long t) const;
  int IndexForSampleGT(long t) const;

  int GetPlayIndex() const { return m_nPlayIndex; }
  void SetPlayIndex(int index) { m_nPlayIndex = index; }
  CPlayNodes& GetPlayNodes() { return m_playNodes; }
  CEventStack& GetEventStack() { return m_stack; }

  // The play state from which playback at p continues.
  void SetPlayPosition(long p);
  // The nodes of [a, b): for a mono track only the latest-starting clip that
  // sounds is heard; for a polyphonic one every clip. 0 with E_OUTOFMEMORY
  // when the block needs more than MaxNodes nodes (the first ones are kept).
  int PrepareMono(long a, long b);
  int PreparePoly(long a, long b);

  // How many clip regions the track plays (silent ones only with
  // countSilent).
  int GetRegionCount(int countSilent);
  // The format of the first clip with audio; otherwise mono 16-bit at the
  // device's rate; 0 without either.
  int GetWaveFormat(WAVEFORMATEX* format, int size);

  // Mixes tracks over [from, to) offline into file: stereo 16-bit frames, or
  // their left samples with monoOut. 1 when every block was written.
  static int Mix(IFile* file, CDict<int, CAudTrack*>* tracks, long from, long to, int poly, int monoOut);

private:
  CPlayNodes m_playNodes;
  int m_nPlayIndex;
  CEventStack m_stack;
  long m_lDuration;
};
