#include "seqeng/realtime/send/TimedSysxSender.h"

#include "seqeng/realtime/send/DeferredRing.h"
#include "seqeng/realtime/send/DeferredSendQueue.h"
#include "seqeng/model/events/Event.h"

#include <climits>
#include <cstdio>
#include <new>
#include <mmsystem.h>

namespace
{
CDeferredRing s_ring(TimedSysxSender::Capacity);
// The loop pass cooking writes for, and the one the core plays.
volatile LONG s_cookPass = 0;
long s_sendPass = 0;
long s_lastPosition = LONG_MIN;

// The thread lives from the engine's open to its close and waits for the
// next start while the transport is stopped: a start never waits for a
// thread to be made.
HANDLE s_thread = nullptr;
HANDLE s_wake = nullptr;
volatile LONG s_active = 0;
volatile LONG s_quit = 0;
TimedSysxSender::PositionQuery s_position = nullptr;

struct DueAt
{
    long position;
    long pass;
};

BOOL IsDue(const CDeferredRing::Entry& entry, void* context)
{
    const DueAt* at = static_cast<const DueAt*>(context);
    return entry.pass < at->pass || (entry.pass == at->pass && entry.time <= at->position);
}

void SendEntry(const CDeferredRing::Entry& entry)
{
    DeferredSendQueue::SendEvent(*entry.event, entry.port);
}
} // namespace

BOOL TimedSysxSender::Add(long time, const CEvent* event, int port)
{
    if (!event)
        return FALSE;
    // A copy, freed once sent or cleared: the stream the event came from may
    // be edited or freed (a rejected loop take) while the entry waits.
    CEvent* copy = new (std::nothrow) CEvent(*event);
    if (!copy)
        return FALSE;
    if (s_ring.Add(time, copy, port, s_cookPass, TRUE))
        return TRUE;
    delete copy;
    char line[128];
    std::snprintf(line, sizeof line, "SEQENG: the timed system-exclusive queue is full; the event at tick %ld waits\n",
                  time);
    OutputDebugStringA(line);
    return FALSE;
}

void TimedSysxSender::OnLoopRestart()
{
    InterlockedIncrement(&s_cookPass);
}

void TimedSysxSender::SendDue(long position)
{
    // Back to an earlier tick while a later pass of the loop is cooked:
    // the core has wrapped, and what is left of the pass before is due.
    if (position < s_lastPosition && s_sendPass < s_cookPass)
        ++s_sendPass;
    s_lastPosition = position;
    DueAt at = {position, s_sendPass};
    s_ring.SendWhile(&IsDue, &at, &SendEntry);
}

void TimedSysxSender::resetPasses()
{
    InterlockedExchange(&s_cookPass, 0);
    s_sendPass = 0;
    s_lastPosition = LONG_MIN;
}

void TimedSysxSender::SendAll()
{
    s_ring.SendWhile(nullptr, nullptr, &SendEntry);
    resetPasses();
}

void TimedSysxSender::Clear()
{
    s_ring.Clear();
    resetPasses();
}

int TimedSysxSender::GetCount()
{
    return s_ring.GetCount();
}

DWORD WINAPI TimedSysxSender::run(void*)
{
    timeBeginPeriod(1);
    while (!s_quit)
    {
        if (!s_active)
        {
            WaitForSingleObject(s_wake, INFINITE);
            continue;
        }
        try
        {
            // The core is asked for its position only while something
            // waits or a later pass of a loop is cooked, whose wrap must
            // be seen: most songs have nothing here.
            if (s_ring.GetCount() > 0 || s_sendPass < s_cookPass)
                SendDue(s_position());
        }
        catch (...)
        {
            // An entry that cannot be sent is lost; the others still go.
        }
        WaitForSingleObject(s_wake, 1);
    }
    timeEndPeriod(1);
    return 0;
}

BOOL TimedSysxSender::Open()
{
    if (!s_wake)
        s_wake = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (!s_wake)
        return FALSE;
    if (!s_thread)
    {
        InterlockedExchange(&s_quit, 0);
        DWORD id = 0;
        s_thread = CreateThread(nullptr, 0, &TimedSysxSender::run, nullptr, 0, &id);
        if (!s_thread)
            return FALSE;
        SetThreadPriority(s_thread, THREAD_PRIORITY_TIME_CRITICAL);
    }
    return TRUE;
}

BOOL TimedSysxSender::Start(PositionQuery position)
{
    if (!position || !Open())
        return FALSE;
    s_position = position;
    // The pass played is the first one cooked since the stop.
    s_sendPass = 0;
    s_lastPosition = LONG_MIN;
    InterlockedExchange(&s_active, 1);
    SetEvent(s_wake);
    return TRUE;
}

void TimedSysxSender::Stop()
{
    // A look under way ends under the ring's reader lock, before any send
    // of the caller's.
    InterlockedExchange(&s_active, 0);
}

void TimedSysxSender::Shutdown()
{
    if (!s_thread)
        return;
    InterlockedExchange(&s_active, 0);
    InterlockedExchange(&s_quit, 1);
    SetEvent(s_wake);
    WaitForSingleObject(s_thread, INFINITE);
    CloseHandle(s_thread);
    s_thread = nullptr;
}
