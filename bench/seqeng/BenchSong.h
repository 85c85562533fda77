// The song the song-file benchmarks read and write: 16 MIDI tracks whose
// clips hold notes, controllers, pitch wheel and patch changes in turn, with
// a few tempo and meter changes and markers, about as many events as asked.
#pragma once

#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"

namespace BenchSong
{
enum { Tracks = 16, Ppq = 480 };

inline CEvent EventAt(long time, int i, int chan)
{
    CEvent event(CEvent::Note);
    switch (i % 8)
    {
    case 5:
        event = CEvent(CEvent::Control, 7 + i % 4, i % 128);
        break;
    case 6:
        event = CEvent(CEvent::Wheel, (i * 37) % 16384);
        break;
    case 7:
        event = CEvent(CEvent::Patch, -1, i % 128);
        break;
    default:
        event.SetKey(36 + i % 60);
        event.SetVel(40 + i % 80);
        event.SetDur(static_cast<uint16_t>(60 + i % 400));
        break;
    }
    event.SetTime(time);
    event.SetMidiChan(chan);
    return event;
}

// A new song of about events events; null when memory is short.
inline CSeq* Make(int events)
{
    CSeq* song = CSeq::Create();
    if (!song)
        return nullptr;
    song->SetPPQ(Ppq);
    const int perTrack = events / Tracks;
    for (int t = 0; t < Tracks; ++t)
    {
        CTrack* track = CTrack::Create(song, t + 1);
        track->SetChan(t);
        CStream* stream = CStream::Create(track, perTrack, CStream::RecordInTrack);
        if (!stream)
            break;
        // Four events a beat: the song lasts perTrack / 4 beats.
        for (int i = 0; i < perTrack; ++i)
            stream->Append(EventAt(static_cast<long>(i) * (Ppq / 4), i + t, t));
    }
    const long end = static_cast<long>(perTrack) * (Ppq / 4);
    for (long tick = 0; tick < end; tick += end / 8)
        song->GetTempoMap()->Add(CTempo(tick, 9000 + static_cast<int>(tick % 7) * 500));
    song->GetMeterMap()->Add(CMeterKey(17, 3, CMeterKey::Quarter, 2));
    song->GetMarkerMap()->Add(CMarker(Ppq * 8, 0, "Verse"));
    return song;
}
}
