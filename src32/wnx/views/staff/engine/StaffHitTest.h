// What lies under a point of the staff pane: a note head, a lyric, chord,
// expression, hairpin or pedal mark, or else the time, staff and key the
// point stands for. Read from the laid-out page alone (no window), so that
// every tool, the bench and the tests ask the same question.
#pragma once

#include "seqeng/model/events/Event.h"
#include "src32/wnx/views/staff/engine/StaffLayoutView.h"

class CTrack;

enum StaffHitKind
{
    HitNote = 1,
    HitTiedNote = 2,
    HitStaff = 3,
    HitLyric = 4,
    HitLyricSpot = 5,
    HitChord = 6,
    HitChordSpot = 7,
    HitExpression = 8,
    HitExpressionSpot = 9,
    HitHairpin = 10,
    HitHairpinSpot = 11,
    HitPedal = 12,
    HitPedalSpot = 13,
    HitBadPitch = 14,
    HitNone = 16,
    HitLeft = 17,
    HitRight = 18,
};

// The Draw tool's element buttons, as insert kinds of the hit test.
enum StaffInsertKind
{
    InsertNothing = 0,
    InsertLyric = 10,
    InsertChord = 11,
    InsertExpression = 12,
    InsertHairpin = 13,
    InsertPedal = 14,
    InsertWhole = 15,
    InsertThirtySecond = 20,
};

// The answer. For an element: copies of its slot and note records (notes),
// its stream and index in note, and a copy of its event. For a position:
// note.step and note.accidental of the point, stream null and index -1, and
// a note event at the point's time and key.
struct StaffHit
{
    SlotRecord slot{};
    NoteRecord note{};
    int trackEntry = 0;
    int staff = 0;
    int measure = 0;
    int tickInMeasure = 0;
    CTrack* track = nullptr;
    int pointX = 0; // pane coordinates, snapped to the element or position
    int pointY = 0;
    CEvent event;
    int gridPos = 0;
    int slotX = 0;
    int headLeft = 0;
    int headShift = 0;
    // On a percussion staff the choice among the keys bound to the line or
    // space moved: the pointer belongs back on the step's centre (pointY),
    // so that the next nudge starts from there.
    bool percussionNudged = false;
};

struct StaffHitQuery
{
    int x = 0; // pane coordinates
    int y = 0;
    int paneWidth = 0;
    int paneHeight = 0;
    int firstMeasure = 1;      // the song's measure shown in slot 1
    int insertKind = InsertNothing; // the view's element button when the tool inserts
    bool findElements = false; // report existing elements, else places only
    bool chromatic = false;    // semitones between the steps
    bool snap = false;         // snap the time to the grid before a second search
    int snapTicks = 0;         // the view's snap grid
    bool snapEnabled = false;
};

// The step range of the staff: the hit test clamps to it and the page's
// per-step tables hold exactly these steps.
enum
{
    StaffLowestStep = 0,
    StaffHighestStep = StaffMaxSteps - 1,
};

// On a percussion staff the key of a position is a key bound to its line
// or space, and the choice among them is kept from call to call (one for
// the whole program): a step above the last one resolved starts at the
// most recently bound key, a step below it at the earliest bound; on the
// same step a point more than an eighth of a space above the centre moves
// the choice one key on, below it one key back.
StaffHitKind HitTestStaff(const StaffLayoutView& view, const StaffHitQuery& query, StaffHit& hit);
// Forgets the percussion choice (as at start-up).
void ResetPercussionCycle();

// A tick offset in a measure as grid units at the display resolution, on
// the straight grid (32) or another one (48 for triplets).
int GridPosition(int ticks, int ppq, int resolution, int grid);
// The index of the page's track entry showing the stream's track, or -1.
int TrackEntryOfStream(const StaffLayoutView& view, const CStream* stream);
// A key that belongs on the other staff of a split pair.
bool IsOffSplitStaff(const StaffLayoutView& view, int entry, int staff, int key);
// The page y of a diatonic step on a staff.
int StaffStepY(const StaffRecord& staff, int step, int staffSpace);
// The page x of a time, or just outside the pane when it is not shown
// (before the first shown time: originX - 1; else originX + paneWidth).
int StaffXOfTime(const StaffLayoutView& view, long time, int paneWidth);
// The tick time under pane x (no element search).
long StaffTimeAtX(const StaffLayoutView& view, const StaffHitQuery& query);
