/*
 * Picks the sleep once, at construction, from what ntdll exports; a Wake changes word_, so a Sleep
 * given an older mark returns at once.
 */
#include "platform/tactus/TimerSleep.h"

#include <algorithm>

namespace tactus {

namespace {

template <class Proc>
Proc Find(HMODULE module, const char* name)
{
    return module ? reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

} // namespace

TimerSleep::TimerSleep()
{
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    waitOnAddress_ = Find<WaitOnAddressProc>(ntdll, "RtlWaitOnAddress");
    wakeAddressAll_ = Find<WakeAddressProc>(ntdll, "RtlWakeAddressAll");
    // Both or neither: CanBeWoken tests only the wait, so a wait without its wake would promise
    // wake-ups that never come.
    if (!waitOnAddress_ || !wakeAddressAll_)
        waitOnAddress_ = nullptr, wakeAddressAll_ = nullptr;
    delayExecution_ = Find<DelayExecutionProc>(ntdll, "NtDelayExecution");
}

void TimerSleep::Sleep(double us, LONG mark)
{
    LARGE_INTEGER interval;
    // Negative means relative, positive an absolute time: 1500 us gives -15000.
    interval.QuadPart = -static_cast<LONGLONG>(us * 10.0);  // relative, in 100 ns
    if (waitOnAddress_)
        waitOnAddress_(&word_, &mark, sizeof mark, &interval);
    else if (delayExecution_)
        delayExecution_(FALSE, &interval);
    else
        ::Sleep(std::max<DWORD>(1, static_cast<DWORD>(us / 1000.0)));
}

void TimerSleep::Wake()
{
    // Changed before the wake, so a thread just about to wait finds word_ unequal to its mark.
    InterlockedIncrement(&word_);
    if (wakeAddressAll_)
        wakeAddressAll_(const_cast<LONG*>(&word_));
}

} // namespace tactus
