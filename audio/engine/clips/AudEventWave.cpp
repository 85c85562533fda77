// Reading a clip's audio: its samples, its overview picture and extremes.
#include "audio/engine/clips/AudEvent.h"

#include <cstring>

#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/entry/AudLock.h"
#include "audio/engine/pictures/FileRef.h"
#include "util/module/MulDiv32.h"

namespace {

// An overview point before anything was seen: minimum 32767, maximum -32768.
const uint32_t kEmptyPoint = 0x80007FFFu;

// The minimum is the signed low half: 0x80007FFF gives 32767 here and -32768 in PointMax.
int16_t PointMin(uint32_t point)
{
  return static_cast<int16_t>(point & 0xFFFFu);
}

int16_t PointMax(uint32_t point)
{
  return static_cast<int16_t>(point >> 16);
}

// Both halves go through uint16_t first, or the sign bits of a negative minimum would spill into
// the maximum: -1 and 2 pack as 0x0002FFFF.
uint32_t MakePoint(int minimum, int maximum)
{
  return static_cast<uint16_t>(minimum) | (static_cast<uint32_t>(static_cast<uint16_t>(maximum)) << 16);
}

// The point covering both points' samples.
uint32_t Widen(uint32_t a, uint32_t b)
{
  const int minimum = PointMin(a) < PointMin(b) ? PointMin(a) : PointMin(b);
  const int maximum = PointMax(a) > PointMax(b) ? PointMax(a) : PointMax(b);
  return MakePoint(minimum, maximum);
}

}  // namespace

// Walks the regions that overlap the range. An empty range or clip succeeds before buffer is
// checked, so nothing is written and buffer may be null.
int CAudEvent::GetWaveData(long from, long to, int16_t* buffer) const
{
  if (from == to || GetDuration() == 0)
    return 1;
  if (!buffer || !IsValidRange(from, to))
    return AudFailWith(E_INVALIDARG);
  // Held until the function returns, so a seek and the read that depends on it run under one lock.
  CAudIOLock lock;
  long position = from;
  for (int r = m_pImp->IndexForSampleGE(from); position < to && r < m_pImp->GetLength(); ++r) {
    const CRegion& region = m_pImp->GetRegion(r);
    const long end = region.GetEndPos() < to ? region.GetEndPos() : to;
    const long count = end - position;
    if (count <= 0)
      continue;
    int16_t* out = buffer + (position - from);
    if (CFileRef* ref = region.GetFileRef()) {
      if (!ref->IsOpen() && FAILED(ref->Open()))
        return AudFailWith(AUD_E_CREATE);
      // The distance into the region is added to its file offset: in a region at position 1000
      // with offset 200, sample 1500 is read from 700.
      if (ref->Seek(region.GetOffset() + (position - region.GetPosition()), 0) == -1)
        return AudFailWith(AUD_E_SEEK);
      if (ref->Read(reinterpret_cast<char*>(out), count) != count)
        return AudFailWith(AUD_E_READ);
    } else {
      std::memset(out, 0, static_cast<size_t>(count) * sizeof(int16_t));
    }
    position = end;
  }
  return 1;
}

int CAudEvent::GetWavePicture(long from, long to, uint32_t* points, long count, CFileRef** pending) const
{
  if (pending)
    *pending = nullptr;
  if (!points || count <= 0 || !IsValidRange(from, to))
    return AudFailWith(E_INVALIDARG);
  for (long i = 0; i < count; ++i)
    points[i] = kEmptyPoint;
  if (from == to)
    return 1;
  const long total = to - from;
  long done = 0;        // samples of the range the regions so far covered
  long firstPoint = 0;  // the first point of the next region's share
  long position = from;
  for (int r = m_pImp->IndexForSampleGE(from); position < to && r < m_pImp->GetLength(); ++r) {
    const CRegion& region = m_pImp->GetRegion(r);
    const long end = region.GetEndPos() < to ? region.GetEndPos() : to;
    const long share = end - position;
    if (share <= 0)
      continue;
    done += share;
    // Taken from the running total, not the share alone, so rounding errors don't add up and the
    // last region ends exactly at count. With 100 samples and 10 points, regions of 30 and 70
    // samples take points 0 to 2 and 3 to 9.
    const long endPoint = MulDiv32(done, count, total);
    const long shareCount = endPoint - firstPoint;
    // A share too short for a point of its own still counts in the point it
    // falls into (else a one-point picture would see the last region only).
    const bool shortShare = shareCount == 0;
    // Once earlier shares have reached count, a short share goes to the last point, which keeps
    // first inside the array.
    uint32_t* first = points + (shortShare && firstPoint >= count ? count - 1 : firstPoint);
    // The first point may hold a short share merged into it already.
    const uint32_t merged = *first;
    if (CFileRef* ref = region.GetFileRef()) {
      const long start = region.GetOffset() + (position - region.GetPosition());
      uint32_t extremes = 0;
      char* cells = reinterpret_cast<char*>(shortShare ? &extremes : first);
      const HRESULT hr = ref->GetRenderData(start, start + share, cells, shortShare ? 1 : shareCount);
      if (FAILED(hr))
        return AudFailWith(hr);
      // S_FALSE ends the walk but still returns 1: later points keep kEmptyPoint, so callers need
      // pending to notice. No reference is added to the file handed out.
      if (hr == S_FALSE) {
        if (pending)
          *pending = ref;
        return 1;
      }
      *first = shortShare ? Widen(merged, extremes) : Widen(*first, merged);
    } else {
      // Silence: (0, 0).
      *first = Widen(merged, 0);
      for (long i = 1; i < shareCount; ++i)
        first[i] = 0;
    }
    firstPoint = endPoint;
    position = end;
  }
  return 1;
}

BOOL CAudEvent::IsPictureReady(CFileRef* fileRef)
{
  return !CFileRef::IsRendering(fileRef);
}

// Uses a one-point picture, into which the regions' extremes merge. An empty range succeeds with
// 32767 and -32768, a minimum above the maximum.
int CAudEvent::GetMinMax(long from, long to, int* minimum, int* maximum) const
{
  if (!minimum || !maximum || !IsValidRange(from, to))
    return AudFailWith(E_INVALIDARG);
  uint32_t point = kEmptyPoint;
  CFileRef* pending = nullptr;
  if (from < to) {
    if (!GetWavePicture(from, to, &point, 1, &pending))
      return AudFailWith(AUD_E_READ);
    // A picture cut short would cover only part of the range, so it counts as a failure.
    if (pending)
      return AudFailWith(E_FAIL);
  }
  *minimum = PointMin(point);
  *maximum = PointMax(point);
  return 1;
}
