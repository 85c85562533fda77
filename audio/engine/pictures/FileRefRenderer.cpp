// CFileRef::CRenderer: the background renderer of overview pictures. Its
// thread runs at the lowest priority and does one step of the first queued
// picture per tick; the queue and the thread pointer are guarded by the
// renderer's critical section, which a tick holds for its whole step.
#include "audio/engine/pictures/FileRef.h"

#include <new>

CFileRef::CRenderer::CRenderer() : m_pThread(nullptr), m_queue(16)
{
  InitializeCriticalSection(&m_lock);
}

CFileRef::CRenderer::~CRenderer()
{
  StopThread();
  DeleteCriticalSection(&m_lock);
}

int CFileRef::CRenderer::Add(CFileRef* ref)
{
  EnterCriticalSection(&m_lock);
  int index = 0;
  if (!ref || m_queue.Find(ref, &index) || !m_queue.InsertAt(-1, ref)) {
    LeaveCriticalSection(&m_lock);
    return 0;
  }
  if (!m_pThread) {
    CAudThread* thread = new (std::nothrow) CAudThread();
    if (thread) {
      thread->SetInterval(TickInterval);
      thread->SetClient(this);
      if (thread->Create()) {
        thread->SetPriority(THREAD_PRIORITY_LOWEST);
        m_pThread = thread;
      } else {
        delete thread;
      }
    }
    if (!m_pThread) {
      m_queue.Remove(ref);
      LeaveCriticalSection(&m_lock);
      return 0;
    }
  }
  m_pThread->Resume();
  LeaveCriticalSection(&m_lock);
  return 1;
}

void CFileRef::CRenderer::Remove(CFileRef* ref)
{
  EnterCriticalSection(&m_lock);
  m_queue.Remove(ref);
  if (m_queue.IsEmpty() && m_pThread)
    m_pThread->Suspend();
  LeaveCriticalSection(&m_lock);
}

int CFileRef::CRenderer::Contains(CFileRef* ref)
{
  EnterCriticalSection(&m_lock);
  if (!m_queue.IsEmpty()) {
    int index = 0;
    const int found = m_queue.Find(ref, &index) ? 1 : 0;
    LeaveCriticalSection(&m_lock);
    return found;
  }
  // Nothing left to render: the thread goes until the next Add.
  CAudThread* thread = DetachThreadLocked();
  LeaveCriticalSection(&m_lock);
  if (thread) {
    thread->Destroy();
    delete thread;
  }
  return 0;
}

void CFileRef::CRenderer::StopThread()
{
  EnterCriticalSection(&m_lock);
  CAudThread* thread = DetachThreadLocked();
  LeaveCriticalSection(&m_lock);
  if (thread) {
    thread->Destroy();
    delete thread;
  }
}

int CFileRef::CRenderer::HasThread()
{
  EnterCriticalSection(&m_lock);
  const int has = m_pThread != nullptr;
  LeaveCriticalSection(&m_lock);
  return has;
}

CAudThread* CFileRef::CRenderer::DetachThreadLocked()
{
  CAudThread* thread = m_pThread;
  m_pThread = nullptr;
  return thread;
}

DWORD CFileRef::CRenderer::OnTick()
{
  EnterCriticalSection(&m_lock);
  CFileRef* ref = static_cast<CFileRef*>(m_queue.GetAt(0));
  if (ref) {
    const HRESULT result = ref->m_pView ? ref->StepBkRender() : ref->BeginBkRender();
    if (result != 0)
      ref->EndBkRender(result < 0);
  }
  LeaveCriticalSection(&m_lock);
  return 0;
}
