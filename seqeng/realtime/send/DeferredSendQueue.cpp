/*
 * Queues copies of song events in one process-wide ring and sends them when their tick comes. Add
 * and AddCopy make the copy and pass it to the private add, which counts and logs a refusal.
 * SendDue and SendAll drain the ring through SendEntry into SendEvent, which picks the way out by
 * event type.
 */
#include "seqeng/realtime/send/DeferredSendQueue.h"

#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/sysx/SysxBank.h"
#include "seqeng/realtime/devices/MidiOutDev.h"
#include "seqeng/realtime/ports/TheOutPorts.h"
#include "seqeng/realtime/send/DeferredRing.h"
#include "seqeng/realtime/send/MciCommands.h"
#include "seqeng/realtime/send/PlayState.h"

#include <cstdio>
#include <new>

namespace
{
CDeferredRing s_ring(DeferredSendQueue::Capacity);
volatile LONG s_lost = 0;

void LogLoss(const CEvent* event, long time)
{
    char line[128];
    std::snprintf(line, sizeof line, "SEQENG: the deferred send queue is full; an event of kind %d at tick %ld waits\n",
                  event ? static_cast<int>(event->GetType()) : 0, time);
    OutputDebugStringA(line);
}

// The context points to the current tick; an entry due exactly then is sent.
BOOL DueBy(const CDeferredRing::Entry& entry, void* now)
{
    return entry.time <= *static_cast<long*>(now);
}

void SendEntry(const CDeferredRing::Entry& entry)
{
    DeferredSendQueue::SendEvent(*entry.event, entry.port);
}
} // namespace

BOOL DeferredSendQueue::Add(long time, const CEvent* event, int port)
{
    return event ? AddCopy(time, *event, port) : FALSE;
}

BOOL DeferredSendQueue::AddCopy(long time, const CEvent& event, int port)
{
    CEvent* copy = new (std::nothrow) CEvent(event);
    if (!copy)
        return FALSE;
    if (add(time, copy, port, TRUE))
        return TRUE;
    // The ring takes ownership only when it accepts the entry, so a refused copy is freed here.
    delete copy;
    return FALSE;
}

BOOL DeferredSendQueue::add(long time, const CEvent* event, int port, BOOL owned)
{
    if (!event)
        return FALSE;
    if (s_ring.Add(time, event, port, 0, owned))
        return TRUE;
    InterlockedIncrement(&s_lost);
    LogLoss(event, time);
    return FALSE;
}

// Stops at the first entry that is not due, even if later ones are: with ticks 100, 300 and 200
// waiting and now 250, only the first goes out.
void DeferredSendQueue::SendDue(long now)
{
    s_ring.SendWhile(&DueBy, &now, &SendEntry);
}

void DeferredSendQueue::SendAll()
{
    s_ring.SendWhile(nullptr, nullptr, &SendEntry);
}

void DeferredSendQueue::Clear()
{
    s_ring.Clear();
}

int DeferredSendQueue::GetCount()
{
    return s_ring.GetCount();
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
        // Without a play song, a valid port or a device the data is dropped and not queued again,
        // since the entry has already left the ring.
        if (SendPlayState::GetPlaySong() && port >= 0)
            if (CMidiOutDev* device = CTheOutPorts::GetMidiOutDev(port))
                device->SendSysx(event.GetSysxData(), static_cast<unsigned long>(event.GetSysxDataLength()));
        break;
    case CEvent::SysxBank:
        if (CSeq* song = SendPlayState::GetPlaySong())
        {
            CSysxBank* bank = nullptr;
            if (song->GetSysxBanks()->Lookup(event.GetSysxBank(), &bank) && bank)
            {
                // A bank inside the song goes out at its time, one message
                // after the other: the pause between packets is for a bank
                // sent on its own, and would stretch it into the music.
                CSysxBank::SendOptions options = CSysxBank::GetSendOptions();
                // Changes only the local options, so a bank sent on its own keeps its pause.
                options.delayMsecs = 0;
                bank->Send(nullptr, options);
            }
        }
        break;
    default:
        break;
    }
}
