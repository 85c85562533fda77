// The profiler's clock: the millisecond time the completion callbacks stamp
// buffers with, and the waits between the steps of a measurement. Tests
// hand in a clock of their own that completes buffers as time passes.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "audio/mmdriver/MMDrvApi.h"

class IProfilerClock
{
public:
  virtual DWORD Now() = 0;
  virtual void Wait(DWORD ms) = 0;

protected:
  ~IProfilerClock() = default;
};

// timeGetTime, and Sleep for the waits.
VLWAUDMM_API IProfilerClock& SystemProfilerClock();
