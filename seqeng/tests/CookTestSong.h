// A song for the cooking tests, with an output that records what cooking
// renders at once and defers, and hands out core handles by port (port 2
// has no device).
#pragma once

#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/transport/CookOutput.h"
#include "seqeng/realtime/transport/PlayBufferCook.h"
#include "seqeng/realtime/transport/PlayingList.h"
#include "FakeSeqCore.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace cooktest
{

// One event given to RenderNow, in which a and b hold the bank and patch of a patch change, or the
// controller number and value otherwise. They are copied out, so the entry doesn't depend on the
// event's lifetime.
struct Rendered
{
    int track;
    int type;
    int a;
    int b;
};

struct Deferred
{
    long time;
    // The pointer as it was handed over, not a copy. Read through it only while the event itself
    // still exists; comparing addresses shows which event was deferred.
    const CEvent* event;
    int port;
};

class RecordingOutput : public ICookOutput
{
public:
    // Port 0 gives 100 and port 1 gives 101, so a handle can't be mistaken for a port number, nor
    // port 0 for the missing device, which is 0.
    unsigned long DeviceFor(int port) override { return port == 2 ? 0 : 100 + static_cast<unsigned long>(port); }
    void RenderNow(CTrack* track, const CEvent& event) override
    {
        const int type = event.GetType();
        int a = 0, b = 0;
        if (type == CEvent::Patch)
        {
            a = event.GetBank();
            b = event.GetPatch();
        }
        else
        {
            a = event.GetCtrlNum();
            b = event.GetCtrlVal();
        }
        rendered.push_back({track->GetTrackNumber(), type, a, b});
    }
    int Defer(long time, const CEvent* event, int port) override
    {
        deferred.push_back({time, event, port});
        return 1;
    }

    std::vector<Rendered> rendered;
    std::vector<Deferred> deferred;
};

inline CEvent NoteEvent(long time, int key, int vel = 100, int dur = 10, int chan = 0)
{
    CEvent e(CEvent::Note);
    e.SetMidiChan(chan);
    e.SetTime(time);
    e.SetKey(key);
    e.SetVel(vel);
    // Durations are held in 16 bits, so a larger value wraps: 65536 becomes 0.
    e.SetDur(static_cast<uint16_t>(dur));
    return e;
}

inline CEvent ControlEvent(long time, int number, int value, int chan = 0)
{
    CEvent e(CEvent::Control, number, value);
    e.SetMidiChan(chan);
    e.SetTime(time);
    return e;
}

// Takes the event by value, so the caller's own event keeps its time.
inline CEvent At(CEvent e, long time)
{
    e.SetTime(time);
    return e;
}

class CookFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        song = CSeq::Create();
        ASSERT_NE(song, nullptr);
        buffer.reset(new seqcore::PlayBuffer());
    }
    void TearDown() override
    {
        // The list is emptied while the song still exists, so it holds nothing from the song once
        // that is destroyed.
        list.RemoveAll();
        CSeq::Destroy(song);
    }

    CTrack* AddTrack(int number, int port = 0)
    {
        CTrack* track = CTrack::Create(song, number);
        track->SetPort(port);
        return track;
    }
    // The stream is not put into the playing list; a test that wants it there does that itself.
    CStream* AddStream(CTrack* track, const std::vector<CEvent>& events)
    {
        CStream* stream = CStream::Create(track, 1, CStream::RecordInTrack);
        // Asking for the first event at the time plus one finds the place behind all events of the
        // same time. Events may thus be given in any order, and two at 480 stay in the order
        // given.
        for (const CEvent& e : events)
            stream->InsertAt(stream->IndexForTimeGE(e.GetTime() + 1), e);
        return stream;
    }
    CookContext Context()
    {
        // Hands out pointers to the fixture's own members, so the list, the core, the output's
        // records and both indices carry over from one Cook call to the next.
        return {song, &list, &core, &output, &ixTempo, &ixMeter};
    }
    // Fills the buffer as the timer manager's fill step does.
    seqcore::PlayBuffer& Cook(long first, long end, bool restart, bool loopRestart = false, bool loopEnd = false)
    {
        // Each call fills the same buffer again, so a reference returned earlier shows the newest
        // contents. Copy what has to be compared across two calls.
        seqcore::PlayBuffer& b = *buffer;
        b.firstTick = static_cast<int32_t>(first);
        b.endTick = static_cast<int32_t>(end);
        b.restart = restart;
        b.loopRestart = loopRestart;
        b.loopEnd = loopEnd;
        // Both counters are reset by hand, because the reused buffer still has the values of the
        // previous call.
        b.corePlayed = 0;
        b.count = 0;
        CookPlayBuffer(Context(), b);
        return b;
    }

    CSeq* song = nullptr;
    CPlayingList list;
    FakeSeqCore core;
    RecordingOutput output;
    // Set to 0 only when the fixture is built, not by Cook. A test that cooks from another place
    // may have to set them itself.
    int ixTempo = 0;
    int ixMeter = 0;
    std::unique_ptr<seqcore::PlayBuffer> buffer;
};

} // namespace cooktest
