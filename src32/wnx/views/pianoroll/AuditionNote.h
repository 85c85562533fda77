// A note sounded at once from the piano roll (the keyboard's press, the
// scrub line, the draw tool's pitch moves): one note at a time sounds on the
// route it started on, and whoever started it stops it. The route (port,
// channel, key and velocity offsets) is kept, so the note-off still reaches
// the port when the track is gone by then.
#pragma once

#include "seqeng/model/events/Event.h"

class CTrack;

class AuditionNote
{
public:
    // Sounds key at velocity on channel (used when the track has none) on
    // the track's output, stopping any note this object sounds first.
    void Start(CTrack* track, int channel, int key, int velocity);
    // Stops the sounding key and sounds key instead on the same route;
    // nothing when no note sounds or the key is the same.
    void MoveTo(int key);
    // The note-off of the sounding key; nothing when none sounds.
    void Stop();
    bool IsSounding() const { return m_sounding; }
    int Key() const { return m_note.GetKey(); }

private:
    void send(const CEvent& event) const;

    CEvent m_note;
    bool m_sounding = false;
    int m_port = -1;
    int m_channel = -1;
    int m_keyOffset = 0;
    int m_velOffset = 0;
};
