#include "seqeng/realtime/transport/EngineCookOutput.h"

#include "seqeng/model/events/Event.h"
#include "seqeng/model/instruments/Instrument.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/devices/MidiOutDev.h"
#include "seqeng/realtime/ports/TheOutPorts.h"

#include <deque>
#include <mutex>

namespace
{
// Until the port table renders events and keeps the deferred queue itself,
// a channel message goes straight to the port and the deferred events wait
// here.
struct Waiting
{
    long time;
    const CEvent* event;
    int port;
};
std::mutex s_waitingLock;
std::deque<Waiting> s_waiting;

void SendWaiting(const Waiting& w)
{
    if (w.event->GetType() == CEvent::SysxData && w.port >= 0)
        if (CMidiOutDev* device = CTheOutPorts::GetMidiOutDev(w.port))
            device->SendSysx(w.event->GetSysxData(), static_cast<unsigned long>(w.event->GetSysxDataLength()));
}
}

unsigned long CEngineCookOutput::DeviceFor(int port)
{
    CMidiOutDev* device = CTheOutPorts::GetMidiOutDev(port);
    return device ? device->GetCoreHandle() : 0;
}

void CEngineCookOutput::RenderNow(CTrack* track, const CEvent& event)
{
    if (!track || track->GetPort() < 0)
        return;
    const int port = track->GetPort();
    const DWORD chan = static_cast<DWORD>(track->GetChan() >= 0 ? track->GetChan() : event.GetMidiChan()) & 0x0F;
    switch (event.GetType())
    {
    case CEvent::Patch:
    {
        CEvent parts[3];
        const unsigned int n = CInstrument::SeparateBankAndPatch(event, parts);
        for (unsigned int i = 0; i < n; ++i)
            if (parts[i].GetType() == CEvent::Control)
                CTheOutPorts::Send(port, 0xB0 | chan, static_cast<BYTE>(parts[i].GetCtrlNum()),
                                   static_cast<BYTE>(parts[i].GetCtrlVal()));
            else
                CTheOutPorts::Send(port, 0xC0 | chan, static_cast<BYTE>(parts[i].GetPatch() & 0x7F));
        break;
    }
    case CEvent::Control:
        CTheOutPorts::Send(port, 0xB0 | chan, static_cast<BYTE>(event.GetCtrlNum()), static_cast<BYTE>(event.GetCtrlVal()));
        break;
    case CEvent::Wheel:
        CTheOutPorts::Send(port, 0xE0 | chan, event.GetWheelLSB(), event.GetWheelMSB());
        break;
    default:
        break;
    }
}

void CEngineCookOutput::Defer(long time, const CEvent* event, int port)
{
    std::lock_guard<std::mutex> hold(s_waitingLock);
    s_waiting.push_back({time, event, port});
}

CEngineCookOutput& CEngineCookOutput::Get()
{
    static CEngineCookOutput output;
    return output;
}

void CEngineCookOutput::SendDue(long now)
{
    for (;;)
    {
        Waiting w;
        {
            std::lock_guard<std::mutex> hold(s_waitingLock);
            if (s_waiting.empty() || s_waiting.front().time > now)
                return;
            w = s_waiting.front();
            s_waiting.pop_front();
        }
        SendWaiting(w);
    }
}

void CEngineCookOutput::SendAll()
{
    SendDue(0x7FFFFFFF);
}

void CEngineCookOutput::ClearDeferred()
{
    std::lock_guard<std::mutex> hold(s_waitingLock);
    s_waiting.clear();
}
