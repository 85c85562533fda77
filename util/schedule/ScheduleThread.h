// One worker thread that calls registered clients periodically. The library
// keeps one instance for the whole process (GetThread).
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "util/UtilApi.h"
#include "util/containers/PtrArray.h"
#include "util/schedule/ScheduleClient.h"
#include "util/schedule/ScheduleClock.h"

class VLWUTIL_API CScheduleThread
{
public:
    // The process-wide instance, built when the library is loaded and
    // destroyed (its worker ended) when it is unloaded.
    static CScheduleThread* GetThread();

    // A schedule thread on the system clock.
    CScheduleThread();
    // A schedule thread that reads the time and waits through clock (not
    // owned; it must outlive this object).
    explicit CScheduleThread(IScheduleClock* clock);
    // Ends the worker when there is one and frees the registrations.
    ~CScheduleThread();

    CScheduleThread(const CScheduleThread&) = delete;
    CScheduleThread& operator=(const CScheduleThread&) = delete;

    // Starts the worker when there is none, suspended: registrations are
    // served after the next Resume or Schedule. In every successful case the
    // worker's priority is set to priority. 0 when the wake event or the
    // thread cannot be made.
    BOOL Create(int priority);

    // Lets a suspended worker wait for the earliest due time again.
    void Resume();
    // Makes the worker wait without a timeout (no client is called).
    void Suspend();

    // Registers client (may be null: the registration then only keeps its
    // place) to be called every period milliseconds, the first time one
    // period from now; the client is also called once at once. The new id
    // (counted from 1) goes to *pId. 0 for a null pId, a period below 1 or
    // when memory runs out.
    BOOL Schedule(int* pId, IScheduleClient* client, int period);
    // Changes the period of registration id. A different period restarts it
    // one new period from now and calls the client once at once; the same
    // period changes nothing. 0 when id is not registered or period < 1.
    BOOL ReSchedule(int id, int period);
    // Removes registration id; its client is never called again once this
    // returns. The last removal suspends the worker. 0 when id is not
    // registered.
    BOOL KillSchedule(int id);

    // The worker's thread priority (THREAD_PRIORITY_ERROR_RETURN without one).
    void SetPriority(int priority);
    int GetPriority();
    // A worker exists.
    BOOL IsAlive();
    // The worker waits without a timeout.
    BOOL IsSuspended();

protected:
    // Ends the worker and frees every registration. It waits for the worker
    // for as long as the worker runs, so no client is ever called against
    // freed state.
    void Destroy();

private:
    struct Entry;
    class CLock;

    // Index before which an entry due at due goes: behind every entry due at
    // or before due, so entries with equal due times keep their order.
    int LocateInsert(DWORD due);
    static DWORD WINAPI staticThreadProc(void* thread);

    DWORD runWorker();
    void callDueEntry(Entry* entry, DWORD* lastResult);
    int indexOfId(int id) const;
    Entry* entryAt(int index) const { return static_cast<Entry*>(m_entries.GetAt(index)); }
    void signalWake();
    BOOL stopRequested() const;

    // Written only by Create and Destroy (the owner's calls), so reading
    // them needs no lock.
    HANDLE m_hThread;
    HANDLE m_hWakeEvent;
    DWORD m_dwThreadId;
    volatile LONG m_bStop;
    CRITICAL_SECTION m_lock;
    int m_bSuspended;
    int m_nLastId;
    CPtrArray m_entries;
    IScheduleClock* m_pClock;
    // The entry whose client the worker is calling, null when the client
    // killed or rescheduled it meanwhile (the worker then leaves it alone).
    Entry* m_pInCall;
    // Set while the worker holds the lock. When the worker has ended with it
    // still set, the worker was cut off inside a locked pass (the process is
    // exiting), and the lock can never be taken again.
    volatile LONG m_bWorkerHoldsLock;
};
