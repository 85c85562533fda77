// The three event filters of the program: which events count, by kind and
// by ranges of their properties. Filter 0 narrows the selection ("Select
// Some"), filter 1 finds events ("Search"), filter 2 gives the target
// ranges of Interpolate ("Replace").
//
// A filter is one record of 71 signed 32-bit words: 17 include flags, one
// per event kind, then 18 ranges of three words each (low, high, exclude).
// The three records are one block made once at start-up and kept for the
// life of the process.
#pragma once

#include <cstdint>

class CEvent;

enum
{
    EventFilterCount = 3,
    EventFilterWords = 71,
    EventFilterKinds = 17,
    EventFilterRanges = 18,
    EventFilterFirstRangeWord = 17
};

enum EventFilterWhich
{
    FilterSelectSome = 0,
    FilterSearch = 1,
    FilterReplace = 2
};

// The include flag words, in record order.
enum EventFilterKind
{
    FilterKindNote = 0,
    FilterKindKeyAft = 1,
    FilterKindControl = 2,
    FilterKindPatch = 3,
    FilterKindChanAft = 4,
    FilterKindWheel = 5,
    FilterKindSysxBank = 6,
    FilterKindSysxData = 7,
    FilterKindText = 8,
    FilterKindLyric = 9,
    FilterKindAudio = 10,
    FilterKindMci = 11,
    FilterKindExpression = 12,
    FilterKindChord = 13,
    FilterKindHairpin = 14,
    FilterKindRpn = 15,
    FilterKindNrpn = 16
};

// The ranges, in record order.
enum EventFilterRange
{
    FilterRangeNoteKey = 0,
    FilterRangeNoteVel = 1,
    FilterRangeNoteDur = 2,
    FilterRangeKeyAftKey = 3,
    FilterRangeKeyAftPressure = 4,
    FilterRangeCtrlNum = 5,
    FilterRangeCtrlVal = 6,
    FilterRangePatch = 7,
    FilterRangeChanAft = 8,
    FilterRangeWheel = 9,
    FilterRangeChannel = 10,
    FilterRangeBeat = 11,
    FilterRangeTick = 12,
    FilterRangeBank = 13, // bank number plus 1; 0 is "no bank"
    FilterRangeRpnNum = 14,
    FilterRangeRpnVal = 15,
    FilterRangeNrpnNum = 16,
    FilterRangeNrpnVal = 17
};

// A key bound: bits 0..6 the key, bit 7 "this pitch class in any octave"
// (bits 0..6 then hold the pitch class), bits 8..15 a spelling code that
// matching ignores.
enum
{
    FilterKeyAnyOctave = 0x80,
    FilterKeyMask = 0xFF
};

// One range of a record: three words.
struct EventFilterRangeWords
{
    int32_t low;
    int32_t high;
    int32_t exclude;
};

// which -1: makes the block when there is none (an "Out of memory." box and
// 0 when it cannot) and resets all three records; 0..2 resets that record;
// any other value answers 0. Nonzero on success. Making the block also
// hands MatchEventFilter to the selections' use-event-filter test.
int ResetEventFilters(int which, int include);
// Every range to 0..127, not excluding; include -1 keeps the include flags,
// any other value becomes every include flag; then the ranges whose
// property is wider get their whole span.
void ResetEventFilterRecord(int32_t* record, int include);
// 1 when the event passes filter which; which outside 0..2, or no block
// yet, always passes. Beats and ticks are those of the current song.
int MatchEventFilter(int which, const CEvent& event);

// The record of filter which, or null (bad which, or no block yet).
int32_t* GetEventFilter(int which);
EventFilterRangeWords* GetEventFilterRange(int32_t* record, int range);
// Whether v lies in the range (bounds in either order), inverted by its
// exclude flag.
bool EventFilterValueInRange(long v, const EventFilterRangeWords& range);
