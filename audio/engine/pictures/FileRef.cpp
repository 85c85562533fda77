// CFileRef: creation, sharing, reference counting, flags and the forwarding
// of file operations. The overview picture is in FileRefOverview.cpp.
#include "audio/engine/pictures/FileRef.h"

#include <cstring>
#include <initializer_list>
#include <new>

#include "audio/engine/effects/framework/FxMemoList.h"
#include "audio/engine/entry/AudEngine.h"
#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/entry/AudLock.h"
#include "audio/engine/files/DosFileSys.h"
#include "audio/engine/pictures/PictureFiles.h"
#include "audio/engine/settings/AudConfig.h"
#include "audio/engine/transport/AudTransport.h"
#include "util/memory/UtilHeap.h"

// Read an existing wave file, bypassing the system's cache.
static const int kOpenExistingMode = AUD_FILE_READ | AUD_FILE_UNBUFFERED;

CFileRef* CFileRef::m_pInstList = nullptr;
CFileRef* CFileRef::m_pEndedList = nullptr;
CFileRef::CRenderer CFileRef::m_renderer;
int16_t* CFileRef::m_pScratch = nullptr;
int16_t* CFileRef::m_pBkScratch = nullptr;

namespace {

char* FileRefCopyText(const char* text)
{
  const size_t length = std::strlen(text);
  char* copy = static_cast<char*>(UtilAlloc(length + 1));
  if (copy)
    std::memcpy(copy, text, length + 1);
  return copy;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction and destruction

CFileRef::CFileRef(const char* name, IFile* file)
    : m_cRef(1), m_pszName(FileRefCopyText(name)), m_pRenderState(nullptr), m_lPoints(0),
      m_pszOverviewName(nullptr), m_hOverviewFile(INVALID_HANDLE_VALUE), m_hOverviewMapping(nullptr),
      m_pView(nullptr), m_pFile(file), m_pFileSys(nullptr), m_lArchiveId(0), m_pFxMemos(nullptr),
      m_pNext(m_pInstList), m_bExternal(FALSE), m_bArchived(FALSE), m_bActive(FALSE),
      m_bAutoDelete(FALSE), m_bBundle(FALSE), m_bMissing(FALSE)
{
  m_pInstList = this;
  // Null when out of memory: the file then keeps no effect memos.
  m_pFxMemos = new (std::nothrow) CFxMemoList(this);
  // The scratch buffers come with the first reference and go with the last.
  if (!m_pScratch)
    m_pScratch = static_cast<int16_t*>(UtilAlloc(ScratchSamples * sizeof(int16_t)));
  if (!m_pBkScratch)
    m_pBkScratch = static_cast<int16_t*>(UtilAlloc(ScratchSamples * sizeof(int16_t)));
}

void CFileRef::FreeScratch()
{
  UtilFree(m_pScratch);
  UtilFree(m_pBkScratch);
  m_pScratch = nullptr;
  m_pBkScratch = nullptr;
}

bool CFileRef::IsComplete() const
{
  return m_pszName && m_pScratch && m_pBkScratch;
}

CFileRef::~CFileRef()
{
  EndFileUse();
  Unlink();
  UtilFree(m_pszName);
  UtilFree(m_pszOverviewName);
  UtilFree(m_pRenderState);
  if (!m_pInstList)
    FreeScratch();
}

void CFileRef::EndFileUse()
{
  // A picture being rendered is ended as failed (its partial file deleted);
  // a queued one leaves the queue. The renderer's lock keeps its thread out
  // of this reference meanwhile.
  m_renderer.Remove(this);
  if (m_pView)
    EndBkRender(TRUE);
  // Memos of other files whose results lie in this file go with it.
  delete m_pFxMemos;
  m_pFxMemos = nullptr;
  if (theAudCfg.m_bFxMemoEnabled)
    for (CFileRef* ref = m_pInstList; ref; ref = ref->m_pNext)
      if (ref != this && ref->m_pFxMemos)
        ref->m_pFxMemos->RemoveOutput(this);
  DeleteWaveFileIfUnused();
  // Without its file and file system the reference can neither reopen nor
  // delete a file any more.
  m_pFileSys = nullptr;
}

void CFileRef::Unlink()
{
  for (CFileRef** list : {&m_pInstList, &m_pEndedList}) {
    for (CFileRef** link = list; *link; link = &(*link)->m_pNext) {
      if (*link == this) {
        *link = m_pNext;
        m_pNext = nullptr;
        return;
      }
    }
  }
}

// Releases the file and, for a file the engine made that no saved song
// refers to, deletes it.
void CFileRef::DeleteWaveFileIfUnused()
{
  if (m_pFile) {
    m_pFile->Release();
    m_pFile = nullptr;
  }
  if (m_pszName && m_pFileSys && m_bAutoDelete && !m_bExternal && !m_bArchived)
    m_pFileSys->Delete(m_pszName);
}

// ---------------------------------------------------------------------------
// Creation

IFileSys* CFileRef::DriverFileSys()
{
  // Without a driver's file system the engine's own disk file system serves
  // (the sound-card driver's file system is one of these as well).
  IFileSys* fs = CAudEngine::GetFileSys();
  return fs ? fs : &AudGetOwnFileSys();
}

IFileSys* CFileRef::CanonicalOnDriver(const char* path, char* canonical, HRESULT failure)
{
  if (!path) {
    AudSetHR(E_INVALIDARG);
    return nullptr;
  }
  IFileSys* fs = DriverFileSys();
  if (FAILED(fs->GetCanonName(path, canonical, PathSize))) {
    AudSetHR(failure);
    return nullptr;
  }
  return fs;
}

CFileRef* CFileRef::FindLive(const char* canonical)
{
  for (CFileRef* ref = m_pInstList; ref; ref = ref->m_pNext) {
    if (ref->m_pszName && lstrcmpiA(ref->m_pszName, canonical) == 0)
      return ref;
  }
  return nullptr;
}

bool CFileRef::IsPlayable(IFile* file)
{
  WAVEFORMATEX format;
  std::memset(&format, 0, sizeof format);
  if (FAILED(file->GetWaveFormat(&format, sizeof format)) || format.nBlockAlign == 0) {
    AudSetHR(AUD_E_BADFORMAT);
    return false;
  }
  if (!CAudTransport::SetSampleRate(static_cast<long>(format.nSamplesPerSec))) {
    if (theAudHR == 0)
      AudSetHR(AUD_E_BADFORMAT);
    return false;
  }
  return true;
}

void CFileRef::TakeFoundFile(IFileSys* fs, IFile* file)
{
  // Clips of a playing song may hold the reference: the audio I/O lock keeps
  // their reads out until the file and the flag agree.
  CAudIOLock lock;
  m_pFile = file;
  m_pFileSys = fs;
  m_bMissing = FALSE;
}

CFileRef* CFileRef::CreateExisting(const char* path, int autoDelete)
{
  char canonical[PathSize];
  IFileSys* fs = CanonicalOnDriver(path, canonical, AUD_E_FILEREF);
  if (!fs)
    return nullptr;
  CFileRef* live = FindLive(canonical);
  if (live && !live->m_bMissing) {
    live->AddRef();
    return live;
  }

  IFile* file = nullptr;
  if (FAILED(fs->Open(canonical, kOpenExistingMode, 0, &file)) || !file) {
    AudSetHR(AUD_E_FILEREF);
    return nullptr;
  }
  if (live) {
    if (!IsPlayable(file)) {
      file->Release();
      return nullptr;
    }
    live->TakeFoundFile(fs, file);
    live->AddRef();
    return live;
  }
  CFileRef* ref = new (std::nothrow) CFileRef(canonical, file);
  if (!ref) {
    file->Release();
    AudSetHR(E_OUTOFMEMORY);
    return nullptr;
  }
  ref->m_pFileSys = fs;
  ref->m_bAutoDelete = autoDelete ? TRUE : FALSE;
  if (!ref->IsComplete()) {
    ref->m_bAutoDelete = FALSE;  // never delete a file the caller gave us
    delete ref;
    AudSetHR(E_OUTOFMEMORY);
    return nullptr;
  }

  // The file's format must be readable and its rate one the engine plays.
  if (!IsPlayable(file)) {
    const HRESULT refused = static_cast<HRESULT>(theAudHR);
    ref->m_bAutoDelete = FALSE;
    delete ref;
    theAudHR = refused;
    return nullptr;
  }
  return ref;
}

CFileRef* CFileRef::CreateMissing(const char* path)
{
  char canonical[PathSize];
  if (!CanonicalOnDriver(path, canonical, AUD_E_FILEREF))
    return nullptr;
  if (CFileRef* live = FindLive(canonical)) {
    live->AddRef();
    return live;
  }
  // Without a file system the reference can never delete the file, and
  // auto-delete stays off in any case.
  CFileRef* ref = new (std::nothrow) CFileRef(canonical, nullptr);
  if (!ref) {
    AudSetHR(E_OUTOFMEMORY);
    return nullptr;
  }
  ref->m_bMissing = TRUE;
  if (!ref->IsComplete()) {
    delete ref;
    AudSetHR(E_OUTOFMEMORY);
    return nullptr;
  }
  return ref;
}

CFileRef* CFileRef::CreateNew(const char* path, long length)
{
  char canonical[PathSize];
  IFileSys* fs = CanonicalOnDriver(path, canonical, AUD_E_CREATE);
  if (!fs)
    return nullptr;
  if (FindLive(canonical)) {
    AudSetHR(AUD_E_CREATE);
    return nullptr;
  }
  return CreateOnFS(fs, canonical, length);
}

CFileRef* CFileRef::CreateOnFS(IFileSys* fs, const char* path, long length)
{
  if (!fs || !path) {
    AudSetHR(E_INVALIDARG);
    return nullptr;
  }
  IFile* file = nullptr;
  if (FAILED(fs->Open(path, AUD_FILE_CREATE, length, &file)) || !file) {
    if (theAudHR == 0)
      AudSetHR(AUD_E_CREATE);
    return nullptr;
  }
  CFileRef* ref = new (std::nothrow) CFileRef(path, file);
  if (!ref) {
    file->Release();
    fs->Delete(path);
    AudSetHR(E_OUTOFMEMORY);
    return nullptr;
  }
  ref->m_pFileSys = fs;
  ref->m_bAutoDelete = TRUE;
  if (!ref->IsComplete()) {
    delete ref;  // deletes the new file with it
    AudSetHR(E_OUTOFMEMORY);
    return nullptr;
  }
  return ref;
}

CFileRef* CFileRef::Probe(const char* path, char* canonical, int size)
{
  if (!path)
    return nullptr;
  if (!canonical)
    return FindLive(path);
  if (FAILED(DriverFileSys()->GetCanonName(path, canonical, size)))
    return nullptr;
  return FindLive(canonical);
}

// ---------------------------------------------------------------------------
// Counting

long CFileRef::AddRef()
{
  return ++m_cRef;
}

long CFileRef::Release()
{
  const long count = --m_cRef;
  if (count <= 0) {
    delete this;
    return 0;
  }
  return count;
}

void CFileRef::OnExit()
{
  m_renderer.StopThread();
  // Clips may outlive the engine and still hold their references: each one
  // lets go of its file here but stays, ended, until its last Release. The
  // ended ones keep a list of their own, apart from the live ones.
  while (CFileRef* ref = m_pInstList) {
    ref->EndFileUse();
    ref->Unlink();
    ref->m_pNext = m_pEndedList;
    m_pEndedList = ref;
  }
  FreeScratch();
}

void CFileRef::CloseAll()
{
  for (CFileRef* ref = m_pInstList; ref; ref = ref->m_pNext) {
    if (ref->IsOpen()) {
      const HRESULT hr = ref->Close();
      if (FAILED(hr))
        AudSetHR(hr);
    }
  }
}

// ---------------------------------------------------------------------------
// File operations

BOOL CFileRef::IsOpen() const
{
  return m_pFile && m_pFile->IsOpen();
}

HRESULT CFileRef::Open()
{
  if (!m_pFile)
    return AudSetHR(E_UNEXPECTED);
  if (m_pFile->IsOpen())
    return S_OK;
  const HRESULT hr = m_pFile->Open(m_pszName, kOpenExistingMode, 0);
  return FAILED(hr) ? AudSetHR(hr) : hr;
}

HRESULT CFileRef::Close()
{
  if (!m_pFile)
    return AudSetHR(E_UNEXPECTED);
  const HRESULT hr = m_pFile->Close();
  return FAILED(hr) ? AudSetHR(hr) : hr;
}

long CFileRef::Seek(long position, int origin)
{
  return m_pFile ? m_pFile->Seek(position, origin) : -1;
}

long CFileRef::Read(char* buffer, long count)
{
  return m_pFile ? m_pFile->Read(buffer, count) : -1;
}

long CFileRef::Write(char* buffer, long count)
{
  return m_pFile ? m_pFile->Write(buffer, count) : -1;
}
