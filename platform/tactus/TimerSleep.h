// The timer thread's sleep while something is due: it must end close to the
// time asked for, and never go through the Wine server (whose timed waits on
// a loaded machine end tens of milliseconds late). Where the system waits on
// an address (ntdll's RtlWaitOnAddress, a futex under Wine), the sleep is
// that wait, which another thread ends at once with Wake; else it is
// NtDelayExecution (under Wine a local sleep, though it first yields the
// processor), else Sleep in whole milliseconds.
#pragma once

#include <windows.h>

namespace tactus {

class TimerSleep {
public:
    TimerSleep();

    // Taken before the pass that decides the sleep: a Wake after it ends
    // the sleep at once.
    LONG Mark() const { return word_; }
    void Sleep(double us, LONG mark);
    // Any thread: ends a sleep, where the system can.
    void Wake();
    // Whether Wake reaches a sleep: without it the thread sleeps in short
    // pieces, so as to see changes soon.
    bool CanBeWoken() const { return waitOnAddress_ != nullptr; }

private:
    typedef LONG(WINAPI* WaitOnAddressProc)(const volatile void* address, const void* compare, SIZE_T size,
                                            const LARGE_INTEGER* timeout);
    typedef void(WINAPI* WakeAddressProc)(const void* address);
    typedef LONG(WINAPI* DelayExecutionProc)(BOOLEAN alertable, const LARGE_INTEGER* interval);

    WaitOnAddressProc waitOnAddress_ = nullptr;
    WakeAddressProc wakeAddressAll_ = nullptr;
    DelayExecutionProc delayExecution_ = nullptr;
    volatile LONG word_ = 0;
};

} // namespace tactus
