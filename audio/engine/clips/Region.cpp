/*
 * Ties a region to its wave file and keeps the file's reference count in step with the regions
 * holding it. Copying, assigning, SetFileRef and MakeSilent change link and count together, while
 * AddRef and Release serve code that moves regions as raw bytes. Init links to a finished file.
 * OpenOutput creates one with length 0, and CloseOutput must follow once the samples are written,
 * to set the length.
 */
#include "audio/engine/clips/Region.h"

#include <cstring>

#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/pictures/FileRef.h"

namespace {

// A written file is reopened for reading in this mode: read, unbuffered.
const int kReadBackMode = AUD_FILE_READ | AUD_FILE_UNBUFFERED;

}  // namespace

CRegion::CRegion(const CRegion& other)
    : m_position(other.m_position),
      m_offset(other.m_offset),
      m_length(other.m_length),
      m_pFileRef(other.m_pFileRef)
{
  if (m_pFileRef)
    m_pFileRef->AddRef();
}

CRegion& CRegion::operator=(const CRegion& other)
{
  // Add before dropping, so assigning a region to itself (or to another
  // holder of the same file) never destroys the file on the way.
  if (other.m_pFileRef)
    other.m_pFileRef->AddRef();
  CFileRef* old = m_pFileRef;
  m_position = other.m_position;
  m_offset = other.m_offset;
  m_length = other.m_length;
  m_pFileRef = other.m_pFileRef;
  if (old)
    old->Release();
  return *this;
}

CRegion::~CRegion()
{
  MakeSilent();
}

CFileRef* CRegion::GetFileRef() const
{
  return m_pFileRef && !m_pFileRef->IsMissing() ? m_pFileRef : nullptr;
}

// Adding before dropping matters when ref is the file already held: a count of 1 goes to 2 and
// back, never to 0.
void CRegion::SetFileRef(CFileRef* ref)
{
  if (ref)
    ref->AddRef();
  CFileRef* old = m_pFileRef;
  m_pFileRef = ref;
  if (old)
    old->Release();
}

// The pointer is cleared before the release, so the region no longer names a file that the release
// may destroy.
void CRegion::MakeSilent()
{
  CFileRef* old = m_pFileRef;
  m_pFileRef = nullptr;
  if (old)
    old->Release();
}

long CRegion::AddRef()
{
  return m_pFileRef ? m_pFileRef->AddRef() : 0;
}

// Above zero the pointer stays although its reference is gone. The caller must then overwrite the
// region, as CAudEventImp::Copy does, or its destructor would drop a second reference.
long CRegion::Release()
{
  if (!m_pFileRef)
    return 0;
  const long count = m_pFileRef->Release();
  if (count == 0)
    m_pFileRef = nullptr;
  return count;
}

// The old file is let go only once the new one has given its duration, so a failure leaves the
// region unchanged.
int CRegion::Init(const char* path)
{
  CFileRef* ref = CFileRef::CreateExisting(path, 1);
  if (!ref)
    return 0;
  IFile* file = ref->GetFile();
  const long duration = file ? file->GetDuration() : -1;
  if (duration < 0) {
    ref->Release();
    return AudFailWith(AUD_E_READ);
  }
  MakeSilent();
  m_pFileRef = ref;  // the reference CreateExisting added is ours
  m_position = 0;
  m_offset = 0;
  m_length = duration;
  return 1;
}

int CRegion::OpenOutput(const char* path, long expectedLength, const WAVEFORMATEX* format)
{
  CFileRef* ref = CFileRef::CreateNew(path, expectedLength);
  if (!ref)
    return 0;
  MakeSilent();
  m_pFileRef = ref;
  m_position = 0;
  m_offset = 0;
  m_length = 0;
  if (!SetWaveFormat(format))
    return AudFailWith(AUD_E_WRITE);
  return 1;
}

int CRegion::CloseOutput()
{
  IFile* file = m_pFileRef ? m_pFileRef->GetFile() : nullptr;
  if (!file)
    return AudFailWith(E_UNEXPECTED);
  HRESULT hr = file->Close();
  if (SUCCEEDED(hr))
    hr = file->Open(m_pFileRef->GetFileName(), kReadBackMode, 0);
  long duration = -1;
  if (SUCCEEDED(hr)) {
    duration = file->GetDuration();
    // A failed close keeps its own error; a negative duration becomes AUD_E_READ only when the
    // close succeeded.
    hr = file->Close();
    if (SUCCEEDED(hr) && duration < 0)
      hr = AUD_E_READ;
  }
  if (FAILED(hr))
    return AudFailWith(hr);
  m_length = duration;
  return 1;
}

int CRegion::GetWaveFormat(WAVEFORMATEX* format, int size) const
{
  if (!format || size <= 0)
    return AudFailWith(E_INVALIDARG);
  if (IsSilent()) {
    std::memset(format, 0, static_cast<size_t>(size));
    return 1;
  }
  // IsSilent has already ruled out a null m_pFileRef.
  IFile* file = m_pFileRef->GetFile();
  if (!file)
    return AudFailWith(E_UNEXPECTED);
  const HRESULT hr = file->GetWaveFormat(format, size);
  if (FAILED(hr))
    return AudFailWith(hr);
  return 1;
}

int CRegion::SetWaveFormat(const WAVEFORMATEX* format)
{
  if (!m_pFileRef || !format || !m_pFileRef->GetFile())
    return 0;
  return SUCCEEDED(m_pFileRef->GetFile()->SetWaveFormat(format)) ? 1 : 0;
}
