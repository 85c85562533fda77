// A song's notes as the tests compare them: time, channel, key, velocity
// and duration, in time order, from every stream of every track.
#pragma once

#include <algorithm>
#include <ostream>
#include <tuple>
#include <vector>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"

// The fields stand in the order in which notes are sorted and in which the braces of a push_back
// fill them, so a new field must be added in step with both.
struct SongNote
{
    long time;
    int chan, key, vel, dur;
    bool operator<(const SongNote& o) const
    {
        // Time decides first and the later fields only break ties: at the same time, channel 1 key
        // 72 comes before channel 2 key 60.
        return std::tie(time, chan, key, vel, dur) < std::tie(o.time, o.chan, o.key, o.vel, o.dur);
    }
    bool operator==(const SongNote& o) const
    {
        return std::tie(time, chan, key, vel, dur) == std::tie(o.time, o.chan, o.key, o.vel, o.dur);
    }
};

// Google Test uses this to print the notes of a failed comparison instead of their raw bytes.
inline std::ostream& operator<<(std::ostream& out, const SongNote& n)
{
    return out << "{" << n.time << " ch" << n.chan << " key " << n.key << " vel " << n.vel << " dur " << n.dur << "}";
}

inline std::vector<SongNote> SongNotes(CSeq* song)
{
    std::vector<SongNote> notes;
    CIntToTrackPtrDict* tracks = song->GetTracks();
    for (int t = 0; t < tracks->GetCount(); ++t)
    {
        CStreamPtrArray* streams = tracks->GetAt(t)->GetStreams();
        for (int s = 0; s < streams->GetCount(); ++s)
            for (int e = 0; e < streams->GetAt(s)->GetLength(); ++e)
            {
                long time = 0;
                // GetRefAt returns the event and writes its time through the pointer.
                const CEvent& event = streams->GetAt(s)->GetRefAt(e, &time);
                if (event.GetType() == CEvent::Note)
                    notes.push_back({time, event.GetMidiChan(), event.GetKey(), event.GetVel(), event.GetDur()});
            }
    }
    // Notes were gathered stream by stream, so times are mixed. Notes that compare equal match in
    // all five fields, so their order does not matter, and duplicates are kept.
    std::sort(notes.begin(), notes.end());
    return notes;
}
