// What play-buffer cooking and chasing need from the rest of the engine:
// the core handle of a port's output device, sending an event at once, and
// handing an event to the deferred send queue. The transport gives the
// engine's own; tests give recorders.
#pragma once

class CEvent;
class CTrack;

class ICookOutput
{
public:
    // The core handle of the MIDI output device of port (>= 0); 0 when the
    // port has no device.
    virtual unsigned long DeviceFor(int port) = 0;
    // Sends the event now on the track's port and channel.
    virtual void RenderNow(CTrack* track, const CEvent& event) = 0;
    // Keeps the event (which stays valid while it plays) until the idle
    // poll finds Now at or past time. 0 when it cannot be kept now (the
    // queue is full): cooking then ends the buffer at that tick and the
    // next buffer tries again.
    virtual int Defer(long time, const CEvent* event, int port) = 0;

protected:
    ~ICookOutput() = default;
};
