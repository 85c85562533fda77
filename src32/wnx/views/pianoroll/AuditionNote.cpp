/*
 * Sounds a single note and later silences it: Start copies the note and the track's route into the
 * object, and MoveTo and Stop work from that copy alone, ending a key by sending the same note
 * again with velocity 0.
 */
#include "src32/wnx/views/pianoroll/AuditionNote.h"

#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/ports/TheOutPorts.h"

void AuditionNote::Start(CTrack* track, int channel, int key, int velocity)
{
    Stop();
    if (!track)
        return;
    m_note.SetType(CEvent::Note);
    m_note.SetMidiChan(channel);
    m_note.SetKey(key);
    m_note.SetVel(velocity);
    m_port = track->GetPort();
    m_channel = track->GetChan();
    m_keyOffset = track->GetKeyPlus();
    m_velOffset = track->GetVelPlus();
    m_sounding = true;
    // The track's own rendering: audio ports send no notes.
    CTheOutPorts::RenderEvent(track, m_note, m_keyOffset, m_velOffset);
}

void AuditionNote::MoveTo(int key)
{
    if (!m_sounding || key == m_note.GetKey())
        return;
    CEvent off = m_note;
    off.SetVel(0);
    send(off);
    m_note.SetKey(key);
    send(m_note);
}

void AuditionNote::Stop()
{
    if (!m_sounding)
        return;
    m_sounding = false;
    CEvent off = m_note;
    off.SetVel(0);
    send(off);
}

void AuditionNote::send(const CEvent& event) const
{
    // With a negative port nothing is sent, though the note still counts as sounding.
    if (m_port >= 0)
        CTheOutPorts::RenderMidiEvent(m_port, m_channel, event, m_keyOffset, m_velOffset);
}
