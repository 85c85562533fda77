/*
 * Restores the state a song would have reached at a given tick by rendering the last event that
 * set each value. ChaseControllers searches every eligible stream backwards, keeps one event per
 * ChaseKey in an ordered map, and renders only after the last stream, since tracks sharing a port
 * and channel compete for the same key. SendTimeZeroAudioControllers is a separate forward pass
 * for audio tracks that renders each controller it meets, without keys.
 */
#include "seqeng/realtime/transport/Chase.h"

#include "seqeng/model/events/Event.h"
#include "seqeng/model/instruments/Instrument.h"
#include "seqeng/model/instruments/TheInstrMap.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/transport/CookOutput.h"
#include "seqeng/realtime/transport/PlayingList.h"

#include <map>

namespace
{

uint32_t PortChan(const CTrack& track, int chan)
{
    // Port and channel fill the low 12 bits: port 2 with channel 5 gives 0x025. A port of -1
    // becomes 0xFF.
    return (static_cast<uint32_t>(track.GetPort() & 0xFF) << 4) | static_cast<uint32_t>(chan & 0x0F);
}

struct Chased
{
    const CEvent* event;
    long time;
    CTrack* track;
};

} // namespace

uint32_t ChaseKey(const CEvent& event, const CTrack& track)
{
    // The track's channel overrides the event's own; a negative one leaves the choice to the
    // event.
    const int chan = track.GetChan() >= 0 ? track.GetChan() : event.GetMidiChan();
    const uint32_t pc = PortChan(track, chan);
    switch (event.GetType())
    {
    case CEvent::Patch:
        return 0x10000000u | pc;
    case CEvent::Wheel:
        return 0x20000000u | pc;
    case CEvent::Control:
        // Numbers from 120 up are MIDI channel mode messages, such as all notes off: commands
        // rather than values to restore.
        if (event.GetCtrlNum() >= 120)
            return 0;
        // The number sits above the port and channel: controller 7 on port 2, channel 5 gives
        // 0x30007025. The top digit keeps the kinds of event apart and in order.
        return 0x30000000u | (static_cast<uint32_t>(event.GetCtrlNum()) << 12) | pc;
    case CEvent::Note:
    {
        CInstrument* instrument = CTheInstrMap::Get(track.GetPort(), chan);
        if (!instrument || !instrument->GetUsesNotesLikeControllers())
            return 0;
        return 0x40000000u | (static_cast<uint32_t>(event.GetKey()) << 12) | pc;
    }
    case CEvent::RPN:
        return 0x50000000u | (static_cast<uint32_t>(event.GetCtrlNum() & 0x3FFF) << 12) | pc;
    case CEvent::NRPN:
        return 0x60000000u | (static_cast<uint32_t>(event.GetCtrlNum() & 0x3FFF) << 12) | pc;
    default:
        return 0;
    }
}

void ChaseControllers(long time, CPlayingList& list, ICookOutput& output)
{
    // Ascending keys give the sending order: patches, wheels, controllers
    // by number, notes, RPNs, NRPNs, each by port and channel.
    std::map<uint32_t, Chased> latest;
    for (int i = 0; i < list.GetCount(); ++i)
    {
        CStream* stream = list.GetAt(i);
        CTrack* track = stream->GetParentTrack();
        const int length = stream->GetLength();
        if (!track || length == 0 || track->GetIsMute() || stream->GetStartTime() > time)
            continue;
        CStreamReadLock hold(*stream);
        int index = stream->GetPlayIndex();
        long at = 0;
        // The play index may stand on the first of several events at the start tick. For tracks
        // with a negative port it moves on to the last of them, as the walk below only goes back
        // and would miss the rest.
        if (track->GetPort() < 0 && index < length)
        {
            stream->GetRefAt(index, &at);
            if (at == time)
                while (index + 1 < length && (stream->GetRefAt(index + 1, &at), at == time))
                    ++index;
        }
        // The index equals the length when all events lie before the start; the search then begins
        // at the last one.
        if (index >= length)
            index = length - 1;
        // This stops at index 0 without proving that event is early enough, so the loop below
        // checks the time again.
        while (index > 0 && (stream->GetRefAt(index, &at), at > time))
            --index;
        for (; index >= 0; --index)
        {
            const CEvent& event = stream->GetRefAt(index, &at);
            if (at > time)
                continue;
            const uint32_t key = ChaseKey(event, *track);
            if (!key)
                continue;
            auto found = latest.find(key);
            if (found == latest.end())
                latest.emplace(key, Chased{&event, at, track});
            else if (at > found->second.time)
                found->second = Chased{&event, at, track};
        }
    }
    for (const auto& entry : latest)
        output.RenderNow(entry.second.track, *entry.second.event);
}

int SendTimeZeroAudioControllers(CPlayingList& list, ICookOutput& output)
{
    for (int i = 0; i < list.GetCount(); ++i)
    {
        CStream* stream = list.GetAt(i);
        CTrack* track = stream->GetParentTrack();
        if (!track || stream->GetAudEventCount() <= 0 || track->GetPort() >= 0 || track->GetIsMute()
            || stream->GetStartTime() != 0)
            continue;
        CStreamReadLock hold(*stream);
        for (int e = 0; e < stream->GetLength(); ++e)
        {
            long at = 0;
            const CEvent& event = stream->GetRefAt(e, &at);
            if (at > 0)
                break;
            if (event.GetType() == CEvent::Control)
                output.RenderNow(track, event);
        }
    }
    return list.GetCount();
}
