/*
 * Manages the handle side of an audio clip: its own properties, and its counted hold on a body of
 * regions that several handles can share. Cloning and assignment copy the properties but only add
 * a reference to the body, so no audio is duplicated. Duration and format queries are passed on to
 * the body, with fallbacks for a clip that has none.
 */
#include "audio/engine/clips/AudEvent.h"

#include <cstring>
#include <new>

#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/entry/AudModule.h"
#include "audio/engine/clips/ClipStringIds.h"
#include "audio/engine/transport/AudTransport.h"
#include "util/memory/UtilHeap.h"

// Being noexcept, a null result makes the new expression skip the constructor and yield null,
// which Create tests for.
void* CAudEvent::operator new(size_t bytes) noexcept
{
  return UtilAlloc(bytes);
}

void CAudEvent::operator delete(void* block) noexcept
{
  UtilFree(block);
}

CAudEvent::CAudEvent()
    : m_lHotSpot(0), m_pszDescription(nullptr), m_pImp(nullptr), m_nVolume(UnityVolume), m_nMaterialType(1)
{
}

CAudEvent::~CAudEvent()
{
  if (m_pImp)
    Release();
  UtilFree(m_pszDescription);
}

CAudEvent* CAudEvent::Create()
{
  CAudEvent* clip = new CAudEvent();
  if (!clip)
    AudSetHR(E_OUTOFMEMORY);
  return clip;
}

void CAudEvent::Destroy(CAudEvent* clip)
{
  delete clip;
}

CAudEvent* CAudEvent::CreateClone() const
{
  CAudEvent* clone = Create();
  if (!clone)
    return nullptr;
  if (!clone->CopyData(*this)) {
    Destroy(clone);
    return nullptr;
  }
  return clone;
}

CAudEvent& CAudEvent::operator=(const CAudEvent& other)
{
  CopyData(other);
  return *this;
}

int CAudEvent::CopyData(const CAudEvent& other)
{
  if (this == &other)
    return 1;
  // The description first: running out of memory then changes nothing.
  char* description = nullptr;
  if (other.m_pszDescription) {
    const size_t bytes = std::strlen(other.m_pszDescription) + 1;
    description = static_cast<char*>(UtilAlloc(bytes));
    if (!description)
      return AudFailWith(E_OUTOFMEMORY);
    std::memcpy(description, other.m_pszDescription, bytes);
  }
  // The new hold is taken before the old one is dropped, so a body both clips share cannot reach
  // zero in between.
  if (other.m_pImp)
    other.m_pImp->AddRef();
  if (m_pImp)
    Release();
  UtilFree(m_pszDescription);
  m_pszDescription = description;
  m_pImp = other.m_pImp;
  m_lHotSpot = other.m_lHotSpot;
  m_nVolume = other.m_nVolume;
  m_nMaterialType = other.m_nMaterialType;
  return 1;
}

void CAudEvent::PtrAssign(CAudEvent** slot, CAudEvent* q)
{
  if (!slot || *slot == q)
    return;
  if (*slot)
    (*slot)->Release();
  *slot = q;
  if (q)
    q->AddRef();
}

long CAudEvent::AddRef()
{
  return m_pImp ? m_pImp->AddRef() : -1;
}

// m_pImp is cleared only when the count runs out. While other holders remain it still points at
// the body, so a caller giving up its hold must overwrite it, as CopyData does.
long CAudEvent::Release()
{
  if (!m_pImp)
    return -1;
  const long count = m_pImp->Release();
  if (count <= 0) {
    delete m_pImp;
    m_pImp = nullptr;
  }
  return count;
}

long CAudEvent::GetRefCount() const
{
  return m_pImp ? m_pImp->GetRefCount() : -1;
}

int CAudEvent::SetDescription(const char* text)
{
  char* copy = nullptr;
  if (text && *text) {
    const size_t bytes = std::strlen(text) + 1;
    copy = static_cast<char*>(UtilAlloc(bytes));
    if (!copy)
      return AudFailWith(E_OUTOFMEMORY);
    std::memcpy(copy, text, bytes);
  }
  // Freed only after the copy is made, so text may point into the old description, and a failed
  // allocation leaves that description in place.
  UtilFree(m_pszDescription);
  m_pszDescription = copy;
  return 1;
}

long CAudEvent::GetDuration() const
{
  return m_pImp ? m_pImp->GetDuration() : 0;
}

long CAudEvent::GetSampleRate() const
{
  WAVEFORMATEX format;
  if (m_pImp && m_pImp->GetWaveFormat(&format, sizeof format) && format.wFormatTag != 0)
    return static_cast<long>(format.nSamplesPerSec);
  return CAudTransport::GetSampleRate();
}

int CAudEvent::GetWaveFormat(WAVEFORMATEX* format, int size) const
{
  if (!format || size <= 0)
    return AudFailWith(E_INVALIDARG);
  if (!m_pImp) {
    // A zero wFormatTag marks a clip without a format; GetSampleRate tests for the same mark.
    std::memset(format, 0, static_cast<size_t>(size));
    return 1;
  }
  return m_pImp->GetWaveFormat(format, size);
}

int CAudEvent::GetMaterialTypeName(int type, char* buffer, int size)
{
  if (!buffer || size <= 0)
    return 1;
  // The remainder keeps the sign of type: 16 gives index 2, while -3 stays -3 and reads as dashes.
  const int index = type % MaterialTypeCount;
  if (index < 0) {
    lstrcpynA(buffer, "---", size);
    return 1;
  }
  if (LoadStringA(AudGetInstance(), IDS_AUD_MATERIAL_FIRST + index, buffer, size) <= 0)
    buffer[0] = '\0';
  return 1;
}
