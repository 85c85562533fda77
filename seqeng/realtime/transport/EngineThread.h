// One of the engine's two threads (play and input): it polls at a fixed
// period, sits at idle priority while suspended and runs at its own
// priority while the transport needs it. Suspending marks the thread under
// its lock, so a pass under way ends first and none begins afterwards.
#pragma once

#include "seqeng/SeqApi.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class SEQENG_API CEngineThread
{
public:
    // One pass of the thread's work, called under the thread's lock while
    // it is not marked suspended. Returns 0 to drop to idle priority, 1 to
    // wait for the period, PassAgainSoon for the next pass after the
    // shortest sleep.
    typedef int (*PassProc)();
    enum { PassAgainSoon = 2 };

    // The running priority and period are read from the options each time
    // the thread is created.
    struct Settings
    {
        const char* priorityKey;
        const char* periodKey;
        int defaultPeriod;
        int (*priorityFor)(int option);
    };

    CEngineThread(const Settings& settings, PassProc pass);
    ~CEngineThread();
    CEngineThread(const CEngineThread&) = delete;
    CEngineThread& operator=(const CEngineThread&) = delete;

    // Created marked suspended, at idle priority; 0 when a thread exists or
    // it cannot be made.
    BOOL Create();
    void Resume();
    void Suspend();
    // Asks the thread to end and waits until it has: what it uses may be
    // freed afterwards.
    void Stop();

    BOOL Exists() const { return m_hThread != nullptr; }
    BOOL IsSuspended() const { return m_bSuspended; }
    int GetRunningPriority() const { return m_nPriority; }
    // The thread's priority as the system reports it; THREAD_PRIORITY_ERROR_RETURN
    // without a thread.
    int GetCurrentPriority() const;
    int GetPeriod() const { return m_nPeriod; }

    // The sleep after a pass that took workMs: the period less the work, at
    // least 1 ms, so a late pass never makes the thread spin.
    static int SleepAfter(int periodMs, int workMs);

private:
    static DWORD WINAPI entry(void* self);
    void run();
    void sleepUnlessStopped(DWORD ms);

    Settings m_settings;
    PassProc m_pass;
    HANDLE m_hThread;
    DWORD m_dwId;
    volatile LONG m_bStop;
    CRITICAL_SECTION m_lock;
    // Set by Resume (ends a suspended sleep for the first pass) and Stop.
    HANDLE m_hWake;
    volatile LONG m_bSuspended;
    int m_nPriority;
    int m_nPeriod;
};

// The priority options of the two threads.
SEQENG_API int PlayThreadPriorityFor(int option);
SEQENG_API int InputThreadPriorityFor(int option);
