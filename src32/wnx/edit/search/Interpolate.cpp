/*
 * Rewrites the values of events that match the Search filter, with that filter's ranges as the
 * source scale and the Replace filter's as the target. DoIt walks the mirror selection with the
 * command itself as visitor, and Visit passes each match to InterpolateEvent, which picks the
 * ranges by event type and leaves the arithmetic to CMapper. Both filters are shared state fetched
 * through GetEventFilter, so a script run, which skips the dialogs, works with whatever they hold
 * at that time.
 */
#include "src32/wnx/edit/search/Interpolate.h"

#include <cstdint>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/streams/Stream.h"
#include "src32/wnx/edit/filter/EventFilter.h"
#include "src32/wnx/edit/filter/EvtFiltDialog.h"
#include "src32/wnx/edit/script/ScriptEcho.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/FrameHandles.h"

namespace {

// Each property's range, by the filters' range number.
const long kPropertyLow[EventFilterRanges] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
const long kPropertyHigh[EventFilterRanges] = {127, 127, 65535, 127,   127,   127,   127,   127,   127,
                                               16383, 15, 99,   1919, 16384, 16383, 16383, 16383, 16383};

// The kinds whose include flags Replace takes from Search.
const int kChannelKinds[] = {FilterKindNote, FilterKindKeyAft, FilterKindControl, FilterKindRpn,
                             FilterKindNrpn, FilterKindPatch,  FilterKindChanAft, FilterKindWheel};

// Pairs the two filters so that one range number k selects the source scale, the target scale and
// the property's limits. It holds bare pointers, so the filters must outlive it.
class CMapper
{
public:
    CMapper(int32_t* search, int32_t* replace) : m_search(search), m_replace(replace) {}

    // x from the Search range k onto the Replace range k; key ranges
    // without their spelling bits.
    long Map(long x, int k, bool key = false) const
    {
        const EventFilterRangeWords& s = *GetEventFilterRange(m_search, k);
        const EventFilterRangeWords& r = *GetEventFilterRange(m_replace, k);
        // Bits 8 and 9 of a key bound carry its spelling and would distort the scale.
        const int64_t mask = key ? 0xFF : -1;
        const int64_t sLo = s.low & mask, sHi = s.high & mask, rLo = r.low & mask, rHi = r.high & mask;
        int64_t v = rLo;
        // Search 0..100 onto Replace 20..70 takes 50 to 45, and a Replace range whose low is above
        // its high runs downward. A one-value range on either side gives the Replace low, which
        // also avoids a division by zero.
        if (sLo != sHi && rLo != rHi)
            v = rLo + (rHi - rLo) * (x - sLo) / (sHi - sLo);
        // An x outside the Search range is extrapolated, so the result can leave the property's
        // range and is cut back here.
        if (v < kPropertyLow[k])
            v = kPropertyLow[k];
        if (v > kPropertyHigh[k])
            v = kPropertyHigh[k];
        return static_cast<long>(v);
    }

    // A note's or key aftertouch's key by range k, with its spelling.
    void MapKey(CEvent& event, int k) const
    {
        const EventFilterRangeWords& r = *GetEventFilterRange(m_replace, k);
        const int oldKey = event.GetKey();
        const CEvent::EnharmonicSpelling oldSpelling = event.GetEnharmonicSpelling();
        int key;
        if (r.low & FilterKeyAnyOctave)
        {
            // Keeps the octave and swaps the pitch class: key 125 with class 11 gives 120 + 11 =
            // 131, which is over 127 and drops to 119.
            key = oldKey / 12 * 12 + (r.low & 0x7F) % 12;
            if (key > 127)
                key -= 12;
        }
        else
            key = static_cast<int>(Map(oldKey, k, true));
        event.SetKey(key);
        // A single Replace key brings its own spelling; otherwise the old one is put back only if
        // the pitch class is unchanged.
        if (r.low == r.high)
            event.SetEnharmonicSpelling(static_cast<CEvent::EnharmonicSpelling>((r.low >> 8) & 3));
        else if (key % 12 == oldKey % 12)
            event.SetEnharmonicSpelling(oldSpelling);
    }

private:
    int32_t* m_search;
    int32_t* m_replace;
};

} // namespace

void InterpolateEvent(CEvent& event)
{
    int32_t* search = GetEventFilter(FilterSearch);
    int32_t* replace = GetEventFilter(FilterReplace);
    if (!search || !replace)
        return;
    const CMapper m(search, replace);
    switch (event.GetType())
    {
    case CEvent::Wave:
        event.SetVel(static_cast<int>(m.Map(event.GetVel(), FilterRangeNoteVel)));
        // Returns instead of breaking, so a wave event skips the channel mapping at the end.
        return;
    case CEvent::Note:
        m.MapKey(event, FilterRangeNoteKey);
        event.SetVel(static_cast<int>(m.Map(event.GetVel(), FilterRangeNoteVel)));
        event.SetDur(static_cast<uint16_t>(m.Map(event.GetDur(), FilterRangeNoteDur)));
        break;
    case CEvent::KeyAft:
        m.MapKey(event, FilterRangeKeyAftKey);
        event.SetPressure(static_cast<int>(m.Map(event.GetPressure(), FilterRangeKeyAftPressure)));
        break;
    case CEvent::Control:
        event.SetCtrlNum(static_cast<int>(m.Map(event.GetCtrlNum(), FilterRangeCtrlNum)));
        event.SetCtrlVal(static_cast<int>(m.Map(event.GetCtrlVal(), FilterRangeCtrlVal)));
        break;
    case CEvent::RPN:
        event.SetCtrlNum(static_cast<int>(m.Map(event.GetCtrlNum(), FilterRangeRpnNum)));
        event.SetCtrlVal(static_cast<int>(m.Map(event.GetCtrlVal(), FilterRangeRpnVal)));
        break;
    case CEvent::NRPN:
        event.SetCtrlNum(static_cast<int>(m.Map(event.GetCtrlNum(), FilterRangeNrpnNum)));
        event.SetCtrlVal(static_cast<int>(m.Map(event.GetCtrlVal(), FilterRangeNrpnVal)));
        break;
    case CEvent::Patch:
        event.SetPatch(static_cast<int>(m.Map(event.GetPatch() & 0xFF, FilterRangePatch)));
        // The bank range counts one higher than the event does, so bank -1 is scaled as 0.
        event.SetBank(static_cast<int>(m.Map(event.GetBank() + 1, FilterRangeBank)) - 1);
        break;
    case CEvent::ChanAft:
        event.SetPressure(static_cast<int>(m.Map(event.GetPressure(), FilterRangeChanAft)));
        break;
    case CEvent::Wheel:
        event.SetWheel(static_cast<int>(m.Map(event.GetWheel(), FilterRangeWheel)));
        break;
    default:
        return;
    }
    event.SetMidiChan(static_cast<int>(m.Map(event.GetMidiChan(), FilterRangeChannel)));
}

bool CCmdInterpolate::Prompt(CSelection* selection)
{
    for (;;)
    {
        if (!EvtFiltDialog(FrameWindow, FilterSearch))
            return false;
        const int32_t* search = GetEventFilter(FilterSearch);
        int32_t* replace = GetEventFilter(FilterReplace);
        // Copied on each round, so a change made after going back to Search reaches the Replace
        // page too.
        for (int kind : kChannelKinds)
            replace[kind] = search[kind];
        if (EvtFiltDialog(FrameWindow, FilterReplace))
            break;
    }
    RecordQslText("(EditInterpolate 1)");
    return Execute(selection);
}

ScriptValue CCmdInterpolate::RunFromScript(CSelection* selection, const IScriptArgs&)
{
    Execute(selection);
    return QslEmptyValue();
}

bool CCmdInterpolate::DoIt(CSelection* mirror)
{
    if (!mirror->ForEachEvent(this, 0))
        return false;
    UpdateAllViews(nullptr, HINT_TRACK_EVENTS, -1);
    return true;
}

int CCmdInterpolate::Visit(CSelection*, CStream* stream, int index)
{
    // Changed as a local copy and stored only on a match, so other events are not written back.
    CEvent event = stream->GetAt(index);
    if (MatchEventFilter(FilterSearch, event))
    {
        InterpolateEvent(event);
        stream->SetAt(index, event);
    }
    return VisitNext;
}
