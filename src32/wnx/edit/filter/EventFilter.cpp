/*
 * Decides whether an event passes one of three filters, whose records of include flags and ranges
 * lie in one shared block. ResetEventFilters with which -1 has to run first: until it has made the
 * block, GetEventFilter answers null and MatchEventFilter passes whatever it is given. Matching
 * then splits on whether the event has a MIDI channel. Channel events meet the channel, beat and
 * tick ranges before the flag and ranges of their own kind, while the rest are judged by their
 * include flag alone. Callers edit the records in place through GetEventFilter, so a change counts
 * from the next match on.
 */
#include "src32/wnx/edit/filter/EventFilter.h"

#include <new>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/edit/EditIds.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"

namespace {

// The three records, made once and never freed.
int32_t* g_filters = nullptr;

// The ranges whose property is wider than 0..127, with their whole span.
struct WideRange
{
    int range;
    int32_t low, high;
};
// A range that is not listed here keeps the 0..127 of the general reset. Bank ends at 16384 rather
// than 16383 because its values are stored plus 1.
const WideRange kWideRanges[] = {
    {FilterRangeNoteDur, 0, 65535},  {FilterRangeWheel, 0, 16383},  {FilterRangeChannel, 0, 15},
    {FilterRangeBeat, 1, 99},        {FilterRangeTick, 0, 1919},    {FilterRangeBank, 0, 16384},
    {FilterRangeRpnNum, 0, 16383},   {FilterRangeRpnVal, 0, 16383}, {FilterRangeNrpnNum, 0, 16383},
    {FilterRangeNrpnVal, 0, 16383},
};

bool included(const int32_t* record, EventFilterKind kind)
{
    return record[kind] != 0;
}

const EventFilterRangeWords& rangeOf(int32_t* record, int range)
{
    return *GetEventFilterRange(record, range);
}

bool inRange(int32_t* record, int range, long v)
{
    return EventFilterValueInRange(v, rangeOf(record, range));
}

// A key against a key range: a low bound in pitch-class form matches that
// pitch class in every octave, whatever the high bound and exclude flag.
bool keyInRange(int32_t* record, int range, int key)
{
    const EventFilterRangeWords& r = rangeOf(record, range);
    const int32_t low = r.low & FilterKeyMask;
    // The remainder test assumes bits 0..6 hold 0..11. With low 0x84 the pitch class is 4, so key
    // 64 matches (64 % 12 = 4) and key 65 does not.
    if (low & FilterKeyAnyOctave)
        return key % 12 == (low & 0x7F);
    // Both bounds lose their spelling code before the comparison; otherwise a bound stored as
    // 0x013C would compare as 316 instead of key 60.
    EventFilterRangeWords masked = {low, r.high & FilterKeyMask, r.exclude};
    return EventFilterValueInRange(key, masked);
}

// The channel, beat and tick tests that every channel event meets first.
bool placeMatches(int32_t* record, const CEvent& event)
{
    if (!inRange(record, FilterRangeChannel, event.GetMidiChan()))
        return false;
    // Beat and tick can only be worked out with a meter map. Without a current song the two tests
    // are skipped, and the channel test alone decides.
    const CMeterMap* meters = CurrentSeq ? CurrentSeq->GetMeterMap() : nullptr;
    if (!meters)
        return true;
    int measure = 1, beat = 1, tick = 0;
    meters->Tick2Mbt(event.GetTime(), &measure, &beat, &tick);
    return inRange(record, FilterRangeBeat, beat) && inRange(record, FilterRangeTick, tick);
}

int matchChannelEvent(int32_t* record, const CEvent& event)
{
    if (!placeMatches(record, event))
        return 0;
    switch (event.GetType())
    {
    case CEvent::Note:
        return included(record, FilterKindNote) && keyInRange(record, FilterRangeNoteKey, event.GetKey()) &&
               inRange(record, FilterRangeNoteVel, event.GetVel()) && inRange(record, FilterRangeNoteDur, event.GetDur());
    case CEvent::KeyAft:
        return included(record, FilterKindKeyAft) && keyInRange(record, FilterRangeKeyAftKey, event.GetKey()) &&
               inRange(record, FilterRangeKeyAftPressure, event.GetPressure());
    case CEvent::Control:
        return included(record, FilterKindControl) && inRange(record, FilterRangeCtrlNum, event.GetCtrlNum()) &&
               inRange(record, FilterRangeCtrlVal, event.GetCtrlVal());
    case CEvent::Patch:
        // Adding 1 brings the event's bank into the stored form: bank 0 is compared as 1, and a
        // bank of -1 as 0, the "no bank" value.
        return included(record, FilterKindPatch) && inRange(record, FilterRangePatch, event.GetPatch() & 0xFF) &&
               inRange(record, FilterRangeBank, event.GetBank() + 1);
    case CEvent::ChanAft:
        return included(record, FilterKindChanAft) && inRange(record, FilterRangeChanAft, event.GetPressure());
    case CEvent::Wheel:
        return included(record, FilterKindWheel) && inRange(record, FilterRangeWheel, event.GetWheel());
    case CEvent::RPN:
        return included(record, FilterKindRpn) &&
               inRange(record, FilterRangeRpnNum, event.GetCtrlNum()) &&
               inRange(record, FilterRangeRpnVal, event.GetCtrlVal());
    case CEvent::NRPN:
        return included(record, FilterKindNrpn) &&
               inRange(record, FilterRangeNrpnNum, event.GetCtrlNum()) &&
               inRange(record, FilterRangeNrpnVal, event.GetCtrlVal());
    // A channel event of another type has no include flag, so it passes once its channel, beat and
    // tick have matched.
    default:
        return 1;
    }
}

// No range is consulted here, so the channel, beat and tick bounds of a filter do not hold back
// events without a MIDI channel. Types without a flag pass.
int matchOtherEvent(const int32_t* record, const CEvent& event)
{
    switch (event.GetType())
    {
    case CEvent::SysxBank: return included(record, FilterKindSysxBank);
    case CEvent::SysxData: return included(record, FilterKindSysxData);
    case CEvent::Text: return included(record, FilterKindText);
    case CEvent::Lyric: return included(record, FilterKindLyric);
    case CEvent::MCICmd: return included(record, FilterKindMci);
    case CEvent::Wave: return included(record, FilterKindAudio);
    case CEvent::Expression: return included(record, FilterKindExpression);
    case CEvent::Hairpin: return included(record, FilterKindHairpin);
    case CEvent::Chord: return included(record, FilterKindChord);
    default: return 1;
    }
}

} // namespace

int32_t* GetEventFilter(int which)
{
    if (!g_filters || which < 0 || which >= EventFilterCount)
        return nullptr;
    return g_filters + which * EventFilterWords;
}

// Range k starts at word 17 + 3k: the bank range, 13, at word 56, and the last one, 17, at words
// 68 to 70, which ends the record. The index is not checked, so callers must keep it within 0..17.
// The cast relies on EventFilterRangeWords being exactly three 32-bit words in the order low,
// high, exclude.
EventFilterRangeWords* GetEventFilterRange(int32_t* record, int range)
{
    return reinterpret_cast<EventFilterRangeWords*>(record + EventFilterFirstRangeWord + 3 * range);
}

bool EventFilterValueInRange(long v, const EventFilterRangeWords& range)
{
    // Sorting the bounds first lets them be stored either way round: low 100 and high 20 accept 20
    // to 100, both ends included, and with exclude set accept everything else.
    const long low = range.low < range.high ? range.low : range.high;
    const long high = range.low < range.high ? range.high : range.low;
    const bool inside = v >= low && v <= high;
    return range.exclude ? !inside : inside;
}

void ResetEventFilterRecord(int32_t* record, int include)
{
    for (int k = 0; k < EventFilterRanges; ++k)
        *GetEventFilterRange(record, k) = {0, 127, 0};
    if (include != -1)
        for (int kind = 0; kind < EventFilterKinds; ++kind)
            record[kind] = include;
    // This has to follow the general loop, which would otherwise cut these ranges back to 0..127.
    // Exclude was already cleared there.
    for (const WideRange& wide : kWideRanges)
    {
        EventFilterRangeWords* r = GetEventFilterRange(record, wide.range);
        r->low = wide.low;
        r->high = wide.high;
    }
}

int ResetEventFilters(int which, int include)
{
    if (which == -1)
    {
        if (!g_filters)
        {
            // The trailing parentheses zero the block. That matters when the first call passes
            // include -1, which leaves the flags alone: they then start as 0, not as garbage.
            g_filters = new (std::nothrow) int32_t[EventFilterCount * EventFilterWords]();
            if (!g_filters)
            {
                ErrorBoxId(IDS_EDIT_OUT_OF_MEMORY);
                return 0;
            }
            // Registered only when the block is created; later resets reuse both the block and the
            // registration.
            CTrkEvtSelection::SetEventFilterMatch(MatchEventFilter);
        }
        for (int i = 0; i < EventFilterCount; ++i)
            ResetEventFilterRecord(GetEventFilter(i), include);
        return 1;
    }
    // A single-record reset does not create the block, so before the first call with -1 it answers
    // 0.
    int32_t* record = GetEventFilter(which);
    if (!record)
        return 0;
    ResetEventFilterRecord(record, include);
    return 1;
}

int MatchEventFilter(int which, const CEvent& event)
{
    int32_t* record = GetEventFilter(which);
    if (!record)
        return 1;
    if (event.HasMidiChan())
        return matchChannelEvent(record, event);
    return matchOtherEvent(record, event);
}
