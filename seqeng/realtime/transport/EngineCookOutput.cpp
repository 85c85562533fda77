/*
 * Routes events to the port table's devices or into one of two waiting queues. Defer picks the
 * queue by event type. SendAll and ClearDeferred cover both queues, while SendDue polls only
 * DeferredSendQueue.
 */
#include "seqeng/realtime/transport/EngineCookOutput.h"

#include "seqeng/realtime/devices/MidiOutDev.h"
#include "seqeng/realtime/ports/TheOutPorts.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/realtime/send/DeferredSendQueue.h"
#include "seqeng/realtime/send/TimedSysxSender.h"

unsigned long CEngineCookOutput::DeviceFor(int port)
{
    CMidiOutDev* device = CTheOutPorts::GetMidiOutDev(port);
    return device ? device->GetCoreHandle() : 0;
}

void CEngineCookOutput::RenderNow(CTrack* track, const CEvent& event)
{
    CTheOutPorts::RenderEvent(track, event, 0, 0);
}

int CEngineCookOutput::Defer(long time, const CEvent* event, int port)
{
    // Tested for null before the type is read; a null event falls through to DeferredSendQueue.
    if (event && (event->GetType() == CEvent::SysxData || event->GetType() == CEvent::SysxBank))
        return TimedSysxSender::Add(time, event, port) ? 1 : 0;
    return DeferredSendQueue::Add(time, event, port) ? 1 : 0;
}

CEngineCookOutput& CEngineCookOutput::Get()
{
    // Built on the first call and shared by all later callers.
    static CEngineCookOutput output;
    return output;
}

void CEngineCookOutput::SendDue(long now)
{
    DeferredSendQueue::SendDue(now);
}

void CEngineCookOutput::SendAll()
{
    TimedSysxSender::SendAll();
    DeferredSendQueue::SendAll();
}

void CEngineCookOutput::ClearDeferred()
{
    TimedSysxSender::Clear();
    DeferredSendQueue::Clear();
}
