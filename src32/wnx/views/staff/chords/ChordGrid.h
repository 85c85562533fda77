// Editing and sounding a chord's guitar grid: where a point of the grid
// editor lies, what a click there does, and the strum of the Play button,
// which waits on a clock that tests can drive.
#pragma once

#include "seqeng/model/events/Event.h"

class CEvent;
class CTrack;

enum
{
    ChordGridStrings = 6,
    ChordFingerThumb = 5,
    ChordFingerOpen = 0,
    ChordFingerMuted = -1,
};

// The key a string of a six-string grid sounds at fret 0 (standard tuning,
// low E first).
int ChordStringKey(int string);

// A click on string `string` in row `row` (0 above the grid, 1..4 the fret
// rows) with the current finger: the string is fretted, opened or muted.
// A fretting finger advances to the next one (1, 2, 3, 4, then 1; the thumb
// to 1). Returns whether the grid changed.
bool PlaceChordFinger(CEvent& chord, int string, int row, int& finger);
// Moves every fretted string so that `row` shows `fret`.
void ShiftChordFrets(CEvent& chord, int row, int fret);

// The time the strum waits on: milliseconds, and waiting until a time.
class ChordClock
{
public:
    virtual ~ChordClock() = default;
    virtual unsigned long Now() = 0;
    virtual void WaitUntil(unsigned long time) = 0;
};
// The clock Play uses (the tick count when none is set); returns the old.
ChordClock* SetChordClock(ChordClock* clock);

// Called after each string starts or stops sounding (to repaint).
typedef void (*ChordStrumShown)(const bool* sounding, void* context);
// Strums a six-string grid on the track, low to high, 166 ms apart, and
// stops every string a second after the last; muted strings stay silent.
// False (nothing sent) for a grid of other than six strings.
bool StrumChord(const CEvent& chord, CTrack* track, ChordStrumShown shown, void* context);

// The strings of a six-string grid that the mouse sounds on the grid
// editor. Each sounding string keeps the note it sent, so that its
// note-off matches even when the grid changes in between.
class ChordStringSounder
{
public:
    // Sounds the string: a string still sounding is stopped first. False,
    // and nothing sent, for a muted string or a grid of other than six.
    bool Play(const CEvent& chord, CTrack* track, int string);
    // Stops every sounding string; whether any was sounding.
    bool Silence();
    // One flag per string, for drawing the sounding strings.
    const bool* Sounding() const { return m_sounding; }

private:
    bool m_sounding[ChordGridStrings] = {};
    CEvent m_notes[ChordGridStrings];
    CTrack* m_tracks[ChordGridStrings] = {};
};
