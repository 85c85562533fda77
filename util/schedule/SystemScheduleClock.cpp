// The real time base of the schedule thread.
#include "util/schedule/ScheduleClock.h"

namespace {

class CSystemScheduleClock : public IScheduleClock
{
public:
    constexpr CSystemScheduleClock() {}

    DWORD Now() override { return GetTickCount(); }

    BOOL WaitFor(HANDLE handle, DWORD timeout) override
    {
        return WaitForSingleObject(handle, timeout) == WAIT_OBJECT_0;
    }
};

// Stateless and constant-initialised: usable from any static object's
// constructor or destructor.
CSystemScheduleClock s_systemClock;

} // namespace

IScheduleClock* GetSystemScheduleClock()
{
    return &s_systemClock;
}
