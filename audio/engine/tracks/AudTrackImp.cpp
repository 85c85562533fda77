/*
 * Keeps a track's clip entries and its cached duration in step, finds entries by time, and derives
 * region counts and a wave format from the clips. The cached duration is the latest end of the
 * entries: storing an entry can only raise it, while copying and shrinking recompute it from the
 * whole list. Counting regions runs the same block preparation as playback and overwrites its play
 * state, so playback needs a new SetPlayPosition afterwards.
 */
#include "audio/engine/tracks/AudTrackImp.h"

#include <cstring>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/entry/AudEngine.h"
#include "audio/engine/entry/AudErrors.h"

// With time 1000, hot spot 200 and duration 500 the clip sounds over [800, 1300). An entry without
// a clip starts and ends at its time.
long CAudEventInTrack::GetStart() const
{
  return pEvent ? time - pEvent->GetHotSpot() : time;
}

long CAudEventInTrack::GetEnd() const
{
  return GetStart() + (pEvent ? pEvent->GetDuration() : 0);
}

int CAudTrackImp::CPlayNodes::Add(CAudEventInTrack* entry, long start, long end)
{
  if (m_nCount >= MaxNodes)
    return 0;
  m_nodes[m_nCount++] = AudFlatNode{entry, start, end};
  return 1;
}

int CAudTrackImp::CEventStack::Push(CAudEventInTrack* entry)
{
  if (m_nCount >= MaxEntries)
    return 0;
  m_entries[m_nCount++] = entry;
  return 1;
}

// Tests the top only: an ended entry below one that still sounds stays, and PrepareMono and
// PreparePoly pass over it by its end.
void CAudTrackImp::CEventStack::PopAllBefore(long t)
{
  while (m_nCount && m_entries[m_nCount - 1]->GetEnd() <= t)
    --m_nCount;
}

CAudTrackImp::CAudTrackImp() : CGrowBuf(sizeof(CAudEventInTrack), 4, 1), m_nPlayIndex(0), m_lDuration(0)
{
}

BOOL CAudTrackImp::Copy(int dstIndex, const CGrowBuf* src, int from, int to)
{
  const BOOL ok = CGrowBuf::Copy(dstIndex, src, from, to);
  RecalcDuration();
  return ok;
}

BOOL CAudTrackImp::SetLength(int length)
{
  const int old = GetLength();
  const BOOL ok = CGrowBuf::SetLength(length);
  if (ok && length < old)
    RecalcDuration();
  return ok;
}

void CAudTrackImp::SetAt(int i, const CAudEventInTrack& entry)
{
  if (CAudEventInTrack* slot = i >= 0 && i < GetLength() ? GetAt(i) : nullptr) {
    *slot = entry;
    ExtendDuration(entry.GetEnd());
  }
}

void CAudTrackImp::RecalcDuration()
{
  m_lDuration = 0;
  for (int i = 0; i < GetLength(); ++i)
    ExtendDuration(GetAt(i)->GetEnd());
}

// Binary search on the entries' time, not their start, so the times must ascend. With times 10,
// 20, 20, 30 a search for 20 gives 1 here and 3 in IndexForSampleGT; the two results bracket the
// entries at 20.
int CAudTrackImp::IndexForSampleGE(long t) const
{
  int low = 0, high = GetLength();
  while (low < high) {
    const int mid = (low + high) / 2;
    if (GetAt(mid)->time < t)
      low = mid + 1;
    else
      high = mid;
  }
  return low;
}

int CAudTrackImp::IndexForSampleGT(long t) const
{
  int low = 0, high = GetLength();
  while (low < high) {
    const int mid = (low + high) / 2;
    if (GetAt(mid)->time <= t)
      low = mid + 1;
    else
      high = mid;
  }
  return low;
}

int CAudTrackImp::GetRegionCount(int countSilent)
{
  SetPlayPosition(0);
  PrepareMono(0, GetDuration());
  int regions = 0;
  for (int n = 0; n < m_playNodes.GetCount(); ++n) {
    const AudFlatNode& node = *m_playNodes[n];
    const CAudEvent* clip = node.entry->pEvent;
    const CAudEventImp* body = clip ? clip->GetImp() : nullptr;
    if (!body)
      continue;
    const long start = node.entry->GetStart();
    // Nodes are in song time, regions in clip time: for a clip starting at 1000, the node [1500,
    // 2000) becomes [500, 1000).
    const long from = node.start - start, to = node.end - start;
    for (int r = body->IndexForSampleGE(from); r < body->GetLength(); ++r) {
      const CRegion& region = body->GetRegion(r);
      if (region.GetPosition() >= to)
        break;
      if (region.GetLength() > 0 && (countSilent || !region.IsSilent()))
        ++regions;
    }
  }
  m_playNodes.Flush();
  return regions;
}

int CAudTrackImp::GetWaveFormat(WAVEFORMATEX* format, int size)
{
  // The fallback below sets no field past wBitsPerSample, so a PCMWAVEFORMAT is room enough.
  if (!format || size < static_cast<int>(sizeof(PCMWAVEFORMAT)))
    return AudFailWith(E_INVALIDARG);
  for (int i = 0; i < GetLength(); ++i) {
    const CAudEvent* clip = GetAt(i)->pEvent;
    if (!clip || !clip->GetImp())
      continue;
    if (clip->GetWaveFormat(format, size) && format->wFormatTag != 0)
      return 1;
  }
  IWaveDev* device = CAudEngine::GetWaveDev();
  if (!device)
    return 0;
  std::memset(format, 0, static_cast<size_t>(size));
  format->wFormatTag = WAVE_FORMAT_PCM;
  format->nChannels = 1;
  format->nSamplesPerSec = static_cast<DWORD>(device->GetSampleRate());
  format->wBitsPerSample = 16;
  format->nBlockAlign = 2;
  format->nAvgBytesPerSec = format->nSamplesPerSec * 2;
  return 1;
}
