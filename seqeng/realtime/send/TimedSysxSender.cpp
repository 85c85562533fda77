#include "seqeng/realtime/send/TimedSysxSender.h"

#include "seqeng/realtime/send/DeferredRing.h"
#include "seqeng/realtime/send/DeferredSendQueue.h"
#include "seqeng/model/events/Event.h"

#include <cstdio>
#include <new>
#include <mmsystem.h>

namespace
{
CDeferredRing s_sysxRing(TimedSysxSender::Capacity);
// Fills are numbered as cooking begins them; each buffer keeps the number
// of the fill it holds. Numbers only grow while the engine is open.
volatile LONG s_fill = 0;
volatile LONG s_bufferFill[2] = {0, 0};

// The thread lives from the engine's open to its close and waits for the
// next start while the transport is stopped: a start never waits for a
// thread to be made.
HANDLE s_thread = nullptr;
HANDLE s_wake = nullptr;
volatile LONG s_active = 0;
volatile LONG s_quit = 0;
TimedSysxSender::PositionQuery s_position = nullptr;
TimedSysxSender::BufferQuery s_playing = nullptr;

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

void TimedSysxSenderSendEntry(const CDeferredRing::Entry& entry)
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
    if (s_sysxRing.Add(time, copy, port, s_fill, TRUE))
        return TRUE;
    delete copy;
    char line[128];
    std::snprintf(line, sizeof line, "SEQENG: the timed system-exclusive queue is full; the event at tick %ld waits\n",
                  time);
    OutputDebugStringA(line);
    return FALSE;
}

void TimedSysxSender::BeginFill(int which)
{
    InterlockedExchange(&s_bufferFill[which ? 1 : 0], InterlockedIncrement(&s_fill));
}

void TimedSysxSender::SendDue(long position, int which)
{
    if (which < 0)
        return;
    DueAt at = {position, s_bufferFill[which ? 1 : 0]};
    s_sysxRing.SendWhile(&IsDue, &at, &TimedSysxSenderSendEntry);
}

void TimedSysxSender::look()
{
    // The buffer, its fill and the position are read apart from the core's
    // thread: a look that saw the core move to its other buffer meanwhile
    // is made again, so a fill is never taken for one the core has not
    // reached. A buffer the core has just moved to and the engine not yet
    // refilled still shows its old, played fill: that only delays a send.
    for (int tries = 0; tries < 4; ++tries)
    {
        const int which = s_playing();
        if (which < 0)
            return;
        const long fill = s_bufferFill[which ? 1 : 0];
        const long position = s_position();
        if (s_playing() != which || s_bufferFill[which ? 1 : 0] != fill)
            continue;
        DueAt at = {position, fill};
        s_sysxRing.SendWhile(&IsDue, &at, &TimedSysxSenderSendEntry);
        return;
    }
}

void TimedSysxSender::SendAll()
{
    s_sysxRing.SendWhile(nullptr, nullptr, &TimedSysxSenderSendEntry);
}

void TimedSysxSender::Clear()
{
    s_sysxRing.Clear();
}

int TimedSysxSender::GetCount()
{
    return s_sysxRing.GetCount();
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
            // The core is asked only while something waits: most songs
            // have nothing here.
            if (s_sysxRing.GetCount() > 0)
                look();
        }
        catch (...)
        {
            // An entry that cannot be sent is lost; the others still go.
        }
        // A plain sleep: a timed wait on an event goes through the Wine
        // server, whose answers come tens of milliseconds late on a loaded
        // machine. Stop and Shutdown are seen at the next look.
        Sleep(1);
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

BOOL TimedSysxSender::Start(PositionQuery position, BufferQuery playing)
{
    if (!position || !playing || !Open())
        return FALSE;
    s_position = position;
    s_playing = playing;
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
