// Play preparation: from the play position, the stretches of clips that
// sound in each block. On a mono track a later clip interrupts the one that
// sounds, which resumes when the later one ends (if it has not ended
// itself); the interrupted entries wait on the event stack.
#include "audio/engine/tracks/AudTrackImp.h"

#include "audio/engine/entry/AudErrors.h"

namespace {

long Min(long a, long b)
{
  return a < b ? a : b;
}

long Max(long a, long b)
{
  return a > b ? a : b;
}

}  // namespace

void CAudTrackImp::SetPlayPosition(long p)
{
  m_stack.Flush();
  const int count = GetLength();
  if (count < 2) {
    m_nPlayIndex = p >= m_lDuration ? 1 : 0;
    return;
  }
  int i = 1;
  for (; i < count && GetAt(i)->GetStart() <= p; ++i) {
    CAudEventInTrack* previous = GetAt(i - 1);
    if (previous->GetEnd() > GetAt(i)->GetStart())
      m_stack.Push(previous);
    else
      m_stack.PopAllBefore(previous->GetEnd());
  }
  m_stack.PopAllBefore(p);
  m_nPlayIndex = GetAt(i - 1)->GetEnd() <= p ? i : i - 1;
}

int CAudTrackImp::PrepareMono(long a, long b)
{
  m_playNodes.Flush();
  const int count = GetLength();
  int i = m_nPlayIndex;
  int ok = 1;
  while (a < b && ok) {
    m_stack.PopAllBefore(a);
    CAudEventInTrack* entry = i < count ? GetAt(i) : nullptr;
    const long start = entry ? entry->GetStart() : b + 1;
    if (start > a) {
      // A gap before the next entry: interrupted clips sound again, from the
      // latest down; what is left is silence.
      const long d = Min(start, b);
      for (int k = m_stack.GetLength() - 1; k >= 0 && a < d && ok; --k) {
        CAudEventInTrack* waiting = m_stack[k];
        const long end = waiting->GetEnd();
        if (end > a) {
          const long stop = Min(end, d);
          ok = m_playNodes.Add(waiting, a, stop);
          a = stop;
        }
      }
      if (a < d)
        a = d;
      continue;
    }
    const long end = entry->GetEnd();
    if (end <= a) {
      // Already over (an empty clip, or one that a longer one outlasted).
      ++i;
      continue;
    }
    long c = Min(end, b);
    if (i + 1 < count && GetAt(i + 1)->GetStart() < c) {
      m_stack.Push(entry);
      c = Max(GetAt(i + 1)->GetStart(), a);
      ++i;
    }
    if (c > a) {
      ok = m_playNodes.Add(entry, a, c);
      a = c;
    }
    if (end == c)
      ++i;
  }
  m_nPlayIndex = i;
  return ok ? 1 : AudFailWith(E_OUTOFMEMORY);
}

int CAudTrackImp::PreparePoly(long a, long b)
{
  m_playNodes.Flush();
  m_stack.PopAllBefore(a);
  int ok = 1;
  for (int k = m_stack.GetLength() - 1; k >= 0 && ok; --k) {
    CAudEventInTrack* waiting = m_stack[k];
    const long e = Min(waiting->GetEnd(), b);
    if (e > a)
      ok = m_playNodes.Add(waiting, Max(a, waiting->GetStart()), e);
  }
  const int count = GetLength();
  int i = m_nPlayIndex;
  while (ok && a < b && i < count) {
    CAudEventInTrack* entry = GetAt(i);
    const long s = Max(a, entry->GetStart());
    const long e = Min(entry->GetEnd(), b);
    if (s >= b)
      break;
    if (e <= s) {
      // Over before this block (or empty): nothing to sound.
      ++i;
      continue;
    }
    bool advanced = false;
    if (i + 1 < count && GetAt(i + 1)->GetStart() < e) {
      m_stack.Push(entry);
      ++i;
      advanced = true;
    }
    ok = m_playNodes.Add(entry, s, e);
    if (!advanced) {
      a = e;
      m_stack.PopAllBefore(e);
      if (entry->GetEnd() == e)
        ++i;
    }
  }
  m_nPlayIndex = i;
  return ok ? 1 : AudFailWith(E_OUTOFMEMORY);
}
