/*
 * Keeps markers as constructed objects in one heap array, sorted by tick. GetTickTime and
 * SetTickTime translate between raw time and ticks; sorting, searching and inserting all compare
 * through GetTickTime. The searches are binary and rely on the order, but a locked marker's tick
 * follows the tempo map, so a tempo change can upset the order until Sort runs.
 */
#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/maps/MapSearch.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "seqeng/model/maps/MapArray.h"
#include "seqeng/model/maps/SeqTimeHost.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/maps/TimeArith.h"

namespace
{
// True when copying source's name into copy ran out of memory.
bool nameLost(const CMarker& source, const CMarker& copy)
{
    return source.GetName()[0] != '\0' && copy.GetName()[0] == '\0';
}
}

// Markers live in the array as constructed objects; a CMarker holds only a
// pointer to its name, so moving one with memmove keeps it intact.

CMapHeap& CMarkerMap::GetHeap()
{
    static CMapHeap heap;
    return heap;
}

CMarkerMap::CMarkerMap(ISeqTimeHost* song) : m_pSeq(song), m_nCount(0), m_pMarkers(nullptr), m_nPass(0), m_nPassNames(0)
{
}

CMarkerMap::~CMarkerMap()
{
    Clear();
}

CMarkerMap* CMarkerMap::Create(ISeqTimeHost* song)
{
    // The map object itself lives on the private heap, so Destroy has to end it, not delete.
    void* block = GetHeap().Alloc(sizeof(CMarkerMap));
    return block ? new (block) CMarkerMap(song) : nullptr;
}

void CMarkerMap::Destroy(CMarkerMap* map)
{
    if (!map)
        return;
    map->~CMarkerMap();
    GetHeap().Free(map);
}

CMarkerMap* CMarkerMap::CreateCopy(ISeqTimeHost* song) const
{
    CMarkerMap* copy = Create(song);
    if (!copy)
        return nullptr;
    if (!copy->resize(m_nCount))
    {
        Destroy(copy);
        return nullptr;
    }
    // resize has already set the count, but the slots hold raw bytes. Each copy is constructed in
    // place, because assignment would take those bytes for a live name.
    for (int i = 0; i < m_nCount; ++i)
        new (&copy->m_pMarkers[i]) CMarker(m_pMarkers[i]);
    return copy;
}

// The songs are not exchanged: locked markers are from then on converted through the tempo map of
// the song they arrive in.
void CMarkerMap::SwapWith(CMarkerMap* other)
{
    if (!other || other == this)
        return;
    int count = m_nCount, pass = m_nPass, names = m_nPassNames;
    CMarker* markers = m_pMarkers;
    m_nCount = other->m_nCount;
    m_pMarkers = other->m_pMarkers;
    m_nPass = other->m_nPass;
    m_nPassNames = other->m_nPassNames;
    other->m_nCount = count;
    other->m_pMarkers = markers;
    other->m_nPass = pass;
    other->m_nPassNames = names;
}

void CMarkerMap::Clear()
{
    // The heap knows only bytes, so each marker's destructor must release its name before the
    // array goes.
    for (int i = 0; i < m_nCount; ++i)
        m_pMarkers[i].~CMarker();
    GetHeap().Free(m_pMarkers);
    m_pMarkers = nullptr;
    m_nCount = 0;
}

BOOL CMarkerMap::resize(int count)
{
    return MapArrayResize(GetHeap(), m_pMarkers, m_nCount, count);
}

// Without a song or tempo map, a locked marker's raw time is taken as ticks.
long CMarkerMap::GetTickTime(const CMarker& marker) const
{
    CTempoMap* tempo = m_pSeq ? m_pSeq->GetTempoMap() : nullptr;
    if (marker.GetIsLocked() && tempo)
        return tempo->Frame2Tick(marker.GetRawTime(), CTempoMap::RoundNearest);
    return marker.GetRawTime();
}

void CMarkerMap::SetTickTime(CMarker& marker, long tick) const
{
    CTempoMap* tempo = m_pSeq ? m_pSeq->GetTempoMap() : nullptr;
    marker.SetRawTime(marker.GetIsLocked() && tempo ? tempo->Tick2Frame(tick) : tick);
}

// Maps a locked raw time to d + ((time - c) * b + a / 2) / a, where a / 2 rounds the quotient.
// With a 30, b 25, c 10 and d 20, time 100 gives 2250 + 15 = 2265, then 75, then 95. The result
// tells whether a locked marker was met.
BOOL CMarkerMap::RecalcLockedMarkerTimes(long a, long b, long c, long d)
{
    // a is a divisor; 0 would rescale nothing sensibly.
    if (a == 0)
        return 0;
    BOOL anyLocked = 0;
    for (int i = m_nCount - 1; i >= 0; --i)
    {
        CMarker& m = m_pMarkers[i];
        if (!m.GetIsLocked())
            continue;
        // 64-bit intermediates: a product beyond 32 bits must not wrap.
        const int64_t scaled = (static_cast<int64_t>(m.GetRawTime()) - c) * b + a / 2;
        m.SetRawTime(TimeArith::SaturateToLong(d + scaled / a));
        anyLocked = 1;
    }
    return anyLocked;
}

int CMarkerMap::IndexForTime(long tick) const
{
    return LastIndexAtOrBefore(m_pMarkers, m_nCount, tick, [this](const CMarker& m) { return GetTickTime(m); });
}

// A Shell sort with halving gaps. Equal ticks are not exchanged directly, yet markers sharing a
// tick may still change their relative order.
void CMarkerMap::Sort(int)
{
    for (int gap = m_nCount / 2; gap > 0; gap /= 2)
    {
        for (int i = gap; i < m_nCount; ++i)
        {
            for (int j = i - gap; j >= 0; j -= gap)
            {
                if (GetTickTime(m_pMarkers[j + gap]) >= GetTickTime(m_pMarkers[j]))
                    break;
                // Exchange the two objects bytewise: each owns only its name
                // pointer.
                char tmp[sizeof(CMarker)];
                memcpy(tmp, &m_pMarkers[j], sizeof(CMarker));
                memcpy(static_cast<void*>(&m_pMarkers[j]), &m_pMarkers[j + gap], sizeof(CMarker));
                memcpy(static_cast<void*>(&m_pMarkers[j + gap]), tmp, sizeof(CMarker));
            }
        }
    }
}

int CMarkerMap::Locate(const CMarker& marker) const
{
    const long tick = GetTickTime(marker);
    // Searching for tick - 1 starts ahead of all markers that share the tick. With ticks 0, 480,
    // 480, 960 and a marker at 480 the scan starts at index 0, tests both candidates and stops at
    // 960.
    int i = tick - 1 > 0 ? IndexForTime(tick - 1) : 0;
    for (; i < m_nCount; ++i)
    {
        if (GetTickTime(m_pMarkers[i]) > tick)
            break;
        if (m_pMarkers[i] == marker)
            return i;
    }
    return -1;
}

BOOL CMarkerMap::Add(const CMarker& marker)
{
    int at = 0;
    if (m_nCount > 0)
    {
        const long tick = GetTickTime(marker);
        // The search also gives 0 when no marker is early enough, so the loop decides: it steps
        // past equal ticks, and a new marker lands behind those already there.
        at = IndexForTime(tick);
        while (at < m_nCount && GetTickTime(m_pMarkers[at]) <= tick)
            ++at;
    }
    if (!MapArrayOpenSlot(GetHeap(), m_pMarkers, m_nCount, at))
        return 0;
    // The slot holds the raw bytes of the marker that moved up: construct
    // over them.
    new (&m_pMarkers[at]) CMarker(marker);
    if (nameLost(marker, m_pMarkers[at]))
    {
        m_pMarkers[at].~CMarker();
        MapArrayCloseSlot(GetHeap(), m_pMarkers, m_nCount, at);
        return 0;
    }
    return 1;
}

// Without sort, a marker whose tick changed can break the order; Sort must then run before the
// next search.
BOOL CMarkerMap::SetAt(int index, const CMarker& marker, BOOL sort)
{
    if (index < 0 || index >= m_nCount)
        return 0;
    m_pMarkers[index] = marker;
    if (nameLost(marker, m_pMarkers[index]))
        return 0;
    if (sort)
        Sort();
    return 1;
}

BOOL CMarkerMap::RemoveAt(int index)
{
    if (index < 0 || index >= m_nCount)
        return 0;
    // The destructor comes first, since closing the slot overwrites the only pointer to the name.
    m_pMarkers[index].~CMarker();
    MapArrayCloseSlot(GetHeap(), m_pMarkers, m_nCount, index);
    return 1;
}

void CMarkerMap::InitPass()
{
    // A pass that named no marker does not use up its letter. After Z comes A again.
    if (m_nPassNames == 0)
        return;
    m_nPass = (m_nPass + 1) % 26;
    m_nPassNames = 0;
}

char* CMarkerMap::GenMarkerName(char* text)
{
    if (!text)
        return text;
    // With m_nPass 1 and m_nPassNames 2 the text is "B3". The buffer must hold the letter, the
    // digits and the terminator.
    sprintf(text, "%c%i", 'A' + m_nPass, m_nPassNames + 1);
    ++m_nPassNames;
    return text;
}

bool CMarkerMap::operator!=(const CMarkerMap& other) const
{
    if (m_nCount != other.m_nCount)
        return true;
    for (int i = 0; i < m_nCount; ++i)
        if (m_pMarkers[i] != other.m_pMarkers[i])
            return true;
    return false;
}
