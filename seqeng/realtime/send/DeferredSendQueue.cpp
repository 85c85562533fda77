#include "seqeng/realtime/send/DeferredSendQueue.h"

#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/sysx/SysxBank.h"
#include "seqeng/realtime/devices/MidiOutDev.h"
#include "seqeng/realtime/ports/TheOutPorts.h"
#include "seqeng/realtime/send/MciCommands.h"
#include "seqeng/realtime/send/PlayState.h"

#include <cstdio>
#include <new>

namespace
{
struct Entry
{
    long time;
    const CEvent* event;  // the queue's own copy
    int port;
};

// The writers' lock, made with the library and deleted when it unloads.
class WriterLock
{
public:
    WriterLock() { InitializeCriticalSection(&m_section); }
    ~WriterLock() { DeleteCriticalSection(&m_section); }
    void Enter() { EnterCriticalSection(&m_section); }
    void Leave() { LeaveCriticalSection(&m_section); }

private:
    CRITICAL_SECTION m_section;
};

WriterLock s_lock;
Entry s_ring[DeferredSendQueue::Capacity];
volatile LONG s_write = 0;
volatile LONG s_read = 0;
volatile LONG s_lost = 0;

LONG Next(LONG index)
{
    return (index + 1) % DeferredSendQueue::Capacity;
}

void Release(Entry& entry)
{
    delete entry.event;
    entry.event = nullptr;
}

void LogLoss(const CEvent* event, long time)
{
    char line[128];
    std::snprintf(line, sizeof line, "SEQENG: the deferred send queue is full; an event of kind %d at tick %ld waits\n",
                  event ? static_cast<int>(event->GetType()) : 0, time);
    OutputDebugStringA(line);
}
} // namespace

BOOL DeferredSendQueue::Add(long time, const CEvent* event, int port)
{
    return add(time, event, port);
}

BOOL DeferredSendQueue::AddCopy(long time, const CEvent& event, int port)
{
    return add(time, &event, port);
}

BOOL DeferredSendQueue::add(long time, const CEvent* event, int port)
{
    if (!event)
        return FALSE;
    // A full ring refuses before anything is copied.
    if (Next(s_write) == s_read)
    {
        InterlockedIncrement(&s_lost);
        LogLoss(event, time);
        return FALSE;
    }
    CEvent* copy = new (std::nothrow) CEvent(*event);
    if (!copy)
        return FALSE;
    s_lock.Enter();
    const LONG write = s_write;
    const BOOL full = Next(write) == s_read;
    if (!full)
    {
        s_ring[write] = Entry{time, copy, port};
        InterlockedExchange(&s_write, Next(write));
    }
    s_lock.Leave();
    if (full)
    {
        delete copy;
        InterlockedIncrement(&s_lost);
        LogLoss(event, time);
    }
    return !full;
}

void DeferredSendQueue::sendWhile(long now, BOOL all)
{
    while (s_read != s_write)
    {
        Entry& entry = s_ring[s_read];
        if (!all && entry.time > now)
            break;
        SendEvent(*entry.event, entry.port);
        Release(entry);
        InterlockedExchange(&s_read, Next(s_read));
    }
}

void DeferredSendQueue::SendDue(long now)
{
    sendWhile(now, FALSE);
}

void DeferredSendQueue::SendAll()
{
    sendWhile(0, TRUE);
}

void DeferredSendQueue::Clear()
{
    s_lock.Enter();
    for (LONG i = s_read; i != s_write; i = Next(i))
        Release(s_ring[i]);
    InterlockedExchange(&s_read, 0);
    InterlockedExchange(&s_write, 0);
    s_lock.Leave();
}

int DeferredSendQueue::GetCount()
{
    return static_cast<int>((s_write - s_read + Capacity) % Capacity);
}

long DeferredSendQueue::GetLostCount()
{
    return s_lost;
}

void DeferredSendQueue::SendEvent(const CEvent& event, int port)
{
    switch (event.GetType())
    {
    case CEvent::MCICmd:
        MciCommands::Send(event.GetText());
        break;
    case CEvent::SysxData:
        if (SendPlayState::GetPlaySong() && port >= 0)
            if (CMidiOutDev* device = CTheOutPorts::GetMidiOutDev(port))
                device->SendSysx(event.GetSysxData(), static_cast<unsigned long>(event.GetSysxDataLength()));
        break;
    case CEvent::SysxBank:
        if (CSeq* song = SendPlayState::GetPlaySong())
        {
            CSysxBank* bank = nullptr;
            if (song->GetSysxBanks()->Lookup(event.GetSysxBank(), &bank) && bank)
                bank->Send(nullptr);
        }
        break;
    default:
        break;
    }
}
