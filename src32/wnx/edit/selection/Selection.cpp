/*
 * Answers which tempo, meter/key and marker items lie in the selection's tick range, and tells the
 * advised sinks when the selection dies. Three small adapters give the maps one interface, so a
 * single search, a single test and a single walk serve them all. The range comes from the virtual
 * GetFrom and GetThru at each call and nothing is cached. A selection without a song behaves as if
 * the maps were empty.
 */
#include "src32/wnx/edit/selection/Selection.h"

#include "audio/engine/transport/AudTransport.h"
#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"

namespace
{
// The tempo, meter/key and marker maps seen alike: a count, the tick time
// of an item and the map's own search by time.
class MapTimes
{
public:
    virtual int Count() const = 0;
    virtual long TickAt(int index) const = 0;
    virtual int IndexFor(long tick) const = 0;
};

// A null map counts as empty. The other two functions use the map unchecked, so callers must look
// at Count first, as the helpers below do.
class TempoTimes : public MapTimes
{
public:
    explicit TempoTimes(const CTempoMap* map) : m_map(map) {}
    int Count() const override { return m_map ? m_map->GetLength() : 0; }
    long TickAt(int index) const override { return m_map->GetAt(index).GetTime(); }
    int IndexFor(long tick) const override { return m_map->IndexForTime(tick); }

private:
    const CTempoMap* m_map;
};

class MeterTimes : public MapTimes
{
public:
    explicit MeterTimes(const CMeterMap* map) : m_map(map) {}
    int Count() const override { return m_map ? m_map->GetLength() : 0; }
    long TickAt(int index) const override { return m_map->GetAt(index).GetTime(); }
    int IndexFor(long tick) const override { return m_map->IndexForTime(tick); }

private:
    const CMeterMap* m_map;
};

// Markers may be kept in SMPTE time: their tick time comes from the map.
class MarkerTimes : public MapTimes
{
public:
    explicit MarkerTimes(const CMarkerMap* map) : m_map(map) {}
    int Count() const override { return m_map ? m_map->GetLength() : 0; }
    long TickAt(int index) const override { return m_map->GetTickTime(m_map->GetAt(index)); }
    int IndexFor(long tick) const override { return m_map->IndexForTime(tick); }

private:
    const CMarkerMap* m_map;
};

// The search may answer the item before from, so one step forward is allowed. With items at 0,
// 1920 and 3840 and the range 1000 to 2000, an answer of 0 moves on to item 1, and 1920 is inside.
int hasItemInRange(const MapTimes& map, long from, long thru)
{
    const int n = map.Count();
    if (n == 0)
        return 0;
    int i = map.IndexFor(from);
    if (i < n && map.TickAt(i) < from)
        ++i;
    return i < n && map.TickAt(i) <= thru;
}

int isItemInRange(const MapTimes& map, int index, long from, long thru)
{
    // The bounds come first because TickAt reads the map at that index.
    if (index < 0 || index >= map.Count())
        return 0;
    const long t = map.TickAt(index);
    return from <= t && t <= thru;
}

// Visits every item with from <= tick <= thru in map order; a visitor that
// removed its item (VisitRemoved) finds the next one on the same index.
template <class Visit>
int walkItemsInRange(const MapTimes& map, long from, long thru, Visit visit)
{
    // The count is taken once and lowered only for VisitRemoved, so a visitor may remove the item
    // it is given but must not add items or remove others.
    int n = map.Count();
    if (n == 0)
        return 1;
    int j = map.IndexFor(from);
    // Moves j to the first item in the range. With items at 0, 960, 960 and 1920 and from 960, a
    // search that lands on item 2 goes back to item 1, so both are visited.
    if (j < n && map.TickAt(j) < from)
        ++j;
    else
        // The search may land on the last of several items at From.
        while (j > 0 && j - 1 < n && map.TickAt(j - 1) == from)
            --j;
    while (j < n && map.TickAt(j) <= thru)
    {
        switch (visit(j))
        {
        // j stays: after item 1 of 4 is removed, n is 3 and index 1 holds the former item 2.
        case VisitRemoved:
            --n;
            break;
        case VisitStop:
            return 0;
        // Codes other than VisitRemoved and VisitStop count as going on.
        default:
            ++j;
        }
    }
    return 1;
}
} // namespace

CSelection::CSelection(CSeq* pSeq) : m_pSeq(pSeq), m_bNotifying(0) {}

// While the flag is set a sink cannot leave the set, so the index loop stays valid. The derived
// part is already destroyed here: virtual calls a sink makes on the selection reach CSelection's
// own versions, and the pure ones must not be called.
CSelection::~CSelection()
{
    m_bNotifying = 1;
    for (int i = 0; i < m_sinks.GetCount(); ++i)
        m_sinks.GetAt(i)->OnSelectionDestroyed(this);
    m_bNotifying = 0;
}

int CSelection::Advise(ISelectionAdviseSink* pSink)
{
    return m_bNotifying ? 0 : m_sinks.Include(pSink);
}

int CSelection::Unadvise(ISelectionAdviseSink* pSink)
{
    return m_bNotifying ? 0 : m_sinks.Remove(pSink);
}

// Without a song or tempo map the range stays as it was. The new range goes through the virtual
// SetTickRange, so the derived class decides what becomes selected.
void CSelection::SetSampleRange(long fromSample, long thruSample)
{
    const CTempoMap* map = m_pSeq ? m_pSeq->GetTempoMap() : nullptr;
    if (!map)
        return;
    const long rate = CAudTransport::GetSampleRate();
    SetTickRange(map->Sample2Tick(fromSample, rate), map->Sample2Tick(thruSample, rate));
}

int CSelection::HasTempos()
{
    return hasItemInRange(TempoTimes(m_pSeq ? m_pSeq->GetTempoMap() : nullptr), GetFrom(), GetThru());
}

int CSelection::IsTempoSelected(int index)
{
    return isItemInRange(TempoTimes(m_pSeq ? m_pSeq->GetTempoMap() : nullptr), index, GetFrom(), GetThru());
}

// The visitor gets only the index and edits the song's map itself; it must answer VisitRemoved
// when it took the item out, or the walk would skip the next one.
int CSelection::ForEachTempo(IForEachTempo* v)
{
    return walkItemsInRange(TempoTimes(m_pSeq ? m_pSeq->GetTempoMap() : nullptr), GetFrom(), GetThru(),
                            [&](int j) { return v->Visit(this, j); });
}

int CSelection::HasMeters()
{
    return hasItemInRange(MeterTimes(m_pSeq ? m_pSeq->GetMeterMap() : nullptr), GetFrom(), GetThru());
}

int CSelection::IsMeterSelected(int index)
{
    return isItemInRange(MeterTimes(m_pSeq ? m_pSeq->GetMeterMap() : nullptr), index, GetFrom(), GetThru());
}

int CSelection::ForEachMeter(IForEachMeter* v)
{
    return walkItemsInRange(MeterTimes(m_pSeq ? m_pSeq->GetMeterMap() : nullptr), GetFrom(), GetThru(),
                            [&](int j) { return v->Visit(this, j); });
}

int CSelection::HasMarkers()
{
    return hasItemInRange(MarkerTimes(m_pSeq ? m_pSeq->GetMarkerMap() : nullptr), GetFrom(), GetThru());
}

int CSelection::IsMarkerSelected(int index)
{
    return isItemInRange(MarkerTimes(m_pSeq ? m_pSeq->GetMarkerMap() : nullptr), index, GetFrom(), GetThru());
}

int CSelection::ForEachMarker(IForEachMarker* v)
{
    return walkItemsInRange(MarkerTimes(m_pSeq ? m_pSeq->GetMarkerMap() : nullptr), GetFrom(), GetThru(),
                            [&](int j) { return v->Visit(this, j); });
}
