/*
 * Keeps tempo changes in an array sorted by tick, each with a running clock count that lets a
 * position be found by tick or by elapsed time. Edits of the changes check their input, alter the
 * array under the lock through the Locked helpers, and tell the parent song once the lock is
 * released. A change's count builds on the one before it, so altering a change means recalculating
 * from its index onwards. The map object and its array both come from one shared heap, which is
 * why maps are made and released through Create and Destroy.
 */
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/maps/MapSearch.h"

#include <cstring>
#include <new>

#include "audio/engine/transport/AudTransport.h"
#include "seqeng/model/maps/MapArray.h"
#include "seqeng/model/maps/SeqTimeHost.h"
#include "seqeng/model/maps/TempoConvert.h"

// The heap is constructed on the first call, so it is ready whenever the first map is made. Since
// all maps share it, SwapWith can exchange array pointers and either map may later free them.
CMapHeap& CTempoMap::GetHeap()
{
    static CMapHeap heap;
    return heap;
}

// Leaves the map without any change; Create adds the first one before handing the map out.
CTempoMap::CTempoMap(ISeqTimeHost* song)
    : m_pSeq(song), m_eSmpteFormat(Smpte30), m_lFrameOffset(0), m_eRatio(TempoRatio2),
      m_nCount(0), m_pTempos(nullptr)
{
    m_anRatioValues[0] = 32;
    m_anRatioValues[1] = 64;
    m_anRatioValues[2] = 128;
}

CTempoMap::~CTempoMap()
{
    GetHeap().Free(m_pTempos);
}

CTempoMap* CTempoMap::Create(ISeqTimeHost* song)
{
    void* block = GetHeap().Alloc(sizeof(CTempoMap));
    if (!block)
        return nullptr;
    CTempoMap* map = new (block) CTempoMap(song);
    if (!map->resize(1))
    {
        // The object is already constructed, so its destructor has to run before the block is
        // freed.
        Destroy(map);
        return nullptr;
    }
    map->m_pTempos[0] = CTempo(0, 10000);
    map->recalcLocked(0);
    return map;
}

// The map was built by placement new in a heap block, so the destructor is called by hand and the
// block returned to that heap; a plain delete would not match.
void CTempoMap::Destroy(CTempoMap* map)
{
    if (!map)
        return;
    map->~CTempoMap();
    GetHeap().Free(map);
}

CTempoMap* CTempoMap::CreateCopy(ISeqTimeHost* song) const
{
    CTempoMap* copy = Create(song);
    if (!copy)
        return nullptr;
    CopyPropsTo(copy);
    CMapLockHold hold(m_lock);
    if (!copy->resize(m_nCount))
    {
        Destroy(copy);
        return nullptr;
    }
    memcpy(copy->m_pTempos, m_pTempos, sizeof(CTempo) * m_nCount);
    copy->recalcLocked(0);
    return copy;
}

void CTempoMap::CopyPropsTo(CTempoMap* dest) const
{
    if (!dest || dest == this)
        return;
    CMapLockHold hold(dest->m_lock);
    dest->m_eSmpteFormat = m_eSmpteFormat;
    dest->m_lFrameOffset = m_lFrameOffset;
    dest->m_eRatio = m_eRatio;
    memcpy(dest->m_anRatioValues, m_anRatioValues, sizeof(m_anRatioValues));
}

// The parents stay where they are: each song keeps its map object and receives the other's
// contents.
void CTempoMap::SwapWith(CTempoMap* other)
{
    if (!other || other == this)
        return;
    {
        CMapLockHold holdThis(m_lock);
        CMapLockHold holdOther(other->m_lock);
        auto swapValue = [](auto& a, auto& b) {
            auto t = a;
            a = b;
            b = t;
        };
        swapValue(m_eSmpteFormat, other->m_eSmpteFormat);
        swapValue(m_lFrameOffset, other->m_lFrameOffset);
        swapValue(m_eRatio, other->m_eRatio);
        for (int i = 0; i < 3; ++i)
            swapValue(m_anRatioValues[i], other->m_anRatioValues[i]);
        swapValue(m_nCount, other->m_nCount);
        swapValue(m_pTempos, other->m_pTempos);
        // The counts depend on each parent's PPQ.
        recalcLocked(0);
        other->recalcLocked(0);
    }
    notifyRecalculated();
    other->notifyRecalculated();
}

int CTempoMap::GetLength() const
{
    CMapLockHold hold(m_lock);
    return m_nCount;
}

CTempo CTempoMap::GetAt(int index) const
{
    CMapLockHold hold(m_lock);
    return m_pTempos[index];
}

// Falls back to 120 without a parent or when the parent reports zero or less, so the result is
// always positive.
int CTempoMap::ppq() const
{
    int n = m_pSeq ? m_pSeq->GetPPQ() : DefaultSeqPPQ;
    return n > 0 ? n : DefaultSeqPPQ;
}

BOOL CTempoMap::resize(int count)
{
    return MapArrayResize(GetHeap(), m_pTempos, m_nCount, count);
}

// Recomputes the counts from index from onwards; the count before it must already be right. Each
// adds the previous tempo's microseconds per quarter note times the ticks between the two changes.
// At 120.00 BPM (12000) a quarter lasts 500000 microseconds, so a change 480 ticks later gets
// 240000000 more; divided by a PPQ of 120 that is 2 seconds.
void CTempoMap::recalcLocked(int from)
{
    if (m_nCount == 0)
        return;
    if (from <= 0)
    {
        // The first change is forced to tick 0, so every tick from 0 on has a tempo in effect.
        m_pTempos[0].SetTime(0);
        m_pTempos[0].SetCount(0);
        from = 1;
    }
    for (int i = from; i < m_nCount; ++i)
    {
        const CTempo& prev = m_pTempos[i - 1];
        const int64_t micros = MicrosecondsPerQuarter(static_cast<unsigned long>(prev.GetBPM()));
        // The distance is widened before the multiplication: at 8.00 BPM a quarter takes 7500000
        // microseconds, and 480 ticks of that already exceed a signed 32-bit value.
        const int64_t distance = static_cast<int64_t>(m_pTempos[i].GetTime()) - prev.GetTime();
        m_pTempos[i].SetCount(prev.GetCount() + micros * distance);
    }
}

void CTempoMap::Recalc(int from)
{
    {
        CMapLockHold hold(m_lock);
        recalcLocked(from);
    }
    notifyRecalculated();
}

// Overwrites the change in place without sorting, so the caller must pass a time that keeps the
// array in order, as the searches depend on it. With recalc 0 the counts from index on stay stale
// until Recalc is called, which lets several changes be set for one recalculation.
BOOL CTempoMap::SetAt(int index, const CTempo& tempo, BOOL recalc)
{
    if (tempo.GetBPM() < 2)
        return 0;
    {
        CMapLockHold hold(m_lock);
        if (index < 0 || index >= m_nCount)
            return 0;
        m_pTempos[index] = tempo;
        if (recalc)
            recalcLocked(index);
    }
    if (recalc)
        notifyRecalculated();
    notifyChanged(index);
    return 1;
}

// Keeps one change per tick: a change at the same tick is overwritten, otherwise a slot is opened
// in order. With changes at 0 and 480, adding one at 240 finds index 0 and inserts at 1, while
// adding one at 480 replaces index 1.
BOOL CTempoMap::addLocked(const CTempo& tempo, int* index)
{
    int i = indexForTimeLocked(tempo.GetTime());
    if (i < m_nCount && m_pTempos[i].GetTime() == tempo.GetTime())
    {
        m_pTempos[i] = tempo;
    }
    else
    {
        // The search yields the change before the new one, so the slot is one further on, unless
        // the new tick comes before the change found.
        if (i < m_nCount && m_pTempos[i].GetTime() < tempo.GetTime())
            ++i;
        if (!MapArrayOpenSlot(GetHeap(), m_pTempos, m_nCount, i))
            return 0;
        m_pTempos[i] = tempo;
    }
    recalcLocked(i);
    if (index)
        *index = i;
    return 1;
}

BOOL CTempoMap::Add(const CTempo& tempo, int* index)
{
    // Below 2, MicrosecondsPerQuarter gives 0 and time would stand still across the change.
    if (tempo.GetBPM() < 2 || tempo.GetTime() < 0)
        return 0;
    int at = 0;
    {
        CMapLockHold hold(m_lock);
        if (!addLocked(tempo, &at))
            return 0;
    }
    notifyRecalculated();
    notifyChanged(at);
    if (index)
        *index = at;
    return 1;
}

BOOL CTempoMap::removeLocked(int index)
{
    if (index < 0 || index >= m_nCount || m_nCount <= 1)
        return 0;
    MapArrayCloseSlot(GetHeap(), m_pTempos, m_nCount, index);
    // When the first change was removed, this moves its successor to tick 0, so that tempo now
    // applies from the start.
    recalcLocked(index);
    return 1;
}

BOOL CTempoMap::RemoveAt(int index)
{
    {
        CMapLockHold hold(m_lock);
        if (!removeLocked(index))
            return 0;
    }
    notifyRecalculated();
    return 1;
}

BOOL CTempoMap::Clear(const CTempo& tempo)
{
    if (tempo.GetBPM() < 2)
        return 0;
    {
        CMapLockHold hold(m_lock);
        // If shrinking fails, the old array still has room for one change, so lowering the count
        // is enough and Clear cannot fail for lack of memory. The time in tempo is ignored.
        if (!resize(1))
            m_nCount = 1;
        m_pTempos[0] = CTempo(0, tempo.GetBPM());
        recalcLocked(0);
    }
    notifyRecalculated();
    notifyChanged(0);
    return 1;
}

int CTempoMap::indexForTimeLocked(long tick) const
{
    return LastIndexAtOrBefore(m_pTempos, m_nCount, tick, [](const CTempo& t) { return t.GetTime(); });
}

// Works because counts, like times, never decrease along a recalculated array.
int CTempoMap::indexForCountLocked(int64_t count) const
{
    return LastIndexAtOrBefore(m_pTempos, m_nCount, count, [](const CTempo& t) { return t.GetCount(); });
}

int CTempoMap::IndexForTime(long tick) const
{
    CMapLockHold hold(m_lock);
    return indexForTimeLocked(tick);
}

void CTempoMap::SetSmpteFormat(SmpteFormat format)
{
    {
        CMapLockHold hold(m_lock);
        m_eSmpteFormat = format;
    }
    // The cast passes the number on unchanged, so both enumerations must keep the same values for
    // the same formats.
    CAudTransport::SetSmpteFormat(static_cast<CAudTransport::FrameRate>(format));
}

void CTempoMap::SetFrameOffset(long offset)
{
    {
        CMapLockHold hold(m_lock);
        m_lFrameOffset = offset;
    }
    int h, m, s, f;
    Frame2Hmsf(offset, &h, &m, &s, &f);
    CAudTransport::SetSmpteOffset(h, m, s, f, 0);
}

int CTempoMap::GetTempoRatioValue(TempoRatio which) const
{
    if (which < TempoRatio1 || which > TempoRatio3)
        return 0;
    return m_anRatioValues[which];
}

void CTempoMap::SetTempoRatioValue(TempoRatio which, int value)
{
    if (which < TempoRatio1 || which > TempoRatio3)
        return;
    m_anRatioValues[which] = value;
    // Sent whichever value was set, but it carries the one in effect: setting TempoRatio3 while
    // TempoRatio2 applies reports the value of TempoRatio2.
    notifyRatio();
}

void CTempoMap::SetWhichTempoRatioInEffect(TempoRatio which)
{
    if (which < TempoRatio1 || which > TempoRatio3)
        return;
    m_eRatio = which;
    notifyRatio();
}

char* CTempoMap::MakeTempoRatioString(int, char* text)
{
    if (text)
        strcpy(text, "0.00");
    return text;
}

void CTempoMap::notifyRecalculated()
{
    if (m_pSeq)
        m_pSeq->OnTempoMapRecalculated(this);
}

void CTempoMap::notifyChanged(int index)
{
    if (m_pSeq)
        m_pSeq->OnTempoChanged(this, index);
}

void CTempoMap::notifyRatio()
{
    if (m_pSeq)
        m_pSeq->OnTempoRatioChanged(this, GetTempoRatioValueInEffect());
}

// Compares the SMPTE settings and the changes with their counts; the tempo ratios and the parents
// play no part. A map whose counts are stale can therefore differ from one with the same tempos.
bool CTempoMap::operator!=(const CTempoMap& other) const
{
    if (this == &other)
        return false;
    CMapLockHold holdThis(m_lock);
    CMapLockHold holdOther(other.m_lock);
    if (m_nCount != other.m_nCount)
        return true;
    if (m_nCount == 0)
        return false;
    if (m_eSmpteFormat != other.m_eSmpteFormat || m_lFrameOffset != other.m_lFrameOffset)
        return true;
    for (int i = 0; i < m_nCount; ++i)
        if (m_pTempos[i] != other.m_pTempos[i])
            return true;
    return false;
}
