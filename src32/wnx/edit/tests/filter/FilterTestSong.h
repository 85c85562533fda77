// The event kinds of the filter, search and interpolate tests, made through
// the song model: named events in one clip of track 1.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"

namespace filtertest {

inline CEvent Note(long time, int key, int channel = 0, int dur = 120, int vel = 64)
{
    CEvent e(CEvent::Note);
    e.SetTime(time);
    e.SetKey(key);
    e.SetVel(vel);
    e.SetDur(static_cast<uint16_t>(dur));
    e.SetMidiChan(channel);
    return e;
}

inline CEvent At(long time, CEvent e)
{
    e.SetTime(time);
    return e;
}

typedef std::vector<std::pair<std::string, CEvent>> NamedEvents;

// The events in one new clip of track number (made when missing), in time
// order.
inline CStream* AddClip(CSeq* song, int number, const NamedEvents& events)
{
    CTrack* track = nullptr;
    if (!song->GetTracks()->Lookup(number, &track))
        track = CTrack::Create(song, number);
    CStream* stream = CStream::Create(track, 1, CStream::RecordInTrack);
    for (const auto& named : events)
        stream->InsertAt(stream->IndexForTimeGT(named.second.GetTime()), named.second, 1);
    return stream;
}

} // namespace filtertest
