/*
 * Edits the frets and fingers of a chord's grid and sounds its strings as notes. A strum starts
 * each string that is not muted, pacing itself on CurrentClock, a process-wide pointer that a
 * caller can swap. Single strings go through ChordStringSounder, which remembers what it sent
 * until the next Play of that string or Silence. A note-off is the same note at velocity 0, so a
 * string started here sounds until a second send stops it.
 */
#include "src32/wnx/views/staff/chords/ChordGrid.h"

#include <windows.h>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/ports/TheOutPorts.h"
#include "src32/wnx/views/staff/render/StaffMarks.h"

namespace {

const int kTuning[ChordGridStrings] = {40, 45, 50, 55, 59, 64};
const unsigned long kStrumStep = 166;
const unsigned long kStrumHold = 1000;

class TickCountClock : public ChordClock
{
public:
    unsigned long Now() override { return ::GetTickCount(); }
    void WaitUntil(unsigned long time) override
    {
        // The signed difference survives the wrap of the 32-bit tick count: with time 5 and a
        // count of 0xFFFFFFFF it is 6, so the wait goes on.
        while (static_cast<long>(time - ::GetTickCount()) > 0)
            ::Sleep(1);
    }
};

TickCountClock SystemClock;
ChordClock* CurrentClock = &SystemClock;

CEvent stringNote(const CEvent& chord, int string, int velocity)
{
    CEvent note(CEvent::Note);
    note.SetKey(kTuning[string] + chord.GetFret(string));
    note.SetVel(velocity);
    note.SetDur(0);
    return note;
}

void send(CTrack* track, const CEvent& note)
{
    CTheOutPorts::RenderEvent(track, note, track ? track->GetKeyPlus() : 0, track ? track->GetVelPlus() : 0);
}

} // namespace

int ChordStringKey(int string)
{
    return string >= 0 && string < ChordGridStrings ? kTuning[string] : -1;
}

bool PlaceChordFinger(CEvent& chord, int string, int row, int& finger)
{
    if (string < 0 || string >= chord.GetGridStringCount() || row < 0)
        return false;
    const bool fretting = finger >= 1 && finger <= ChordFingerThumb;
    if (fretting && row >= 1 && row <= 4)
    {
        chord.SetFret(string, ChordGridBaseFret(chord) + row);
        chord.SetFinger(string, static_cast<CEvent::Finger>(finger));
        // Finger 3 gives 4 next, while 4 and the thumb, 5, both give 1. Opening or muting a string
        // leaves the finger as it is.
        finger = finger >= 4 ? 1 : finger + 1;
        return true;
    }
    if ((fretting && row == 0) || finger == ChordFingerOpen)
    {
        chord.SetFret(string, 0);
        chord.SetFinger(string, CEvent::FingerOpen);
        return true;
    }
    if (finger == ChordFingerMuted)
    {
        chord.SetFret(string, 0);
        chord.SetFinger(string, CEvent::FingerUnset);
        return true;
    }
    return false;
}

void ShiftChordFrets(CEvent& chord, int row, int fret)
{
    // Worked out once before any fret changes, so all fretted strings move equally: base 2, row 1
    // and fret 5 give 2, taking fret 3 to 5.
    const int by = fret - row - ChordGridBaseFret(chord);
    for (int i = 0; i < chord.GetGridStringCount(); ++i)
        if (chord.GetFret(i) > 0)
            chord.SetFret(i, chord.GetFret(i) + by);
}

ChordClock* SetChordClock(ChordClock* clock)
{
    ChordClock* old = CurrentClock;
    CurrentClock = clock ? clock : &SystemClock;
    // Null stands for the system clock, so passing the result back to SetChordClock restores what
    // was set before.
    return old == &SystemClock ? nullptr : old;
}

bool StrumChord(const CEvent& chord, CTrack* track, ChordStrumShown shown, void* context)
{
    if (chord.GetGridStringCount() != ChordGridStrings)
        return false;
    bool sounding[ChordGridStrings] = {};
    // A grid with every string muted sends nothing but still waits kStrumHold from here.
    unsigned long lastSend = CurrentClock->Now();
    for (int i = 0; i < ChordGridStrings; ++i)
    {
        if (chord.GetFinger(i) == CEvent::FingerUnset)
            continue;
        send(track, stringNote(chord, i, 100));
        lastSend = CurrentClock->Now();
        sounding[i] = true;
        if (shown)
            shown(sounding, context);
        CurrentClock->WaitUntil(lastSend + kStrumStep);
    }
    CurrentClock->WaitUntil(lastSend + kStrumHold);
    for (int i = 0; i < ChordGridStrings; ++i)
    {
        if (!sounding[i])
            continue;
        // The key is worked out again from chord, so the grid must not change while the strum
        // runs.
        send(track, stringNote(chord, i, 0));
        sounding[i] = false;
        if (shown)
            shown(sounding, context);
    }
    return true;
}

bool ChordStringSounder::Play(const CEvent& chord, CTrack* track, int string)
{
    if (chord.GetGridStringCount() != ChordGridStrings || string < 0 || string >= ChordGridStrings ||
        chord.GetFinger(string) == CEvent::FingerUnset)
        return false;
    if (m_sounding[string])
    {
        send(m_tracks[string], m_notes[string]);
        m_sounding[string] = false;
    }
    CEvent note = stringNote(chord, string, 100);
    send(track, note);
    note.SetVel(0);
    // Kept at velocity 0, ready to be sent as the note-off; the track must still exist by then.
    m_notes[string] = note;
    m_tracks[string] = track;
    m_sounding[string] = true;
    return true;
}

bool ChordStringSounder::Silence()
{
    bool any = false;
    for (int i = 0; i < ChordGridStrings; ++i)
    {
        if (!m_sounding[i])
            continue;
        send(m_tracks[i], m_notes[i]);
        m_sounding[i] = false;
        any = true;
    }
    return any;
}
