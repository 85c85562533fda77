// The Draw tool's note settings as the tool bar shows them: the automatic
// snap grid that the picked element's position and length fall on, the
// note-value button and dot of a written length, and which entry buttons
// the display resolution allows.
#pragma once

// Tool-bar ids of the element buttons and the boxes beside them.
enum StaffEntryButtonId
{
    SvLyricButton = 10,
    SvChordButton = 11,
    SvExpressionButton = 12,
    SvHairpinButton = 13,
    SvPedalButton = 14,
    SvWholeButton = 15,
    SvHalfButton = 16,
    SvQuarterButton = 17,
    SvEighthButton = 18,
    SvSixteenthButton = 19,
    SvThirtySecondButton = 20,
    SvDotBox = 21,
    SvTripletBox = 22,
};

// The coarsest power-of-two division, no coarser than a quarter note, on
// which a position and a length (both in grid units, 32 or 48 a whole) fall,
// in ticks; two thirds of it on the triplet grid.
int ComputeSnap(int noteAlign, int noteLength, int ppq, int noteGrid);

struct StaffNoteValue
{
    int button; // 15 whole .. 20 thirty-second
    bool dot;
};
// The button and dot of a written length in grid units (an unknown length
// shows the eighth).
StaffNoteValue NoteValueOf(int noteLength);

struct StaffEntryButtons
{
    bool valueEnabled[6]; // buttons 15..20
    bool dotEnabled;
    bool tripletEnabled;
    bool pedalEnabled;
};
// Which entry buttons are enabled at a display resolution (0 quarter .. 3
// thirty-second) with a value button on (-1 none).
StaffEntryButtons EntryButtonStates(int resolution, int buttonOn, bool showPedalEvents);
