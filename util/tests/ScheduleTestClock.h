// A clock for schedule-thread tests: time stands still until the test moves
// it on, and waits end only when the handle is signalled or the test's time
// has run past their timeout. The test can also wait until every thread
// waiting on the clock has seen its last change and found nothing to do, so
// tests observe what the worker did without sleeping.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "util/schedule/ScheduleClock.h"

class CTestScheduleClock : public IScheduleClock
{
public:
    explicit CTestScheduleClock(DWORD start) : m_now(start) {}

    DWORD Now() override
    {
        DWORD now = m_now.load();
        t_lastReading = {this, now};
        return now;
    }

    BOOL WaitFor(HANDLE handle, DWORD timeout) override
    {
        // A caller computes its timeout from its last reading of Now(); the
        // test may move time on between that reading and this call, and that
        // time counts against the timeout just as it would on a real clock.
        // A reading serves only the wait that follows it.
        DWORD start = t_lastReading.clock == this ? t_lastReading.now : m_now.load();
        t_lastReading.clock = nullptr;
        for (;;) {
            // A change made before this read is seen by this round.
            DWORD changes = m_changes.load();
            if (WaitForSingleObject(handle, 0) == WAIT_OBJECT_0)
                return TRUE;
            if (timeout != INFINITE && static_cast<LONG>(m_now.load() - start) >= static_cast<LONG>(timeout)) {
                ++m_timedOutWaits;
                return FALSE;
            }
            markQuiet(changes, timeout);
            // Polls in small real steps; only the outcome matters to tests.
            if (WaitForSingleObject(handle, 1) == WAIT_OBJECT_0)
                return TRUE;
        }
    }

    // Moves time on by ms (from any thread, the worker's clients included).
    void Advance(DWORD ms)
    {
        m_now += ms;
        Touch();
    }

    // Marks a change made outside the clock (a registration, a resume) that
    // the next Settle must see handled.
    void Touch() { ++m_changes; }

    // Waits until a thread waiting on the clock has looked at everything
    // changed so far and found nothing to do: a round that began after the
    // last change ended with the handle unsignalled and its time not run
    // out. False when that does not happen within 10 s of real time (the
    // worker is stuck or busy: a failure, never a timing assumption).
    bool Settle()
    {
        Touch();
        DWORD target = m_changes.load();
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_quiet.wait_for(lock, std::chrono::seconds(10),
                                [&] { return m_quietChanges >= target; });
    }

    // The timeout of the wait that the last Settle saw quiet.
    DWORD QuietTimeout()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_quietTimeout;
    }

    // Waits that ended because their time ran out.
    int TimedOutWaits() const { return m_timedOutWaits.load(); }

private:
    struct Reading
    {
        const CTestScheduleClock* clock;
        DWORD now;
    };
    static thread_local Reading t_lastReading;

    void markQuiet(DWORD changes, DWORD timeout)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (changes >= m_quietChanges) {
            m_quietChanges = changes;
            m_quietTimeout = timeout;
        }
        m_quiet.notify_all();
    }

    std::atomic<DWORD> m_now;
    std::atomic<DWORD> m_changes{0};
    std::atomic<int> m_timedOutWaits{0};
    std::mutex m_mutex;
    std::condition_variable m_quiet;
    DWORD m_quietChanges = 0;
    DWORD m_quietTimeout = 0;
};

inline thread_local CTestScheduleClock::Reading CTestScheduleClock::t_lastReading{nullptr, 0};
