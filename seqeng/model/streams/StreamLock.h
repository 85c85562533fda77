// CStreamLock: the reader-writer lock of an event store. The editing thread
// takes it exclusively around every change that moves, reallocates or
// rewrites the array, once or twice for each event it adds (a loader's run of
// bulk appends once for the run), so taking it while no one else holds it
// must cost no more than one interlocked operation. Another thread
// (the play thread cooking a recorded take) holds it shared for short reads.
// A thread that finds it held yields and tries again; both sides hold it
// only briefly.
#pragma once

#include <atomic>
#include <thread>

class CStreamLock
{
public:
    CStreamLock() : m_state(0) {}
    CStreamLock(const CStreamLock&) = delete;
    CStreamLock& operator=(const CStreamLock&) = delete;

    void lock()
    {
        for (;;)
        {
            long free = 0;
            if (m_state.compare_exchange_weak(free, Exclusive, std::memory_order_acquire, std::memory_order_relaxed))
                return;
            std::this_thread::yield();
        }
    }
    void unlock() { m_state.store(0, std::memory_order_release); }

    void lock_shared()
    {
        for (;;)
        {
            long readers = m_state.load(std::memory_order_relaxed);
            if (readers != Exclusive &&
                m_state.compare_exchange_weak(readers, readers + 1, std::memory_order_acquire, std::memory_order_relaxed))
                return;
            if (readers == Exclusive)
                std::this_thread::yield();
        }
    }
    void unlock_shared() { m_state.fetch_sub(1, std::memory_order_release); }

private:
    // The state: the number of readers, or Exclusive while a writer holds it.
    enum : long { Exclusive = -1 };
    std::atomic<long> m_state;
};
