// The schedule thread: registrations kept in order of due time, served by one
// worker that sleeps until the earliest one is due.
#include "util/schedule/ScheduleThread.h"

#include "util/memory/UtilHeap.h"

// One registration, owned by the thread object.
struct CScheduleThread::Entry
{
    DWORD due;
    int id;
    int period;
    IScheduleClient* client;
};

// The scheduler's lock for one scope. On the worker it also records that the
// worker holds the lock (see m_bWorkerHoldsLock).
class CScheduleThread::CLock
{
public:
    explicit CLock(CScheduleThread* thread, bool onWorker = false)
        : m_thread(thread), m_onWorker(onWorker)
    {
        EnterCriticalSection(&m_thread->m_lock);
        if (m_onWorker)
            InterlockedExchange(&m_thread->m_bWorkerHoldsLock, 1);
    }
    ~CLock()
    {
        if (m_onWorker)
            InterlockedExchange(&m_thread->m_bWorkerHoldsLock, 0);
        LeaveCriticalSection(&m_thread->m_lock);
    }
    CLock(const CLock&) = delete;
    CLock& operator=(const CLock&) = delete;

private:
    CScheduleThread* m_thread;
    bool m_onWorker;
};

namespace {

// How long Destroy waits before it concludes that a client is slow.
const DWORD kDestroyWait = 3000;

// True when tick a lies after tick b. The signed difference keeps the order
// right across the wrap-around of the 32-bit tick count, as long as the two
// lie less than 2^31 ms (about 24.8 days) apart.
bool tickAfter(DWORD a, DWORD b)
{
    return static_cast<LONG>(a - b) > 0;
}

// A client's operation; an exception from it must not cross the worker's
// thread procedure or the library's boundary, so it counts as a result of 0.
int callClient(IScheduleClient* client)
{
    if (!client)
        return 0;
    try {
        return client->OnScheduleTick();
    } catch (...) {
        return 0;
    }
}

CScheduleThread s_theThread;

} // namespace

CScheduleThread* CScheduleThread::GetThread()
{
    return &s_theThread;
}

CScheduleThread::CScheduleThread()
    : CScheduleThread(GetSystemScheduleClock())
{
}

CScheduleThread::CScheduleThread(IScheduleClock* clock)
    : m_hThread(nullptr),
      m_hWakeEvent(nullptr),
      m_dwThreadId(0),
      m_bStop(0),
      m_bSuspended(1),
      m_nLastId(0),
      m_entries(16),
      m_pClock(clock ? clock : GetSystemScheduleClock()),
      m_pInCall(nullptr),
      m_bWorkerHoldsLock(0)
{
    InitializeCriticalSection(&m_lock);
}

CScheduleThread::~CScheduleThread()
{
    Destroy();
    // A lock left held by a worker cut off at process exit stays as it is.
    if (!m_bWorkerHoldsLock)
        DeleteCriticalSection(&m_lock);
}

BOOL CScheduleThread::Create(int priority)
{
    if (!m_hThread) {
        CLock lock(this);
        InterlockedExchange(&m_bStop, 0);
        m_bSuspended = 1;
        m_hWakeEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        if (!m_hWakeEvent)
            return 0;
        // The worker starts by taking the lock, so it sees the fields set here.
        m_hThread = CreateThread(nullptr, 0, staticThreadProc, this, 0, &m_dwThreadId);
        if (!m_hThread) {
            CloseHandle(m_hWakeEvent);
            m_hWakeEvent = nullptr;
            m_dwThreadId = 0;
            return 0;
        }
    }
    SetThreadPriority(m_hThread, priority);
    return 1;
}

void CScheduleThread::Destroy()
{
    // Not under the lock: a client running on the worker holds it, and this
    // must not wait for it before the stop flag is set. The handle changes
    // only in Create and Destroy, which the owner calls.
    HANDLE thread = m_hThread;

    if (thread) {
        InterlockedExchange(&m_bStop, 1);
        SetEvent(m_hWakeEvent);
        if (!m_pClock->WaitFor(thread, kDestroyWait)) {
            // A client is still running (or blocked) on the worker. Freeing
            // the registrations or closing the handles now would leave it
            // running against freed state; the worker sees the stop flag as
            // soon as the client returns, so waiting on is what ends it.
            m_pClock->WaitFor(thread, INFINITE);
        }
    }

    // A worker that ended while holding the lock was cut off by the process's
    // exit: its lock can never be taken, and the registrations may be half
    // moved. The process is ending, so they are left as they are.
    if (thread && m_bWorkerHoldsLock)
        return;

    CLock lock(this);
    for (int i = m_entries.GetCount() - 1; i >= 0; --i)
        UtilFree(entryAt(i));
    m_entries.RemoveAll();
    m_pInCall = nullptr;
    if (thread) {
        CloseHandle(m_hThread);
        CloseHandle(m_hWakeEvent);
        m_hThread = nullptr;
        m_hWakeEvent = nullptr;
        m_dwThreadId = 0;
    }
}

void CScheduleThread::Resume()
{
    CLock lock(this);
    if (m_bSuspended) {
        m_bSuspended = 0;
        signalWake();
    }
}

void CScheduleThread::Suspend()
{
    CLock lock(this);
    if (!m_bSuspended) {
        m_bSuspended = 1;
        signalWake();
    }
}

BOOL CScheduleThread::Schedule(int* pId, IScheduleClient* client, int period)
{
    if (!pId || period < 1)
        return 0;
    Entry* entry = static_cast<Entry*>(UtilAlloc(sizeof(Entry)));
    if (!entry)
        return 0;

    BOOL suspended;
    {
        CLock lock(this);
        entry->id = m_nLastId + 1;
        entry->period = period;
        entry->client = client;
        entry->due = m_pClock->Now() + static_cast<DWORD>(period);

        int index = LocateInsert(entry->due);
        if (!m_entries.InsertAt(index, entry)) {
            UtilFree(entry);
            return 0;
        }
        m_nLastId = entry->id;
        *pId = entry->id;
        if (index == 0)
            signalWake();
        callClient(client);
        suspended = m_bSuspended;
    }
    if (suspended)
        Resume();
    return 1;
}

BOOL CScheduleThread::ReSchedule(int id, int period)
{
    if (period < 1)
        return 0;
    BOOL suspended;
    {
        CLock lock(this);
        int index = indexOfId(id);
        if (index < 0)
            return 0;
        Entry* entry = entryAt(index);
        if (entry->period != period) {
            bool wasFirst = index == 0;
            m_entries.RemoveAt(index);
            entry->period = period;
            entry->due = m_pClock->Now() + static_cast<DWORD>(period);
            int newIndex = LocateInsert(entry->due);
            // Taken out just before, so the array has room for it.
            m_entries.InsertAt(newIndex, entry);
            // Restarted: the worker must not also advance it by its old period.
            if (m_pInCall == entry)
                m_pInCall = nullptr;
            if (wasFirst || newIndex == 0)
                signalWake();
            callClient(entry->client);
        }
        suspended = m_bSuspended;
    }
    if (suspended)
        Resume();
    return 1;
}

BOOL CScheduleThread::KillSchedule(int id)
{
    CLock lock(this);
    int index = indexOfId(id);
    if (index < 0)
        return 0;
    Entry* entry = entryAt(index);
    m_entries.RemoveAt(index);
    if (m_pInCall == entry)
        m_pInCall = nullptr;
    UtilFree(entry);
    if (m_entries.GetCount() == 0 && !m_bSuspended)
        Suspend();
    return 1;
}

// The thread handle changes only in Create and Destroy, so these need not
// wait for a client that holds the lock.
void CScheduleThread::SetPriority(int priority)
{
    if (m_hThread)
        SetThreadPriority(m_hThread, priority);
}

int CScheduleThread::GetPriority()
{
    return m_hThread ? GetThreadPriority(m_hThread) : THREAD_PRIORITY_ERROR_RETURN;
}

BOOL CScheduleThread::IsAlive()
{
    return m_hThread != nullptr;
}

BOOL CScheduleThread::IsSuspended()
{
    CLock lock(this);
    return m_bSuspended;
}

int CScheduleThread::LocateInsert(DWORD due)
{
    int count = m_entries.GetCount();
    for (int i = 0; i < count; ++i) {
        if (tickAfter(entryAt(i)->due, due))
            return i;
    }
    return count;
}

int CScheduleThread::indexOfId(int id) const
{
    int count = m_entries.GetCount();
    for (int i = 0; i < count; ++i) {
        if (entryAt(i)->id == id)
            return i;
    }
    return -1;
}

void CScheduleThread::signalWake()
{
    if (m_hWakeEvent)
        SetEvent(m_hWakeEvent);
}

BOOL CScheduleThread::stopRequested() const
{
    return m_bStop != 0;
}

DWORD WINAPI CScheduleThread::staticThreadProc(void* thread)
{
    // Nothing may unwind out of a thread procedure.
    try {
        return static_cast<CScheduleThread*>(thread)->runWorker();
    } catch (...) {
        return 0;
    }
}

DWORD CScheduleThread::runWorker()
{
    DWORD lastResult = 0;
    while (!stopRequested()) {
        Entry* taken = nullptr;
        DWORD wait = INFINITE;
        {
            CLock lock(this, true);
            if (m_entries.GetCount() == 0) {
                m_bSuspended = 1;
            } else {
                taken = entryAt(0);
                LONG ahead = static_cast<LONG>(taken->due - m_pClock->Now());
                wait = ahead > 0 ? static_cast<DWORD>(ahead) : 0;
            }
            if (m_bSuspended)
                wait = INFINITE;
        }

        // Registrations made or changed meanwhile signal the event, so the
        // wait is computed again.
        if (m_pClock->WaitFor(m_hWakeEvent, wait) || !taken || stopRequested())
            continue;

        CLock lock(this, true);
        // Still the earliest, and really due (a wait may end a little before
        // the tick count gets there): call it.
        if (entryAt(0) == taken && !tickAfter(taken->due, m_pClock->Now()))
            callDueEntry(taken, &lastResult);
    }
    return lastResult;
}

// Called with the lock held. The client may kill, reschedule or add
// registrations, its own included, so the entry is looked up again after it.
void CScheduleThread::callDueEntry(Entry* entry, DWORD* lastResult)
{
    m_pInCall = entry;
    if (entry->client)
        *lastResult = static_cast<DWORD>(callClient(entry->client));
    if (m_pInCall != entry)
        return;
    m_pInCall = nullptr;

    int index = 0;
    if (!m_entries.Find(entry, &index))
        return;
    m_entries.RemoveAt(index);
    // One period after the previous due time, not after now, so the ticks do
    // not drift; a client slower than its period is called again at once
    // until it has caught up with its due times.
    entry->due += static_cast<DWORD>(entry->period);
    // Taken out just before, so the array has room for it.
    m_entries.InsertAt(LocateInsert(entry->due), entry);
}
