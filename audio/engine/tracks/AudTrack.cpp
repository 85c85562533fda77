/*
 * Keeps a track's clips as a list of entries, each a clip pointer with a time, and holds the
 * track's claim on an output channel of the wave device. Add finds the sorted place for a new
 * entry, while SetAt overwrites one where it stands, so Sort is there to restore the order. The
 * list's duration is extended on Add and recomputed after RemoveAt and Sort.
 */
#include "audio/engine/tracks/AudTrack.h"

#include <cstring>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/entry/AudEngine.h"
#include "audio/engine/entry/AudErrors.h"
#include "util/memory/UtilHeap.h"

namespace {

// Sort order: by start, and at equal starts the longer clip first.
bool SortsBefore(const CAudEventInTrack& a, const CAudEventInTrack& b)
{
  const long startA = a.GetStart(), startB = b.GetStart();
  if (startA != startB)
    return startA < startB;
  // An entry without a clip counts as length 0, so it follows longer clips with the same start.
  const long lengthA = a.pEvent ? a.pEvent->GetDuration() : 0;
  const long lengthB = b.pEvent ? b.pEvent->GetDuration() : 0;
  return lengthA > lengthB;
}

}  // namespace

// Being noexcept, a null result here makes the new expression yield null without running the
// constructor.
void* CAudTrack::operator new(size_t bytes) noexcept
{
  return UtilAlloc(bytes);
}

void CAudTrack::operator delete(void* block) noexcept
{
  UtilFree(block);
}

CAudTrack::CAudTrack()
    : m_bMute(0),
      m_bArchive(0),
      m_bPolyphonic(1),
      m_nOutputChannel(-1),
      m_nVelPlus(0),
      m_nVolume(MaxVolume),
      m_nPan(CenterPan),
      m_pImp(new CAudTrackImp())
{
}

CAudTrack::~CAudTrack()
{
  IWaveDev* device = CAudEngine::GetWaveDev();
  if (device && m_nOutputChannel >= 0)
    device->AssignOutputChannel(m_nOutputChannel, 0);
  delete m_pImp;
}

CAudEvent* CAudTrack::GetAt(int i) const
{
  const CAudEventInTrack* entry = m_pImp ? m_pImp->GetAt(i) : nullptr;
  return entry && i < m_pImp->GetLength() ? entry->pEvent : nullptr;
}

int CAudTrack::GetAt(int i, long* start, CAudEvent** clip) const
{
  if (!m_pImp || i < 0 || i >= m_pImp->GetLength())
    return AudFailWith(E_INVALIDARG);
  const CAudEventInTrack* entry = m_pImp->GetAt(i);
  if (start)
    *start = entry->GetStart();
  if (clip)
    *clip = entry->pEvent;
  return 1;
}

int CAudTrack::SetAt(int i, long time, CAudEvent* clip)
{
  if (!m_pImp || i < 0 || i >= m_pImp->GetLength())
    return AudFailWith(E_INVALIDARG);
  m_pImp->SetAt(i, CAudEventInTrack{clip, static_cast<int32_t>(time)});
  return 1;
}

int CAudTrack::SetOutputChannel(int channel)
{
  IWaveDev* device = CAudEngine::GetWaveDev();
  if (!device || channel == m_nOutputChannel)
    return 1;
  if (m_nOutputChannel >= 0)
    device->AssignOutputChannel(m_nOutputChannel, 0);
  // Cleared before the new claim, so a refused channel leaves the track with none and the
  // destructor does not release one it never got.
  m_nOutputChannel = -1;
  if (channel < 0)
    return 1;
  if (FAILED(device->AssignOutputChannel(channel, 1)))
    return 0;
  m_nOutputChannel = channel;
  return 1;
}

int CAudTrack::Add(long time, CAudEvent* clip)
{
  if (!m_pImp || !clip)
    return AudFailWith(E_INVALIDARG);
  const long length = clip->GetDuration();
  int k = m_pImp->GetLength();
  if (time <= m_pImp->GetDuration()) {
    // Step back over shorter clips at the same time. With lengths 50 and 20 already there, a clip
    // of 30 goes between them; one of equal length goes after the existing one.
    k = m_pImp->IndexForSampleGT(time);
    while (k > 0) {
      const CAudEventInTrack* before = m_pImp->GetAt(k - 1);
      if (before->time != time || !before->pEvent || before->pEvent->GetDuration() >= length)
        break;
      --k;
    }
  }
  if (!m_pImp->Insert(k, 1))
    return AudFailWith(E_OUTOFMEMORY);
  *m_pImp->GetAt(k) = CAudEventInTrack{clip, static_cast<int32_t>(time)};
  // The clip ends at its time plus length less hot spot: 1000 + 500 - 100 gives 1400.
  m_pImp->ExtendDuration(time + length - clip->GetHotSpot());
  return 1;
}

int CAudTrack::Remove(long time, CAudEvent* clip)
{
  for (int i = IndexForSampleGE(time); i < GetLength(); ++i) {
    const CAudEventInTrack* entry = m_pImp->GetAt(i);
    // Both must match, so the same clip placed at another time stays.
    if (entry->pEvent == clip && entry->time == time)
      return RemoveAt(i, 1);
  }
  return AudFailWith(E_FAIL);
}

int CAudTrack::RemoveAt(int index, int count)
{
  if (!m_pImp || index < 0 || index >= GetLength() || count < 0 || index + count > GetLength())
    return AudFailWith(E_INVALIDARG);
  if (!m_pImp->Delete(index, count))
    return AudFailWith(E_OUTOFMEMORY);
  // The removed entries may have included the one that ended last.
  m_pImp->RecalcDuration();
  return 1;
}

int CAudTrack::RemoveAll()
{
  if (m_pImp && !m_pImp->SetLength(0))
    return AudFailWith(E_OUTOFMEMORY);
  return 1;
}

int CAudTrack::DestroyAndRemoveAll()
{
  for (int i = 0; i < GetLength(); ++i) {
    CAudEventInTrack* entry = m_pImp->GetAt(i);
    CAudEvent::Destroy(entry->pEvent);
    // Cleared so that no entry keeps a pointer to a destroyed clip if RemoveAll fails.
    entry->pEvent = nullptr;
  }
  return RemoveAll();
}

int CAudTrack::Sort()
{
  if (!m_pImp)
    return 0;
  const int n = GetLength();
  CAudEventInTrack* entries = m_pImp->GetAt(0);
  // Shell sort in place: 10 entries use gaps 5, 2 and 1. The final pass at gap 1 completes the
  // order; entries equal in start and length may change places.
  for (int gap = n / 2; gap > 0; gap /= 2) {
    for (int i = gap; i < n; ++i) {
      const CAudEventInTrack moving = entries[i];
      int j = i;
      for (; j >= gap && SortsBefore(moving, entries[j - gap]); j -= gap)
        entries[j] = entries[j - gap];
      entries[j] = moving;
    }
  }
  m_pImp->RecalcDuration();
  return 1;
}

void CAudTrack::OnController(int track, int output, int channel, int controller, int value)
{
  IMidiController* controllers = CAudEngine::GetMidiController();
  if (!controllers)
    return;
  // Packs status, controller and value from the low byte up: channel 2, controller 7, value 100
  // gives 0x006407B2. The top byte of channel is carried over unchanged.
  const DWORD message = ((0xB0u | static_cast<DWORD>(channel)) & 0xFFu) |
                        ((static_cast<DWORD>(controller) & 0xFFu) << 8) |
                        ((static_cast<DWORD>(value) & 0xFFu) << 16) |
                        (static_cast<DWORD>(channel) & 0xFF000000u);
  controllers->SetController(output, track, message);
}
