// The periodic worker thread.
#include "audio/engine/settings/AudThread.h"

#include "util/memory/UtilHeap.h"

// What the worker thread reads. Owned jointly by the CAudThread and its
// thread, freed by whichever lets go last, so a thread that outlives a
// timed-out Destroy never reaches into a deleted CAudThread.
struct CAudThreadState
{
  // One reference for the CAudThread and one for its thread.
  volatile LONG refs;
  HANDLE wakeEvent;  // auto-reset
  volatile LONG stop;
  volatile LONG suspended;
  volatile LONG interval;
  IAudThreadClient* client;
};

namespace {

// Milliseconds that Destroy waits for the thread to end.
const DWORD DestroyWait = 3000;

void ReleaseState(CAudThreadState* state)
{
  if (InterlockedDecrement(&state->refs) == 0) {
    CloseHandle(state->wakeEvent);
    UtilFree(state);
  }
}

} // namespace

CAudThread::CAudThread()
    : m_hThread(nullptr), m_pState(nullptr), m_dwInterval(DefaultInterval),
      m_nPriority(THREAD_PRIORITY_TIME_CRITICAL), m_pClient(nullptr)
{
}

CAudThread::~CAudThread()
{
  if (m_hThread)
    Destroy();
}

DWORD WINAPI CAudThread::ThreadProc(LPVOID parameter)
{
  CAudThreadState* state = static_cast<CAudThreadState*>(parameter);
  // The client is taken once at the start, so it stays the same for the thread's whole life.
  IAudThreadClient* client = state->client;
  DWORD exitCode = 0;
  while (!state->stop) {
    // A suspended thread sleeps until the event is set. Otherwise the wait itself is the timer,
    // and only a timeout leads to a tick, so the time OnTick takes adds to the period.
    DWORD wait = state->suspended ? INFINITE : static_cast<DWORD>(state->interval);
    // A signalled event only makes the loop look at the flags again.
    if (WaitForSingleObject(state->wakeEvent, wait) == WAIT_TIMEOUT && client) {
      // Nothing may unwind out of a thread procedure.
      try {
        exitCode = client->OnTick();
      } catch (...) {
        exitCode = static_cast<DWORD>(-1);
      }
    }
  }
  ReleaseState(state);
  // The exit code is the result of the last tick, (DWORD)-1 if that tick threw, or 0 if there was
  // none.
  return exitCode;
}

int CAudThread::Create()
{
  if (m_hThread)
    return 0;
  CAudThreadState* state = static_cast<CAudThreadState*>(UtilAllocZero(sizeof(CAudThreadState)));
  if (!state)
    return 0;
  state->wakeEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  if (!state->wakeEvent) {
    UtilFree(state);
    return 0;
  }
  // All fields are set before CreateThread, because the new thread may read them at once. It
  // starts suspended and ticks only after Resume.
  state->refs = 2;
  state->stop = 0;
  state->suspended = 1;
  state->interval = static_cast<LONG>(m_dwInterval);
  state->client = m_pClient;

  DWORD threadId = 0;
  m_hThread = CreateThread(nullptr, 0, ThreadProc, state, 0, &threadId);
  if (!m_hThread) {
    // No thread exists to drop its reference, so the state is freed directly instead of through
    // ReleaseState.
    CloseHandle(state->wakeEvent);
    UtilFree(state);
    return 0;
  }
  m_pState = state;
  SetThreadPriority(m_hThread, THREAD_PRIORITY_TIME_CRITICAL);
  m_nPriority = THREAD_PRIORITY_TIME_CRITICAL;
  return 1;
}

void CAudThread::Destroy()
{
  if (!m_hThread)
    return;
  // The flag must be set before the event: the woken thread tests stop next and would otherwise go
  // back to waiting.
  InterlockedExchange(&m_pState->stop, 1);
  SetEvent(m_pState->wakeEvent);
  WaitForSingleObject(m_hThread, DestroyWait);
  CloseHandle(m_hThread);
  m_hThread = nullptr;
  // If the wait timed out, the thread still holds its reference and frees the state when it leaves
  // its loop.
  ReleaseState(m_pState);
  m_pState = nullptr;
}

// Signals only on a real change from suspended to running. The thread then begins a full interval,
// so the first tick comes one interval after Resume.
void CAudThread::Resume()
{
  if (m_pState && InterlockedExchange(&m_pState->suspended, 0))
    SetEvent(m_pState->wakeEvent);
}

void CAudThread::Suspend()
{
  // Waking the thread ends the timed wait in progress, so it goes on to the endless wait without a
  // tick. A tick already running is not waited for.
  if (m_pState && !InterlockedExchange(&m_pState->suspended, 1))
    SetEvent(m_pState->wakeEvent);
}

void CAudThread::SetInterval(DWORD milliseconds)
{
  m_dwInterval = milliseconds;
  // The event is not set, so a wait in progress keeps its old length and the new interval counts
  // from the next one.
  if (m_pState)
    InterlockedExchange(&m_pState->interval, static_cast<LONG>(milliseconds));
}

void CAudThread::SetPriority(int priority)
{
  m_nPriority = priority;
  if (m_hThread)
    SetThreadPriority(m_hThread, priority);
}

int CAudThread::GetPriority() const
{
  // With a thread the system is asked; without one the stored value is returned.
  return m_hThread ? GetThreadPriority(m_hThread) : m_nPriority;
}

int CAudThread::IsSuspended() const
{
  // Without a thread the answer is 0, not suspended.
  return m_pState ? m_pState->suspended != 0 : 0;
}
