// The engine's own output for cooking and chasing: the port table's
// devices, sending an event at once on a track's port, and the queues for
// the events that cannot go through the play buffers: system-exclusive data
// and bank references to the timed sender, MCI commands to the deferred
// send queue of the idle poll.
#pragma once

#include "seqeng/SeqApi.h"
#include "seqeng/realtime/transport/CookOutput.h"

class SEQENG_API CEngineCookOutput : public ICookOutput
{
public:
    unsigned long DeviceFor(int port) override;
    void RenderNow(CTrack* track, const CEvent& event) override;
    int Defer(long time, const CEvent* event, int port) override;

    static CEngineCookOutput& Get();

    // The idle poll's events due by now are sent; all waiting events of
    // both queues; none.
    static void SendDue(long now);
    static void SendAll();
    static void ClearDeferred();
};
