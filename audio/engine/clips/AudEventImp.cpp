#include "audio/engine/clips/AudEventImp.h"

#include <cstring>
#include <new>

#include "audio/engine/archive/ArchiveTables.h"
#include "audio/engine/entry/AudEngine.h"
#include "audio/engine/entry/AudErrors.h"

namespace {

// The bytes two formats must share to be the same: the format structure
// with its extra-size word.
const int kFormatBytes = 18;

}  // namespace

CAudEventImp::CAudEventImp()
    : CGrowBuf(sizeof(CRegion), 1, 1), m_pFxResult(nullptr), m_cRef(0), m_bMark(0)
{
}

CAudEventImp::CAudEventImp(const CAudEventImp& other)
    : CGrowBuf(sizeof(CRegion), 1, 1), m_pFxResult(nullptr), m_cRef(other.m_cRef), m_bMark(other.m_bMark)
{
  Copy(0, &other, 0, other.GetLength());
}

CAudEventImp& CAudEventImp::operator=(const CAudEventImp& other)
{
  if (this != &other) {
    // Copy first and cut the rest: a region both held keeps its file alive.
    if (Copy(0, &other, 0, other.GetLength()))
      SetLength(other.GetLength());
    m_cRef = other.m_cRef;
    m_bMark = other.m_bMark;
  }
  return *this;
}

CAudEventImp::~CAudEventImp()
{
  // A body read from an audio chunk waits in the archive's body map for the
  // event records that name it; it must not stay there once freed.
  ArchiveTables().ForgetBody(this);
  DropRefs(0, GetLength());
}

void CAudEventImp::DropRefs(int from, int to)
{
  for (int i = from; i < to; ++i)
    GetRegion(i).MakeSilent();
}

BOOL CAudEventImp::Copy(int dstIndex, const CGrowBuf* src, int from, int to)
{
  if (!src || src->GetElementSize() != GetElementSize() || from < 0 || to < from || to > src->GetLength() ||
      dstIndex < 0 || dstIndex > GetLength())
    return FALSE;
  const CRegion* source = static_cast<const CRegion*>(src->GetElement(0));
  const int count = to - from;
  // Hold the copies' references before anything is overwritten: the source
  // may be this body, and an overwritten region may share a file with them.
  for (int i = 0; i < count; ++i)
    const_cast<CRegion&>(source[from + i]).AddRef();
  // Grow first, so a failure leaves every count as it was.
  const int overwritten = (dstIndex + count < GetLength() ? dstIndex + count : GetLength()) - dstIndex;
  if (dstIndex + count > GetLength() && !CGrowBuf::SetLength(dstIndex + count)) {
    for (int i = 0; i < count; ++i)
      const_cast<CRegion&>(source[from + i]).Release();
    return FALSE;
  }
  // Growing may have moved the block when src is this body.
  source = static_cast<const CRegion*>(src->GetElement(0));
  // Drop the references of the overwritten regions without clearing them,
  // since they may be read as the source of the move below.
  for (int i = 0; i < overwritten; ++i)
    GetRegion(dstIndex + i).Release();
  std::memmove(PtrTo(dstIndex), source + from, static_cast<size_t>(count) * sizeof(CRegion));
  return TRUE;
}

BOOL CAudEventImp::SetLength(int length)
{
  if (length < 0)
    return FALSE;
  const int old = GetLength();
  if (length >= old)
    return CGrowBuf::SetLength(length);
  DropRefs(length, old);
  return CGrowBuf::SetLength(length);
}

BOOL CAudEventImp::RemoveRegions(int index, int count)
{
  const int length = GetLength();
  if (index < 0 || count < 0 || index + count > length)
    return FALSE;
  if (count == 0)
    return TRUE;
  DropRefs(index, index + count);
  std::memmove(PtrTo(index), PtrTo(index + count), static_cast<size_t>(length - index - count) * sizeof(CRegion));
  // The tail now repeats moved regions bitwise: clear it without counting.
  std::memset(PtrTo(length - count), 0, static_cast<size_t>(count) * sizeof(CRegion));
  return CGrowBuf::SetLength(length - count);
}

int CAudEventImp::AllocImp(CAudEventImp** body)
{
  if (!body)
    return AudFailWith(E_INVALIDARG);
  if (!*body) {
    CAudEventImp* fresh = new CAudEventImp();
    if (!fresh)
      return AudFailWith(E_OUTOFMEMORY);
    fresh->AddRef();
    *body = fresh;
    return 1;
  }
  if ((*body)->GetRefCount() == 1)
    return 1;
  CAudEventImp* copy = new CAudEventImp(**body);
  if (!copy || copy->GetLength() != (*body)->GetLength()) {
    delete copy;
    return AudFailWith(E_OUTOFMEMORY);
  }
  (*body)->Release();
  copy->m_cRef = 1;
  *body = copy;
  return 1;
}

long CAudEventImp::GetDuration() const
{
  const int count = GetLength();
  return count ? GetRegion(count - 1).GetEndPos() : 0;
}

int CAudEventImp::IndexForSampleGE(long s) const
{
  const int count = GetLength();
  if (count == 0 || s <= 0)
    return 0;
  if (s >= GetDuration())
    return count;
  int low = 0, high = count - 1;
  while (low < high) {
    const int mid = (low + high + 1) / 2;
    if (GetRegion(mid).GetPosition() <= s)
      low = mid;
    else
      high = mid - 1;
  }
  // Zero-length regions share a position with their successor: take the
  // one that really holds s.
  while (low < count - 1 && GetRegion(low).GetEndPos() <= s)
    ++low;
  return low;
}

int CAudEventImp::InsertAtSample(long s, int k)
{
  if (k < 0)
    return -1;
  const int r = IndexForSampleGE(s);
  if (r < GetLength() && GetRegion(r).GetPosition() != s) {
    // s falls inside region r: split it into a head copy, k slots and the
    // tail (the old region, moved on by the head's length).
    if (!Insert(r, k + 1))
      return -1;
    CRegion& tail = GetRegion(r + k + 1);
    CRegion& head = GetRegion(r);
    head = tail;  // a counted copy
    const int32_t headLength = static_cast<int32_t>(s - tail.GetPosition());
    head.SetLength(headLength);
    tail.Indent(headLength);
    if (k == 0)
      tail.SetPosition(static_cast<int32_t>(s));
    return r + 1;
  }
  if (k > 0 && !Insert(r, k))
    return -1;
  return r;
}

void CAudEventImp::UpdateSampleOffsets(int index)
{
  int i = index < 1 ? 0 : index - 1;
  int32_t position = i == 0 ? 0 : GetRegion(i - 1).GetEndPos();
  for (; i < GetLength(); ++i) {
    GetRegion(i).SetPosition(position);
    position += GetRegion(i).GetLength();
  }
}

int CAudEventImp::PasteRegion(const CRegion& region, long s)
{
  const int slot = InsertAtSample(s, 1);
  if (slot < 0)
    return AudFailWith(E_OUTOFMEMORY);
  GetRegion(slot) = region;
  UpdateSampleOffsets(slot);
  return 1;
}

int CAudEventImp::GetWaveFormat(WAVEFORMATEX* format, int size) const
{
  if (!format || size <= 0)
    return AudFailWith(E_INVALIDARG);
  std::memset(format, 0, static_cast<size_t>(size));
  for (int i = 0; i < GetLength(); ++i) {
    const CRegion& region = GetRegion(i);
    if (region.IsSilent())
      continue;
    if (!region.GetWaveFormat(format, size))
      return 0;
    if (format->wFormatTag != 0)
      return 1;
  }
  std::memset(format, 0, static_cast<size_t>(size));
  return 1;
}

BOOL CAudEventImp::IsCompatibleFormat(const WAVEFORMATEX* format) const
{
  if (!format || format->wFormatTag == 0)
    return TRUE;
  unsigned char own[kFormatBytes + 2] = {};
  WAVEFORMATEX* ownFormat = reinterpret_cast<WAVEFORMATEX*>(own);
  if (!GetWaveFormat(ownFormat, sizeof own))
    return FALSE;
  if (ownFormat->wFormatTag == 0) {
    IWaveDev* device = CAudEngine::GetWaveDev();
    return device ? device->CheckFormat(format) == S_OK : TRUE;
  }
  WAVEFORMATEX theirs = *format;
  if (theirs.wFormatTag == WAVE_FORMAT_PCM)
    theirs.cbSize = 0;
  if (ownFormat->wFormatTag == WAVE_FORMAT_PCM)
    ownFormat->cbSize = 0;
  return std::memcmp(ownFormat, &theirs, kFormatBytes) == 0;
}
