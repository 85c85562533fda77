// CMeterMap: a song's meter and key signature changes, and the conversions
// between ticks and measure:beat:tick (measures and beats from 1, ticks from
// 0). Changes are placed by measure; their ticks follow from the measures
// before them and the song's PPQ and are recomputed on every edit.
//
// Threads: like the tempo map, every operation holds the map's lock, so the
// play thread's conversions never meet an array being reallocated.
#pragma once

#include "seqeng/SeqApi.h"
#include "util/UtilApi.h"
#include "seqeng/model/maps/MapLock.h"
#include "seqeng/model/maps/MeterKey.h"

class ISeqTimeHost;
class CMapHeap;

class SEQENG_API CMeterMap
{
public:
    enum { MbtTextSize = 40 };

    // One change, 4/4 in C at measure 1; null when memory is short.
    static CMeterMap* Create(ISeqTimeHost* song);
    static void Destroy(CMeterMap* map);
    CMeterMap* CreateCopy(ISeqTimeHost* song) const;
    void SwapWith(CMeterMap* other);
    void SetParentSeq(ISeqTimeHost* song);
    ISeqTimeHost* GetParentSeq() const { return m_pSeq; }

    int GetLength() const;
    CMeterKey GetAt(int index) const;
    // Unlocked access for code that knows no other thread edits the map.
    const CMeterKey& operator[](int index) const { return m_pKeys[index]; }

    // Edits refuse keys that are not IsValid() (returning 0, map unchanged).
    BOOL SetAt(int index, const CMeterKey& key, BOOL recalc);
    BOOL Add(const CMeterKey& key);
    // 0 for an index out of range or the last remaining change.
    BOOL RemoveAt(int index);
    BOOL Clear(const CMeterKey& key);
    void Recalc(int from);
    int IndexForTime(long tick) const;
    int IndexForMeasure(int measure) const;

    int GetTicksPerBeat(long tick) const;
    int GetTicksPerMeasure(long tick) const;

    long Mbt2Tick(int measure, int beat, int tick) const;
    void Tick2Mbt(long t, int* measure, int* beat, int* tick) const;
    int Tick2Meas(long tick) const;
    // text must hold MbtTextSize characters.
    char* Tick2MbtStr(long tick, char* text, BOOL pad) const;
    static void MbtStr2Mbt(const char* text, int* measure, int* beat, int* tick);

    long TickNextMeas(long tick) const;
    long TickPrevMeas(long tick) const;
    long TickNextBeat(long tick) const;
    long TickPrevBeat(long tick) const;

    BOOL CopyTo(CMeterMap* dest, int a, int b, int* inside) const;
    BOOL CutTo(CMeterMap* dest, int a, int b, BOOL slide, int* inside);
    BOOL PasteFrom(const CMeterMap* src, int a, int repeat, int length, BOOL insert);

    bool operator!=(const CMeterMap& other) const;
    bool operator==(const CMeterMap& other) const { return !(*this != other); }

    // Holds the map still for a scope: the play thread takes it around a
    // pass whose conversions must all see the same map; edits from other
    // threads wait until it ends.
    class ReadHold
    {
    public:
        explicit ReadHold(const CMeterMap& map) : m_hold(map.m_lock) {}

    private:
        CMapLockHold m_hold;
    };

    static CMapHeap& GetHeap();

private:
    explicit CMeterMap(ISeqTimeHost* song);
    ~CMeterMap();
    CMeterMap(const CMeterMap&) = delete;
    CMeterMap& operator=(const CMeterMap&) = delete;

    BOOL resize(int count);
    BOOL addLocked(const CMeterKey& key);
    BOOL removeLocked(int index);
    void recalcLocked(int from);
    int indexForTimeLocked(long tick) const;
    int indexForMeasureLocked(int measure) const;
    long mbt2TickLocked(int measure, int beat, int tick) const;
    void tick2MbtLocked(long t, int* measure, int* beat, int* tick) const;
    long tickPrevMeasLocked(long tick) const;
    void copyRangeLocked(CMeterMap* dest, int a, int b, bool* failed, bool* copiedInside) const;

    ISeqTimeHost* m_pSeq;
    int m_nCount;
    CMeterKey* m_pKeys;
    CMapLock m_lock;
};
