// The laid-out staff page: the staff table, the staves, the 32 measure slots
// and the voice, slot, note and mark lists that the layout builds in them.
// The renderer draws it, printing draws it per system, the hit test and the
// tools read it. Lists come zero-filled from the view's LayoutHeap.
//
// Lengths and positions are plain ints: a measure may hold up to 127 straight
// units, and triplet units of such a measure (48 per whole) pass 127, which a
// signed byte cannot hold. Tick offsets are ints too, so that long measures at
// a high PPQ do not wrap.
#pragma once

#include <cstdint>

class CStream;

enum
{
    StaffMaxStaves = 24,
    StaffMeasureSlots = 32,
    StaffMaxSteps = 78, // diatonic steps 0..77 (hit testing may yield 77)
};

// Clef codes the engine tells apart.
enum StaffClef : int
{
    ClefTreble = 10,
    ClefBass = -2,
    ClefAlto = 4,
    ClefTenor = 2,
    ClefOctaveTreble = 3,
    ClefPercussionOneLine = 126,
    ClefPercussionFiveLine = 127,
};

inline bool IsPercussionClef(int clef)
{
    return clef == ClefPercussionOneLine || clef == ClefPercussionFiveLine;
}

// NoteRecord::noteFlags
enum
{
    NotePlacementMask = 0x07, // 0 alone, 1 lower of a second, 2 upper of a second (3..6 after rendering)
    NoteTiedToNext = 0x08,
    NoteTiedFromPrevious = 0x10,
};

// NoteRecord::accidental: bit 7 set means the accidental is not drawn.
enum
{
    AccidentalHidden = 0x80,
};

struct NoteRecord
{
    NoteRecord* next;
    int step;             // diatonic staff step
    uint8_t accidental;   // '"' 'b' ' ' '#' 'x', bit 7 hidden
    CStream* stream;      // the note event's stream
    int index;            // its index in the stream
    uint8_t percFlags;    // head, articulation, circled, soft (percussion staves)
    uint8_t noteFlags;    // placement and ties
    uint8_t channel;      // MIDI channel of the event (0..15)
};

struct SlotRecord
{
    SlotRecord* next;
    int length;           // ticks while collecting, grid units after quantising
    int grid;             // 32 straight, 48 triplet (0 while in ticks)
    NoteRecord* notes;    // none: a rest
    SlotRecord* partner;  // a merged rest: the slot of the neighbouring voice drawn for it
    int shareCount;       // voices whose rests over this slot were merged away
    int shareIndex;       // position of this slot's voice among those still present
};

struct VoiceRecord
{
    VoiceRecord* next;
    SlotRecord* slots;
    int channel;
};

struct MarkRecord
{
    MarkRecord* next;
    CStream* stream;
    int index;
    int offset; // ticks from the start of the measure
};

struct StaffKey
{
    int8_t key;       // sharps positive, flats negative
    uint8_t keyFlags; // bits 0-2 symbols drawn here, bit 3 naturals cancelling flats
};

enum
{
    MeasureMeterDrawn = 0x01,
    MeasureCompound = 0x02,
    MeasureKeyCountShift = 2,
    MeasureKeyCountMask = 0x1C,
    KeyFlagCountMask = 0x07,
    KeyFlagNaturalsAsFlats = 0x08,
};

struct MeasureRecord
{
    VoiceRecord* voices[StaffMaxStaves];
    MarkRecord* marks[StaffMaxStaves];
    int x;
    int minSlotWidth;
    int wholeWidth;    // pixels per whole note
    int beats;
    int unitsPerBeat;  // 32nd notes per beat
    uint8_t measureFlags;
    StaffKey keys[StaffMaxStaves];

    int Units() const { return beats * unitsPerBeat; }
};

struct StaffTrackEntry
{
    int track;
    int firstStaff;
    int splitKey; // 0: one staff; else keys below it go to the lower staff
};

struct StaffRecord
{
    int topLineY;
    int topLineStep;
    int clef;
    int upperMarkY;
    int lowerMarkY;
    CStream* lyricStream;
    int lyricIndex;
    int lyricHyphen;
    CStream* exprStream;
    int exprIndex;
    int exprDashes;
    int spaceAbove;
    int spaceBelow;
};

struct StaffPage
{
    int trackCount;
    StaffTrackEntry tracks[StaffMaxStaves];
    int staffCount;
    StaffRecord staves[StaffMaxStaves];
    int lastSlot;
    MeasureRecord measures[StaffMeasureSlots];
};

// Straight and triplet slot lengths in a common unit, 96 per whole note, in
// which both grids are exact.
inline int SlotLength96(const SlotRecord* slot)
{
    return slot->length * (96 / (slot->grid ? slot->grid : 32));
}
