// CAudThread: a periodic worker thread. While resumed it calls its client's
// OnTick once per interval; while suspended it sleeps until resumed or
// destroyed. The overview renderer and the driver's streaming run on it.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "audio/engine/AudApi.h"

// The work of a CAudThread. OnTick runs on the worker thread; the client
// guards its own data. Its result becomes the thread's exit code.
class IAudThreadClient
{
public:
  virtual DWORD OnTick() = 0;

protected:
  ~IAudThreadClient() = default;
};

struct CAudThreadState;

class VLWAUD_API CAudThread
{
public:
  enum { DefaultInterval = 20 };

  CAudThread();
  // Destroys a running thread.
  ~CAudThread();

  // Starts the thread, suspended, at time-critical priority; it keeps the
  // client set before this call. 0 when a thread exists already or the
  // thread cannot be made.
  int Create();
  // Stops the thread and waits for it at most 3 seconds. A thread still busy
  // in OnTick after that ends on its own later without touching this object.
  void Destroy();
  // Both may be called from any thread; each does nothing when the thread is
  // already in the state asked for.
  void Resume();
  void Suspend();

  // Takes effect from the next wait of a running thread.
  void SetInterval(DWORD milliseconds);
  DWORD GetInterval() const { return m_dwInterval; }
  void SetPriority(int priority);
  int GetPriority() const;
  // Only a thread created after this call sees the client.
  void SetClient(IAudThreadClient* client) { m_pClient = client; }

  int IsAlive() const { return m_hThread != nullptr; }
  int IsSuspended() const;

  CAudThread(const CAudThread&) = delete;
  CAudThread& operator=(const CAudThread&) = delete;

private:
  static DWORD WINAPI ThreadProc(LPVOID parameter);

  HANDLE m_hThread;
  // Shared with the running thread, which holds its own reference: the
  // wake event and the flags it reads.
  CAudThreadState* m_pState;
  DWORD m_dwInterval;
  int m_nPriority;
  IAudThreadClient* m_pClient;
};
