#include "seqeng/realtime/transport/EngineThread.h"

#include "seqeng/realtime/entry/SeqOptions.h"

int PlayThreadPriorityFor(int option)
{
    switch (option)
    {
    case 1:
        return THREAD_PRIORITY_ABOVE_NORMAL;
    case 2:
        return THREAD_PRIORITY_HIGHEST;
    default:
        return THREAD_PRIORITY_TIME_CRITICAL;
    }
}

int InputThreadPriorityFor(int option)
{
    switch (option)
    {
    case 2:
        return THREAD_PRIORITY_HIGHEST;
    case 3:
        return THREAD_PRIORITY_TIME_CRITICAL;
    default:
        return THREAD_PRIORITY_ABOVE_NORMAL;
    }
}

int CEngineThread::SleepAfter(int periodMs, int workMs)
{
    const int rest = periodMs - workMs;
    return rest < 1 ? 1 : rest;
}

CEngineThread::CEngineThread(const Settings& settings, PassProc pass)
    : m_settings(settings), m_pass(pass), m_hThread(nullptr), m_dwId(0), m_bStop(0),
      m_hWake(CreateEventA(nullptr, FALSE, FALSE, nullptr)), m_bSuspended(1), m_nPriority(THREAD_PRIORITY_NORMAL),
      m_nPeriod(settings.defaultPeriod)
{
    InitializeCriticalSection(&m_lock);
}

CEngineThread::~CEngineThread()
{
    Stop();
    DeleteCriticalSection(&m_lock);
    if (m_hWake)
        CloseHandle(m_hWake);
}

BOOL CEngineThread::Create()
{
    if (m_hThread)
        return FALSE;
    m_bStop = 0;
    m_bSuspended = 1;
    m_hThread = CreateThread(nullptr, 0, &CEngineThread::entry, this, CREATE_SUSPENDED, &m_dwId);
    if (!m_hThread)
        return FALSE;
    m_nPriority = m_settings.priorityFor(ReadSeqOption(m_settings.priorityKey, -1));
    m_nPeriod = ReadSeqOption(m_settings.periodKey, m_settings.defaultPeriod);
    if (m_nPeriod < 1)
        m_nPeriod = 1;
    SetThreadPriority(m_hThread, THREAD_PRIORITY_IDLE);
    // The thread runs from here on but makes no pass while it is marked
    // suspended.
    ResumeThread(m_hThread);
    return TRUE;
}

void CEngineThread::Resume()
{
    if (!m_hThread || !m_bSuspended)
        return;
    SetThreadPriority(m_hThread, m_nPriority);
    InterlockedExchange(&m_bSuspended, 0);
    // The first pass comes now, not after the rest of a suspended period:
    // the core may need its next buffer within milliseconds.
    if (m_hWake)
        SetEvent(m_hWake);
}

// The thread is never stopped by the system's thread suspension: a thread
// suspended while it holds a lock of the system's own (the loader's lock
// while it starts, the heap's) would block every other thread that needs
// it. The mark is set under the thread's lock instead, so a pass under way
// ends first and no new pass begins once this returns.
void CEngineThread::Suspend()
{
    if (!m_hThread || m_bSuspended)
        return;
    EnterCriticalSection(&m_lock);
    InterlockedExchange(&m_bSuspended, 1);
    SetThreadPriority(m_hThread, THREAD_PRIORITY_IDLE);
    LeaveCriticalSection(&m_lock);
}

void CEngineThread::Stop()
{
    if (!m_hThread)
        return;
    InterlockedExchange(&m_bStop, 1);
    if (m_hWake)
        SetEvent(m_hWake);
    // Waited for without a limit: the thread checks the request after every
    // pass and every sleep, and what it uses is freed after this returns.
    WaitForSingleObject(m_hThread, INFINITE);
    CloseHandle(m_hThread);
    m_hThread = nullptr;
    m_bSuspended = 1;
}

int CEngineThread::GetCurrentPriority() const
{
    return m_hThread ? GetThreadPriority(m_hThread) : THREAD_PRIORITY_ERROR_RETURN;
}

DWORD WINAPI CEngineThread::entry(void* self)
{
    try
    {
        static_cast<CEngineThread*>(self)->run();
    }
    catch (...)
    {
        // Nothing may leave a thread entry.
    }
    return 0;
}

void CEngineThread::run()
{
    while (!m_bStop)
    {
        int work = 0;
        const bool suspended = m_bSuspended != 0;
        if (!suspended)
        {
            EnterCriticalSection(&m_lock);
            const DWORD start = GetTickCount();
            int ok = 1;
            try
            {
                // Looked at again under the lock: Suspend may have come
                // between.
                if (!m_bSuspended)
                    ok = m_pass();
            }
            catch (...)
            {
                ok = 0;
            }
            work = static_cast<int>(GetTickCount() - start);
            LeaveCriticalSection(&m_lock);
            if (!ok)
            {
                SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_IDLE);
                work = 0;
            }
            else if (ok == PassAgainSoon)
            {
                work = m_nPeriod;
            }
        }
        const DWORD rest = static_cast<DWORD>(SleepAfter(m_nPeriod, work));
        if (!m_hWake)
            Sleep(rest);
        else if (suspended)
            WaitForSingleObject(m_hWake, rest);  // Resume wakes it for its first pass
        else
            sleepUnlessStopped(rest);
    }
}

// A running thread sleeps out its period: a Resume that raced with the pass
// just made must not bring the next one early. Only Stop ends the sleep.
void CEngineThread::sleepUnlessStopped(DWORD ms)
{
    const DWORD start = GetTickCount();
    for (;;)
    {
        const DWORD slept = GetTickCount() - start;
        if (m_bStop || slept >= ms)
            return;
        if (WaitForSingleObject(m_hWake, ms - slept) == WAIT_TIMEOUT)
            return;
    }
}
