/*
 * Supplies system time through one object, created at the first request and shared by all later
 * callers.
 */
#include "audio/mmdriver/profiler/ProfilerClock.h"

#include <mmsystem.h>

namespace {

class CSystemProfilerClock final : public IProfilerClock
{
public:
  DWORD Now() override { return timeGetTime(); }
  void Wait(DWORD ms) override { Sleep(ms); }
};

} // namespace

IProfilerClock& SystemProfilerClock()
{
  static CSystemProfilerClock clock;
  return clock;
}
