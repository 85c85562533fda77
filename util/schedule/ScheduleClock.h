// The time base of a schedule thread: where it reads the millisecond tick and
// how it waits. The system clock reads GetTickCount and waits with
// WaitForSingleObject; tests put a clock of their own in its place so that
// due times and waits follow time that the test moves on.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "util/UtilApi.h"

class IScheduleClock
{
public:
    // The current tick in milliseconds. It wraps around after 2^32 ms, so
    // ticks are only ever compared through their signed difference.
    virtual DWORD Now() = 0;
    // Waits until handle is signalled or timeout milliseconds (INFINITE: no
    // limit) have passed on this clock. Nonzero when the handle was
    // signalled, 0 when the time ran out.
    virtual BOOL WaitFor(HANDLE handle, DWORD timeout) = 0;

protected:
    // Clocks are never deleted through this interface.
    ~IScheduleClock() {}
};

// The process's real clock (GetTickCount, WaitForSingleObject). It has no
// state and lives as long as the library.
VLWUTIL_API IScheduleClock* GetSystemScheduleClock();
