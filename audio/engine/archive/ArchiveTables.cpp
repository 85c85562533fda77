#include "audio/engine/archive/ArchiveTables.h"

#include <cstring>

#include "audio/engine/clips/AudEventImp.h"
#include "audio/engine/pictures/FileRef.h"

namespace {

// Drops one reference on body and deletes it with its last.
void ReleaseBody(CAudEventImp* body)
{
  if (body && body->Release() <= 0)
    delete body;
}

// Empties array from its end, handing each element to drop after it left
// the array: dropping may destroy it.
template <class T, class Drop>
void DrainArray(CArray<T*>& array, Drop drop)
{
  while (!array.IsEmpty()) {
    const int last = array.GetCount() - 1;
    T* element = array.GetAt(last);
    array.RemoveAt(last);
    drop(element);
  }
}

}  // namespace

CArchiveTables& ArchiveTables()
{
  static CArchiveTables s_tables;
  return s_tables;
}

int CArchiveTables::AddFile(CFileRef* ref)
{
  if (!m_files.InsertAt(-1, ref))
    return 0;
  if (ref)
    ref->AddRef();
  return 1;
}

void CArchiveTables::EmptyFiles()
{
  DrainArray(m_files, [](CFileRef* ref) {
    if (ref)
      ref->Release();
  });
}

CAudEventImp* CArchiveTables::FindBody(int32_t id) const
{
  CAudEventImp* body = nullptr;
  return m_bodies.Lookup(id, &body) ? body : nullptr;
}

int CArchiveTables::AddBody(int32_t id, CAudEventImp* body)
{
  return m_bodies.Add(id, body) ? 1 : 0;
}

void CArchiveTables::EmptyBodies()
{
  // Each entry leaves the map before its body may be deleted, whose
  // destructor then finds nothing to forget.
  while (!m_bodies.IsEmpty()) {
    const int last = m_bodies.GetCount() - 1;
    CAudEventImp* body = m_bodies.GetAt(last);
    m_bodies.RemoveAt(last);
    if (body && body->GetRefCount() <= 0)
      delete body;
  }
}

void CArchiveTables::ForgetBody(const CAudEventImp* body)
{
  for (int i = 0; i < m_bodies.GetCount(); ++i) {
    if (m_bodies.GetAt(i) == body) {
      m_bodies.RemoveAt(i);
      return;
    }
  }
}

int CArchiveTables::AddPending(CAudEventImp* body)
{
  if (!m_pending.InsertAt(-1, body))
    return 0;
  body->AddRef();
  return 1;
}

void CArchiveTables::DropPending()
{
  DrainArray(m_pending, ReleaseBody);
  m_pPendingFile = nullptr;
}

void CArchiveTables::SetBundleDataFile(const char* path)
{
  // A path that does not fit is not kept: cut short it would name another
  // file.
  const size_t length = path ? std::strlen(path) : 0;
  if (length >= BundleNameSize) {
    m_szBundleData[0] = '\0';
    return;
  }
  std::memcpy(m_szBundleData, path ? path : "", length + 1);
}

void CArchiveTables::Empty()
{
  DropPending();
  EmptyFiles();
  EmptyBodies();
  m_bOpen = false;
}
