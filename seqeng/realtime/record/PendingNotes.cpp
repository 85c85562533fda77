/*
 * Remembers where in the take each sounding note sits, so that its duration can be filled in when
 * it ends. Positions go stale when the take changes, so each one is checked against the event's
 * type, channel and key before it is used, and Relocate must run after events are removed and
 * before the next Close.
 */
#include "seqeng/realtime/record/PendingNotes.h"

#include "seqeng/model/events/Event.h"
#include "seqeng/model/streams/Stream.h"

void CPendingNotes::Clear()
{
    for (int c = 0; c < Channels; ++c)
        for (int k = 0; k < Keys; ++k)
            m_positions[c][k] = None;
}

bool CPendingNotes::IsNoteOf(const CStream& take, int position, int channel, int key)
{
    if (position < 0 || position >= take.GetLength())
        return false;
    const CEvent& event = take.GetRefAt(position, nullptr);
    return event.GetType() == CEvent::Note && event.GetMidiChan() == channel && event.GetKey() == key;
}

void CPendingNotes::Close(CStream* take, int channel, int key, long time)
{
    channel &= 15;
    key &= 127;
    const int position = m_positions[channel][key];
    // Cleared before the check, so a stale entry goes too and a second note-off for the key does
    // nothing.
    m_positions[channel][key] = None;
    if (!take || !IsNoteOf(*take, position, channel, key))
        return;
    CEvent note = take->GetAt(position);
    long duration = time - note.GetTime();
    // An end before the start gives 0, and an end 70000 after it gives 65535.
    if (duration < 0)
        duration = 0;
    if (duration > LongestDuration)
        duration = LongestDuration;
    note.SetDur(static_cast<uint16_t>(duration));
    take->SetAt(position, note);
}

void CPendingNotes::CloseAll(CStream* take, long time)
{
    for (int c = 0; c < Channels; ++c)
        for (int k = 0; k < Keys; ++k)
            if (m_positions[c][k] != None)
                Close(take, c, k, time);
}

void CPendingNotes::Relocate(const CStream& take, int removed)
{
    if (removed <= 0)
        return;
    for (int c = 0; c < Channels; ++c)
        for (int k = 0; k < Keys; ++k)
        {
            int& position = m_positions[c][k];
            if (position == None)
                continue;
            // A later note of the same key would have ended this one, so
            // the first match walking back is the note the entry named.
            int found = None;
            // With position 10 and removed 3, positions 10, 9, 8 and 7 are tried; with no match
            // the entry becomes None.
            for (int back = 0; back <= removed && found == None; ++back)
                if (IsNoteOf(take, position - back, c, k))
                    found = position - back;
            position = found;
        }
}
