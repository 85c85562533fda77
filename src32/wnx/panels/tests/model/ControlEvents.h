// Controller events put into a track's first stream at a time, for the
// tests of following playback.
#pragma once

#include "seqeng/model/events/Event.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"

inline void AddControlEvent(CTrack* track, long time, int controller, int value)
{
    CEvent event(CEvent::Control, controller, value);
    event.SetMidiChan(0);
    event.SetTime(time);
    CStream* stream = track->GetStreams()->GetAt(0);
    stream->InsertAt(stream->IndexForTimeGT(time), event);
}
