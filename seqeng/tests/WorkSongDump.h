// A song's maps and the events of its clips as lines of text, so that two
// songs (one saved, one loaded from what was saved) can be compared value by
// value rather than through the bytes the writer makes of them again.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "audio/engine/clips/AudEvent.h"
#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"

namespace WorkTest
{
// Formats one line from up to five numbers. The arguments are all long, so a format may use only
// %ld, %lX and their like; unused ones are ignored. The result is cut at 127 characters, which is
// why names and texts are added through Quoted and do not pass through here.
inline std::string DumpLine(const char* format, long a = 0, long b = 0, long c = 0, long d = 0, long e = 0)
{
    char text[128];
    std::snprintf(text, sizeof text, format, a, b, c, d, e);
    return text;
}

// A null text gives none and an empty one gives a pair of quotes, so the two compare as different.
// The leading space lets the result be appended straight to a line.
inline std::string Quoted(const char* text)
{
    return text ? std::string(" \"") + text + "\"" : std::string(" none");
}

// Starts with the time and status byte, then adds what the kind of event carries. The time comes
// from the caller because the stream hands it out beside the event.
inline std::string DumpEvent(const CEvent& event, long time)
{
    std::string line = DumpLine("  %ld kind %02lX", time, event.GetMidiStatusByte());
    switch (event.GetType())
    {
    case CEvent::Text:
    case CEvent::Lyric:
    case CEvent::MCICmd:
    case CEvent::Expression:
        return line + Quoted(event.GetText());
    case CEvent::Chord:
        line += Quoted(event.GetText());
        // Fret and finger are written string by string, so a chord with the same name but another
        // fingering gives a different line.
        for (int i = 0; i < event.GetGridStringCount(); ++i)
            line += DumpLine(" %ld/%ld", event.GetFret(i), event.GetFinger(i));
        return line;
    case CEvent::SysxData:
        for (int i = 0; i < event.GetSysxDataLength(); ++i)
            line += DumpLine(" %02lX", event.GetSysxData()[i]);
        return line;
    case CEvent::Wave:
        // A wave event is compared by its length in samples, not by the samples themselves. One
        // without audio shows -1, which keeps it apart from an empty clip of 0.
        return line + DumpLine(" clip of %ld samples", event.GetAudEvent() ? event.GetAudEvent()->GetDuration() : -1);
    default:
        // The data bytes of the kinds that keep them in the event itself.
        return line + DumpLine(" %02lX %02lX %04lX", event.GetWheelLSB(), event.GetWheelMSB(), event.GetDur());
    }
}

// Reads the song in a fixed order: header, tempos, meters, markers, then the clips track by track.
// Two songs with equal values therefore give equal vectors, and the first line that differs names
// the place.
inline std::vector<std::string> DumpSong(CSeq* song)
{
    std::vector<std::string> lines;
    const CTempoMap* tempo = song->GetTempoMap();
    lines.push_back(DumpLine("ppq %ld smpte %ld offset %ld", song->GetPPQ(), tempo->GetSmpteFormat(),
                             tempo->GetFrameOffset()));
    for (int i = 0; i < tempo->GetLength(); ++i)
        lines.push_back(DumpLine("tempo %ld %ld", tempo->GetAt(i).GetTime(), tempo->GetAt(i).GetBPM()));
    const CMeterMap* meter = song->GetMeterMap();
    for (int i = 0; i < meter->GetLength(); ++i)
    {
        const CMeterKey key = meter->GetAt(i);
        lines.push_back(DumpLine("meter measure %ld %ld/%ld key %ld", key.GetMeasure(), key.GetTop(), key.GetBottom(),
                                 key.GetKeySig()));
    }
    const CMarkerMap* markers = song->GetMarkerMap();
    for (int i = 0; i < markers->GetLength(); ++i)
    {
        const CMarker& marker = markers->GetAt(i);
        // The tick time is asked of the marker map, not of the marker, and the locked flag is
        // written beside it.
        lines.push_back("marker" + Quoted(marker.GetName()) +
                        DumpLine(" at %ld locked %ld", markers->GetTickTime(marker), marker.GetIsLocked()));
    }
    for (int t = 0; t < song->GetTracks()->GetCount(); ++t)
    {
        const CTrack* track = song->GetTracks()->GetAt(t);
        const CStreamPtrArray* streams = track->GetStreams();
        for (int s = 0; s < streams->GetCount(); ++s)
        {
            const CStream* stream = streams->GetAt(s);
            // The clip has its own line ahead of its events, so an empty clip still shows up in a
            // comparison.
            lines.push_back(DumpLine("track %ld clip %ld from %ld colour %08lX linked %ld", track->GetTrackNumber(), s,
                                     stream->GetStartTime(), static_cast<long>(stream->GetColor()),
                                     stream->IsLinked()) +
                            Quoted(stream->GetName()));
            for (int i = 0; i < stream->GetLength(); ++i)
            {
                // GetRefAt fills this in, so it has a value only after that call.
                long time;
                const CEvent& event = stream->GetRefAt(i, &time);
                lines.push_back(DumpEvent(event, time));
            }
        }
    }
    return lines;
}
}
