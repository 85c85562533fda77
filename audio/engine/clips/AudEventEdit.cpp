// The clip edits: cut, copy, delete, paste and silence. Each rewrites region
// lists only; the changed clip runs its copy-on-write step first, so other
// handles on the same body never see the change.
#include "audio/engine/clips/AudEvent.h"

#include <algorithm>
#include <cstring>

#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/transport/AudTransport.h"

namespace {

// A region's bytes, for moving regions inside a body without counting.
struct RawRegion
{
  unsigned char bytes[sizeof(CRegion)];
};

// Size of the format buffers the edits compare (format plus extra bytes).
const int kFormatBufferBytes = 64;

}  // namespace

int CAudEvent::Cut(long from, long to, CAudEvent* dest)
{
  if (dest == this || !IsValidRange(from, to))
    return AudFailWith(E_INVALIDARG);
  if (!Own())
    return 0;
  CAudEventImp* body = m_pImp;
  const int c = body->InsertAtSample(from, 0);
  const int d = c < 0 ? -1 : body->InsertAtSample(to, 0);
  if (d < 0)
    return AudFailWith(E_OUTOFMEMORY);
  if (dest) {
    if (!dest->Own())
      return 0;
    CAudEventImp* destBody = dest->m_pImp;
    if (!destBody->Copy(0, body, c, d) || !destBody->SetLength(d - c))
      return AudFailWith(E_OUTOFMEMORY);
    destBody->UpdateSampleOffsets(0);
  }
  if (!body->RemoveRegions(c, d - c))
    return AudFailWith(E_OUTOFMEMORY);
  body->UpdateSampleOffsets(c);
  return 1;
}

int CAudEvent::Delete(long from, long to)
{
  return Cut(from, to, nullptr);
}

int CAudEvent::DeleteAll()
{
  if (!Own())
    return 0;
  if (!m_pImp->SetLength(0))
    return AudFailWith(E_OUTOFMEMORY);
  return 1;
}

int CAudEvent::Copy(long from, long to, CAudEvent* dest) const
{
  if (!dest || dest == this || !IsValidRange(from, to))
    return AudFailWith(E_INVALIDARG);
  if (!dest->Own())
    return 0;
  CAudEventImp* destBody = dest->m_pImp;
  if (from == to) {
    if (!destBody->SetLength(0))
      return AudFailWith(E_OUTOFMEMORY);
    return 1;
  }
  const int i = m_pImp->IndexForSampleGE(from);
  const int j = m_pImp->IndexForSampleGE(to - 1);
  if (!destBody->Copy(0, m_pImp, i, j + 1) || !destBody->SetLength(j - i + 1))
    return AudFailWith(E_OUTOFMEMORY);
  CRegion& first = destBody->GetRegion(0);
  first.Indent(static_cast<int32_t>(from - first.GetPosition()));
  first.SetPosition(static_cast<int32_t>(from));
  CRegion& last = destBody->GetRegion(j - i);
  last.SetLength(static_cast<int32_t>(to - last.GetPosition()));
  destBody->UpdateSampleOffsets(0);
  return 1;
}

int CAudEvent::Paste(long at, const CAudEvent* source)
{
  if (!source || at < 0 || at > GetDuration())
    return AudFailWith(E_INVALIDARG);
  if (!Own())
    return 0;
  CAudEventImp* body = m_pImp;
  unsigned char formatBuffer[kFormatBufferBytes];
  WAVEFORMATEX* format = reinterpret_cast<WAVEFORMATEX*>(formatBuffer);
  if (!source->GetWaveFormat(format, sizeof formatBuffer))
    return 0;
  if (!body->IsCompatibleFormat(format))
    return AudFailWith(AUD_E_BADFORMAT);
  const CAudEventImp* sourceBody = source->m_pImp;
  const int n = sourceBody ? sourceBody->GetLength() : 0;
  if (n == 0)
    return 1;

  if (source != this) {
    const int slot = body->InsertAtSample(at, n);
    if (slot < 0 || !body->Copy(slot, sourceBody, 0, n))
      return AudFailWith(E_OUTOFMEMORY);
    body->UpdateSampleOffsets(slot);
    return 1;
  }

  // Into itself: split at the point, append a copy of the whole list as it
  // is now, then rotate the copy into place behind the split.
  const int split = body->InsertAtSample(at, 0);
  if (split < 0)
    return AudFailWith(E_OUTOFMEMORY);
  const int count = body->GetLength();
  if (!body->Copy(count, body, 0, count))
    return AudFailWith(E_OUTOFMEMORY);
  RawRegion* raw = static_cast<RawRegion*>(body->GetData());
  std::rotate(raw + split, raw + count, raw + 2 * count);
  body->UpdateSampleOffsets(split);
  return 1;
}

int CAudEvent::InsertSilence(long at, long length)
{
  if (at < 0 || at > GetDuration() || length < 0)
    return AudFailWith(E_INVALIDARG);
  if (!Own())
    return 0;
  // Silence is counted at the song's rate: make sure the device runs at it.
  CAudTransport::SetSampleRate(CAudTransport::GetSampleRate());
  if (length == 0)
    return 1;
  CRegion silence;
  silence.SetLength(static_cast<int32_t>(length));
  return m_pImp->PasteRegion(silence, at);
}
