// Critical sections, events, threads, waits and the clocks.
#include "CompatInternal.h"

#include <chrono>
#include <condition_variable>
#include <ctime>
#include <memory>
#include <mutex>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

// Waits on cv under hold until ready() or the timeout; true when ready.
template <class Ready>
bool WaitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& hold, DWORD milliseconds, Ready ready)
{
    // INFINITE is a DWORD value like the others and would otherwise count as a long but finite
    // timeout.
    if (milliseconds == INFINITE) {
        cv.wait(hold, ready);
        return true;
    }
    // The condition is tested before sleeping and again after each wake, so stray wake-ups do no
    // harm. A timeout of 0 simply polls it.
    return cv.wait_for(hold, std::chrono::milliseconds(milliseconds), ready);
}

// An event as a flag under a lock. Set leaves the flag on even if nobody is waiting, so a later
// Wait returns at once; several Sets before a Wait on an auto-reset event count as one.
class CEventObject : public compat::CKernelObject
{
public:
    CEventObject(bool manualReset, bool signalled) : m_bManual(manualReset), m_bSignalled(signalled) {}

    void Set()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_bSignalled = true;
        // A manual-reset event stays on, so all waiters can pass. With auto-reset the first waiter
        // through turns the flag off, so waking more would be pointless.
        if (m_bManual)
            m_cv.notify_all();
        else
            m_cv.notify_one();
    }

    void Reset()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_bSignalled = false;
    }

    DWORD Wait(DWORD milliseconds) override
    {
        std::unique_lock<std::mutex> hold(m_lock);
        // The flag is tested and, below, cleared under the same hold, so two waiters cannot both
        // take one Set.
        if (!WaitUntil(m_cv, hold, milliseconds, [this] { return m_bSignalled; }))
            return WAIT_TIMEOUT;
        // An auto-reset event lets one waiter through.
        if (!m_bManual)
            m_bSignalled = false;
        return WAIT_OBJECT_0;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_cv;
    const bool m_bManual;
    bool m_bSignalled;
};

// What a thread and its handle share: the thread may outlive the handle and
// the handle the thread.
struct ThreadState
{
    // Guards the fields below; the running thread and the calls made through its handle both use
    // them.
    std::mutex lock;
    std::condition_variable cv;
    bool finished = false;
    // Stays at STILL_ACTIVE until the start routine returns.
    DWORD exitCode = STILL_ACTIVE;
    // Kept for GetThreadPriority to give back; setting it makes no scheduler call.
    int priority = THREAD_PRIORITY_NORMAL;
};

// The handle's side of a thread. The thread's own function holds a second reference to the state,
// so either side can go first.
class CThreadObject : public compat::CKernelObject
{
public:
    explicit CThreadObject(std::shared_ptr<ThreadState> state) : m_state(std::move(state)) {}

    DWORD Wait(DWORD milliseconds) override
    {
        std::unique_lock<std::mutex> hold(m_state->lock);
        // The finished flag is never cleared, so once the thread has ended every wait succeeds,
        // however many there are.
        return WaitUntil(m_state->cv, hold, milliseconds, [this] { return m_state->finished; }) ? WAIT_OBJECT_0
                                                                                               : WAIT_TIMEOUT;
    }

    // Takes no lock itself: callers hold the state's lock while they use the fields.
    ThreadState& State() { return *m_state; }

private:
    std::shared_ptr<ThreadState> m_state;
};

bool IsValidPriority(int priority)
{
    // The ordinary levels form a range, with the two extremes standing apart from it: 2 and 15
    // pass, 3 does not.
    return (priority >= THREAD_PRIORITY_LOWEST && priority <= THREAD_PRIORITY_HIGHEST)
           || priority == THREAD_PRIORITY_IDLE || priority == THREAD_PRIORITY_TIME_CRITICAL;
}

} // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION section)
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    // Recursive, so the thread that owns the section can enter it again without blocking itself.
    // It must then leave as often as it entered.
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&section->mutex, &attributes);
    // The mutex has taken its settings by now and no longer needs the attributes.
    pthread_mutexattr_destroy(&attributes);
}

void DeleteCriticalSection(LPCRITICAL_SECTION section)
{
    pthread_mutex_destroy(&section->mutex);
}

void EnterCriticalSection(LPCRITICAL_SECTION section)
{
    pthread_mutex_lock(&section->mutex);
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section)
{
    // Returns at once either way. The owning thread succeeds again, and that entry needs its own
    // leave.
    return pthread_mutex_trylock(&section->mutex) == 0;
}

void LeaveCriticalSection(LPCRITICAL_SECTION section)
{
    pthread_mutex_unlock(&section->mutex);
}

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR name)
{
    // Named events would be shared between processes; the engine names none.
    if (name) {
        compat::Fail(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A BOOL may be any non-zero number, so both are compared with 0 rather than cast.
    return new CEventObject(manualReset != 0, initialState != 0);
}

BOOL SetEvent(HANDLE event)
{
    CEventObject* object = compat::ObjectOf<CEventObject>(event);
    if (!object)
        return FALSE;
    object->Set();
    return TRUE;
}

BOOL ResetEvent(HANDLE event)
{
    CEventObject* object = compat::ObjectOf<CEventObject>(event);
    if (!object)
        return FALSE;
    object->Reset();
    return TRUE;
}

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags,
                    LPDWORD threadId)
{
    // No creation flag is supported, so a request to start suspended is refused rather than run at
    // once. The security attributes and stack size are ignored.
    if (!start || flags != 0) {
        compat::Fail(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto state = std::make_shared<ThreadState>();
    // The new thread reports its id before CreateThread returns.
    std::mutex idLock;
    std::condition_variable idReady;
    // 0 means not reported yet, which works because a running thread's id is never 0.
    DWORD id = 0;
    try {
        // The state, routine and parameter are captured by value and last as long as the thread.
        // The three references point into CreateThread's frame and may be used only in the first
        // block.
        std::thread([state, start, parameter, &idLock, &idReady, &id] {
            {
                // Notified under the lock: once it is released, CreateThread
                // may return and these locals are gone.
                std::lock_guard<std::mutex> hold(idLock);
                id = GetCurrentThreadId();
                idReady.notify_one();
            }
            // Runs with no lock held, so priority, exit code and timed wait calls on the handle
            // work meanwhile.
            const DWORD code = start(parameter);
            std::lock_guard<std::mutex> hold(state->lock);
            // Code and flag change under one hold, so whoever sees the thread finished also reads
            // its final exit code.
            state->exitCode = code;
            state->finished = true;
            state->cv.notify_all();
        }).detach();
    } catch (...) {
        // Starting a thread reports failure by throwing; here it becomes an error code and a null
        // handle.
        compat::Fail(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    std::unique_lock<std::mutex> hold(idLock);
    // Returns immediately if the thread reported first, since the condition is tested before
    // sleeping.
    idReady.wait(hold, [&id] { return id != 0; });
    if (threadId)
        *threadId = id;
    // The thread may already have ended by now. The handle still works, because the shared state
    // keeps the result.
    return new CThreadObject(state);
}

BOOL SetThreadPriority(HANDLE thread, int priority)
{
    CThreadObject* object = compat::ObjectOf<CThreadObject>(thread);
    if (!object)
        return FALSE;
    if (!IsValidPriority(priority))
        return compat::Fail(ERROR_INVALID_PARAMETER);
    std::lock_guard<std::mutex> hold(object->State().lock);
    object->State().priority = priority;
    return TRUE;
}

int GetThreadPriority(HANDLE thread)
{
    CThreadObject* object = compat::ObjectOf<CThreadObject>(thread);
    // A separate value, because 0 is the normal priority and could not signal failure.
    if (!object)
        return THREAD_PRIORITY_ERROR_RETURN;
    std::lock_guard<std::mutex> hold(object->State().lock);
    return object->State().priority;
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode)
{
    CThreadObject* object = compat::ObjectOf<CThreadObject>(thread);
    if (!object)
        return FALSE;
    // A running thread gives STILL_ACTIVE, and so does one that returned that very number; only a
    // wait tells them apart.
    std::lock_guard<std::mutex> hold(object->State().lock);
    *exitCode = object->State().exitCode;
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    // Asks for the base class, so events and threads both come through here and the virtual Wait
    // picks the behaviour.
    compat::CKernelObject* object = compat::ObjectOf<compat::CKernelObject>(handle);
    return object ? object->Wait(milliseconds) : WAIT_FAILED;
}

DWORD GetCurrentThreadId()
{
    // The kernel's number for the calling thread, which is also what CreateThread reports to its
    // caller.
    return static_cast<DWORD>(syscall(SYS_gettid));
}

DWORD GetCurrentProcessId()
{
    return static_cast<DWORD>(getpid());
}

void Sleep(DWORD milliseconds)
{
    // A zero sleep gives up the rest of the time slice without a timed pause.
    if (milliseconds == 0) {
        std::this_thread::yield();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

DWORD GetTickCount()
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Computed in 64 bits and then cut to 32: 12 s and 345678901 ns give 12345. The count wraps
    // about every 49.7 days, so compare times by unsigned subtraction, which stays right across
    // one wrap.
    return static_cast<DWORD>(static_cast<unsigned long long>(now.tv_sec) * 1000ULL
                              + static_cast<unsigned long long>(now.tv_nsec) / 1000000ULL);
}

DWORD timeGetTime()
{
    return GetTickCount();
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Nanoseconds, matching the fixed frequency below: 2 s and 5 ns give 2000000005. The monotonic
    // clock does not jump when the system time is set.
    count->QuadPart = static_cast<LONGLONG>(now.tv_sec) * 1000000000LL + now.tv_nsec;
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency)
{
    frequency->QuadPart = 1000000000LL;
    return TRUE;
}
