/*
 * Converts between ticks and measure, beat and tick through a sorted array of meter changes, each
 * caching its start tick and its beat and measure sizes. Edits place an entry by measure, then
 * recalcLocked rebuilds the cached values from there on, each entry from the one before. A map
 * handed out by Create holds at least one entry, so lookups do not test for an empty array.
 * Methods named with Locked take no lock themselves; the public ones hold it around them, which
 * keeps a multi-step conversion on one state of the map.
 */
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/MapSearch.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "seqeng/model/maps/MapArray.h"
#include "seqeng/model/maps/MapText.h"
#include "seqeng/model/maps/SeqTimeHost.h"
#include "seqeng/model/maps/TimeArith.h"

CMapHeap& CMeterMap::GetHeap()
{
    static CMapHeap heap;
    return heap;
}

CMeterMap::CMeterMap(ISeqTimeHost* song) : m_pSeq(song), m_nCount(0), m_pKeys(nullptr) {}

CMeterMap::~CMeterMap()
{
    GetHeap().Free(m_pKeys);
}

CMeterMap* CMeterMap::Create(ISeqTimeHost* song)
{
    void* block = GetHeap().Alloc(sizeof(CMeterMap));
    if (!block)
        return nullptr;
    CMeterMap* map = new (block) CMeterMap(song);
    if (!map->resize(1))
    {
        Destroy(map);
        return nullptr;
    }
    map->m_pKeys[0] = CMeterKey(1, 4, CMeterKey::Quarter, 0);
    map->recalcLocked(0);
    return map;
}

void CMeterMap::Destroy(CMeterMap* map)
{
    if (!map)
        return;
    map->~CMeterMap();
    GetHeap().Free(map);
}

CMeterMap* CMeterMap::CreateCopy(ISeqTimeHost* song) const
{
    CMeterMap* copy = Create(song);
    if (!copy)
        return nullptr;
    CMapLockHold hold(m_lock);
    if (!copy->resize(m_nCount))
    {
        Destroy(copy);
        return nullptr;
    }
    memcpy(copy->m_pKeys, m_pKeys, sizeof(CMeterKey) * m_nCount);
    // The copied ticks were computed with this map's PPQ; the receiving song may have another.
    copy->recalcLocked(0);
    return copy;
}

// Only the arrays change hands. Each map keeps its song and its lock, and the cached ticks travel
// as they were computed.
void CMeterMap::SwapWith(CMeterMap* other)
{
    if (!other || other == this)
        return;
    CMapLockHold holdThis(m_lock);
    CMapLockHold holdOther(other->m_lock);
    int count = m_nCount;
    CMeterKey* keys = m_pKeys;
    m_nCount = other->m_nCount;
    m_pKeys = other->m_pKeys;
    other->m_nCount = count;
    other->m_pKeys = keys;
}

void CMeterMap::SetParentSeq(ISeqTimeHost* song)
{
    CMapLockHold hold(m_lock);
    m_pSeq = song;
    recalcLocked(0);
}

int CMeterMap::GetLength() const
{
    CMapLockHold hold(m_lock);
    return m_nCount;
}

// Returns a copy, because a reference could dangle once the lock is released and an edit moves the
// array. The index is not checked: it must be 0 to GetLength() - 1.
CMeterKey CMeterMap::GetAt(int index) const
{
    CMapLockHold hold(m_lock);
    return m_pKeys[index];
}

BOOL CMeterMap::resize(int count)
{
    return MapArrayResize(GetHeap(), m_pKeys, m_nCount, count);
}

// Each start tick builds on the finished values of the entry before, so the loop must ascend and
// from must not lie beyond the first changed entry. At PPQ 480 a whole note is 1920 ticks and 6/8
// has 1920 >> 3 = 240 per beat, 1440 per measure. After 4/4 from measure 1, a 6/8 at measure 5
// starts at 4 * 1920 = 7680, and a change at measure 7 at 7680 + 2 * 1440 = 10560.
void CMeterMap::recalcLocked(int from)
{
    if (m_nCount == 0)
        return;
    int ppq = m_pSeq ? m_pSeq->GetPPQ() : DefaultSeqPPQ;
    if (ppq <= 0)
        ppq = DefaultSeqPPQ;
    const int whole = 4 * ppq;
    // The first entry is forced to measure 1 and tick 0 whatever measure it was given, so every
    // position has a meter.
    if (from <= 0)
    {
        CMeterKey& first = m_pKeys[0];
        first.SetMeasure(1);
        first.SetTime(0);
        first.SetTicksPerBeat(whole >> first.GetBottom());
        first.SetTicksPerMeasure(first.GetTicksPerBeat() * first.GetTop());
        from = 1;
    }
    for (int i = from; i < m_nCount; ++i)
    {
        CMeterKey& key = m_pKeys[i];
        const CMeterKey& prev = m_pKeys[i - 1];
        key.SetTicksPerBeat(whole >> key.GetBottom());
        key.SetTicksPerMeasure(key.GetTicksPerBeat() * key.GetTop());
        const int64_t time =
            static_cast<int64_t>(key.GetMeasure() - prev.GetMeasure()) * prev.GetTicksPerMeasure() + prev.GetTime();
        key.SetTime(TimeArith::SaturateToLong(time));
    }
}

void CMeterMap::Recalc(int from)
{
    CMapLockHold hold(m_lock);
    recalcLocked(from);
}

// The measure is not compared with the neighbours; the caller keeps the entries ascending. Without
// recalc the entry shows the cached values it came with until Recalc runs from this index or
// earlier.
BOOL CMeterMap::SetAt(int index, const CMeterKey& key, BOOL recalc)
{
    if (!key.IsValid())
        return 0;
    CMapLockHold hold(m_lock);
    if (index < 0 || index >= m_nCount)
        return 0;
    m_pKeys[index] = key;
    if (recalc)
        recalcLocked(index);
    return 1;
}

BOOL CMeterMap::addLocked(const CMeterKey& key)
{
    // A change at an occupied measure replaces the entry there. Otherwise it goes in behind the
    // one found: with entries at measures 1 and 5, measure 3 finds index 0 and is inserted at 1.
    int k = indexForMeasureLocked(key.GetMeasure());
    if (m_pKeys[k].GetMeasure() == key.GetMeasure())
    {
        m_pKeys[k] = key;
    }
    else
    {
        if (m_pKeys[k].GetMeasure() < key.GetMeasure())
            ++k;
        if (!MapArrayOpenSlot(GetHeap(), m_pKeys, m_nCount, k))
            return 0;
        m_pKeys[k] = key;
    }
    recalcLocked(k);
    return 1;
}

BOOL CMeterMap::Add(const CMeterKey& key)
{
    if (!key.IsValid())
        return 0;
    CMapLockHold hold(m_lock);
    return addLocked(key);
}

BOOL CMeterMap::removeLocked(int index)
{
    // The last remaining entry cannot be removed, as the lookups need one.
    if (index < 0 || index >= m_nCount || m_nCount <= 1)
        return 0;
    MapArrayCloseSlot(GetHeap(), m_pKeys, m_nCount, index);
    // The entry that moved into the slot now follows a different one, so its tick changes. If
    // index 0 went, its successor becomes the meter of measure 1.
    recalcLocked(index);
    return 1;
}

BOOL CMeterMap::RemoveAt(int index)
{
    CMapLockHold hold(m_lock);
    return removeLocked(index);
}

BOOL CMeterMap::Clear(const CMeterKey& key)
{
    if (!key.IsValid())
        return 0;
    CMapLockHold hold(m_lock);
    // If the heap cannot shrink the block, the larger one serves just as well with a count of 1.
    if (!resize(1))
        m_nCount = 1;
    m_pKeys[0] = key;
    recalcLocked(0);
    return 1;
}

int CMeterMap::indexForTimeLocked(long tick) const
{
    return LastIndexAtOrBefore(m_pKeys, m_nCount, tick, [](const CMeterKey& k) { return k.GetTime(); });
}

int CMeterMap::indexForMeasureLocked(int measure) const
{
    return LastIndexAtOrBefore(m_pKeys, m_nCount, measure, [](const CMeterKey& k) { return k.GetMeasure(); });
}

int CMeterMap::IndexForTime(long tick) const
{
    CMapLockHold hold(m_lock);
    return indexForTimeLocked(tick);
}

int CMeterMap::IndexForMeasure(int measure) const
{
    CMapLockHold hold(m_lock);
    return indexForMeasureLocked(measure);
}

int CMeterMap::GetTicksPerBeat(long tick) const
{
    CMapLockHold hold(m_lock);
    return m_pKeys[indexForTimeLocked(tick)].GetTicksPerBeat();
}

int CMeterMap::GetTicksPerMeasure(long tick) const
{
    CMapLockHold hold(m_lock);
    return m_pKeys[indexForTimeLocked(tick)].GetTicksPerMeasure();
}

long CMeterMap::mbt2TickLocked(int measure, int beat, int tick) const
{
    const CMeterKey& key = m_pKeys[indexForMeasureLocked(measure)];
    // In 4/4 at PPQ 480, 3:2:010 is 2 * 1920 + 480 + 10 = 4330. A beat past the end of the measure
    // simply carries on: 1:5:000 gives 1920, the start of measure 2.
    const int64_t t = static_cast<int64_t>(measure - key.GetMeasure()) * key.GetTicksPerMeasure() +
                      static_cast<int64_t>(key.GetTicksPerBeat()) * (beat - 1) + key.GetTime() + tick;
    return TimeArith::SaturateToLong(t);
}

long CMeterMap::Mbt2Tick(int measure, int beat, int tick) const
{
    CMapLockHold hold(m_lock);
    return mbt2TickLocked(measure, beat, tick);
}

void CMeterMap::tick2MbtLocked(long t, int* measure, int* beat, int* tick) const
{
    // The reverse of mbt2TickLocked: 4330 in 4/4 at PPQ 480 leaves 490 within the measure, hence
    // measure 3, beat 2, tick 10. Measures and beats count from 1, ticks from 0.
    const CMeterKey& key = m_pKeys[indexForTimeLocked(t)];
    const long d = t - key.GetTime();
    const long inMeasure = d % key.GetTicksPerMeasure();
    if (measure)
        *measure = static_cast<int>(d / key.GetTicksPerMeasure() + key.GetMeasure());
    if (beat)
        *beat = static_cast<int>(inMeasure / key.GetTicksPerBeat() + 1);
    if (tick)
        *tick = static_cast<int>(inMeasure % key.GetTicksPerBeat());
}

void CMeterMap::Tick2Mbt(long t, int* measure, int* beat, int* tick) const
{
    CMapLockHold hold(m_lock);
    tick2MbtLocked(t, measure, beat, tick);
}

int CMeterMap::Tick2Meas(long tick) const
{
    int measure = 1;
    Tick2Mbt(tick, &measure, nullptr, nullptr);
    return measure;
}

char* CMeterMap::Tick2MbtStr(long tick, char* text, BOOL pad) const
{
    if (!text)
        return text;
    int m, b, t;
    Tick2Mbt(tick, &m, &b, &t);
    // The buffer must hold MbtTextSize characters. Position 3, 2, 10 reads "3:02:010" padded and
    // "3:2:010" otherwise.
    snprintf(text, MbtTextSize, pad ? "%u:%02u:%03u" : "%u:%u:%03u", static_cast<unsigned>(m),
             static_cast<unsigned>(b), static_cast<unsigned>(t));
    return text;
}

void CMeterMap::MbtStr2Mbt(const char* text, int* measure, int* beat, int* tick)
{
    // Missing fields keep these defaults, and a measure or beat of 0 counts as 1: "5" gives 5, 1,
    // 0 and "0:0:20" gives 1, 1, 20.
    long fields[3] = {1, 1, 0};
    ParseMapTextFields(text, fields, 3);
    if (fields[0] == 0)
        fields[0] = 1;
    if (fields[1] == 0)
        fields[1] = 1;
    if (measure)
        *measure = static_cast<int>(fields[0]);
    if (beat)
        *beat = static_cast<int>(fields[1]);
    if (tick)
        *tick = static_cast<int>(fields[2]);
}

long CMeterMap::TickNextMeas(long tick) const
{
    // One hold spans both conversions, so no edit can change the meters between them.
    CMapLockHold hold(m_lock);
    int m;
    tick2MbtLocked(tick, &m, nullptr, nullptr);
    return mbt2TickLocked(m + 1, 1, 0);
}

long CMeterMap::tickPrevMeasLocked(long tick) const
{
    int m;
    tick2MbtLocked(tick, &m, nullptr, nullptr);
    const long start = mbt2TickLocked(m, 1, 0);
    // A tick already on a measure's start goes back one measure, except in measure 1: in 4/4 at
    // PPQ 480, 4330 gives 3840, and 3840 gives 1920.
    if (tick == start && m > 1)
        return mbt2TickLocked(m - 1, 1, 0);
    return start;
}

long CMeterMap::TickPrevMeas(long tick) const
{
    CMapLockHold hold(m_lock);
    return tickPrevMeasLocked(tick);
}

long CMeterMap::TickNextBeat(long tick) const
{
    CMapLockHold hold(m_lock);
    int m, b;
    tick2MbtLocked(tick, &m, &b, nullptr);
    // After the last beat, b + 1 lies one past the measure and resolves to the start of the next,
    // even where the meter changes there.
    return mbt2TickLocked(m, b + 1, 0);
}

long CMeterMap::TickPrevBeat(long tick) const
{
    CMapLockHold hold(m_lock);
    int m, b, t;
    tick2MbtLocked(tick, &m, &b, &t);
    if (t != 0)
        return mbt2TickLocked(m, b, 0);
    if (b > 1)
        return mbt2TickLocked(m, b - 1, 0);
    if (m > 1)
    {
        // The previous measure may have another meter, so its own top names its last beat: from
        // 5:1:000 in 3/4 after 4/4 the result is 4:4:000.
        const int top = m_pKeys[indexForTimeLocked(tickPrevMeasLocked(tick))].GetTop();
        return mbt2TickLocked(m - 1, top, 0);
    }
    return tick;
}

bool CMeterMap::operator!=(const CMeterMap& other) const
{
    if (this == &other)
        return false;
    CMapLockHold holdThis(m_lock);
    CMapLockHold holdOther(other.m_lock);
    if (m_nCount != other.m_nCount)
        return true;
    // Cached ticks take part in the comparison, so equal meters computed with different PPQs count
    // as different.
    for (int i = 0; i < m_nCount; ++i)
        if (m_pKeys[i] != other.m_pKeys[i])
            return true;
    return false;
}
