// The engine's own output for cooking and chasing: the port table's
// devices, sending an event at once on a track's port, and the deferred
// send queue for the events that cannot go through the play buffers.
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

    // The deferred events due by now are sent; all of them; none.
    static void SendDue(long now);
    static void SendAll();
    static void ClearDeferred();
};
