// A client of the schedule thread: an object whose operation runs once per
// period on the schedule thread's worker.
#pragma once

class IScheduleClient
{
public:
    // Called on each tick of the client's registration, on the worker thread
    // with the scheduler's lock held (and once on the registering thread
    // inside Schedule and ReSchedule). It may schedule, reschedule or kill
    // registrations, its own included, but must not wait for a thread that
    // may be calling into the scheduler. The result becomes the worker's exit
    // code when it is the last one returned.
    virtual int OnScheduleTick() = 0;

protected:
    // Clients are never deleted through this interface.
    ~IScheduleClient() {}
};
