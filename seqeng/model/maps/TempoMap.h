// CTempoMap: a song's tempo changes and SMPTE settings, and the conversions
// between ticks and the system's other clocks: SMPTE frames (and their
// hours:minutes:seconds:frames form), audio samples, and back. All
// conversions are exact integer arithmetic on 64-bit intermediates.
//
// Threads: the play thread converts through the play song's map while the
// main program edits it. Every operation holds the map's lock (MapLock.h),
// so an edit never reallocates the array under a conversion; notifications
// to the song are made after the lock is released.
#pragma once

#include <cstdint>
#include "seqeng/SeqApi.h"
#include "util/UtilApi.h"
#include "seqeng/model/maps/MapLock.h"
#include "seqeng/model/maps/Tempo.h"

class ISeqTimeHost;
class CMapHeap;

class SEQENG_API CTempoMap
{
public:
    enum SmpteFormat
    {
        Smpte24 = 0,
        Smpte25 = 1,
        Smpte30Drop = 2,
        Smpte30 = 3
    };
    enum TempoRatio
    {
        TempoRatio1 = 0,
        TempoRatio2 = 1,
        TempoRatio3 = 2
    };
    // How Frame2Tick rounds: down (toward zero), to nearest, up.
    enum RoundMode
    {
        RoundDown = 0,
        RoundNearest = 1,
        RoundUp = 2
    };
    // Buffer sizes that the text conversions need at most.
    enum { HmsfTextSize = 48 };

    // A map with one tempo of 100.00 BPM at tick 0, format 30 fps, frame
    // offset 0, ratio index 1 in effect, values 32, 64, 128; null when memory
    // is short.
    static CTempoMap* Create(ISeqTimeHost* song);
    static void Destroy(CTempoMap* map);
    CTempoMap* CreateCopy(ISeqTimeHost* song) const;
    void CopyPropsTo(CTempoMap* dest) const;
    // Exchanges everything but the parents; both songs re-place their audio.
    void SwapWith(CTempoMap* other);

    ISeqTimeHost* GetParentSeq() const { return m_pSeq; }
    void SetParentSeq(ISeqTimeHost* song) { m_pSeq = song; }

    int GetLength() const;
    // A copy of the change at index (0 <= index < GetLength()).
    CTempo GetAt(int index) const;
    // Unlocked access for code that knows no other thread edits the map.
    const CTempo& operator[](int index) const { return m_pTempos[index]; }

    // Each edit refuses (returns 0, map unchanged) a tempo below 2 and, for
    // Add, a negative time.
    BOOL SetAt(int index, const CTempo& tempo, BOOL recalc);
    BOOL Add(const CTempo& tempo, int* index = nullptr);
    // 0 for an index out of range or the last remaining change.
    BOOL RemoveAt(int index);
    BOOL Clear(const CTempo& tempo);
    void Recalc(int from);

    int IndexForTime(long tick) const;
    int IndexForFrame(long frame) const;
    int IndexForSample(long sample, long rate) const;

    SmpteFormat GetSmpteFormat() const { return m_eSmpteFormat; }
    void SetSmpteFormat(SmpteFormat format);
    int GetFPS100() const;
    int GetMTCFormatBitmask() const;
    long GetFrameOffset() const { return m_lFrameOffset; }
    void SetFrameOffset(long offset);

    TempoRatio GetWhichTempoRatioInEffect() const { return m_eRatio; }
    void SetWhichTempoRatioInEffect(TempoRatio which);
    int GetTempoRatioValue(TempoRatio which) const;
    void SetTempoRatioValue(TempoRatio which, int value);
    int GetTempoRatioValueInEffect() const { return GetTempoRatioValue(m_eRatio); }
    static char* MakeTempoRatioString(int value, char* text);

    long Tick2Frame(long tick) const;
    long Frame2Tick(long frame, RoundMode mode) const;
    void Frame2Hmsf(long frame, int* h, int* m, int* s, int* f) const;
    long Hmsf2Frame(int h, int m, int s, int f, BOOL clamp) const;
    // text must hold HmsfTextSize characters.
    char* Tick2HmsfStr(long tick, char* text) const;
    static void HmsfStr2Hmsf(const char* text, int* h, int* m, int* s, int* f);
    void HmsfStr2Mbt(const char* text, int* measure, int* beat, int* tick) const;
    long Tick2Sample(long tick, long rate) const;
    long Sample2Tick(long sample, long rate) const;

    BOOL CopyTo(CTempoMap* dest, long a, long b, int* inside) const;
    BOOL CutTo(CTempoMap* dest, long a, long b, BOOL slide, int* inside);
    BOOL PasteFrom(const CTempoMap* src, long at, int repeat, long length, BOOL insert);

    bool operator!=(const CTempoMap& other) const;
    bool operator==(const CTempoMap& other) const { return !(*this != other); }

    // Holds the map still for a scope: the play thread takes it around a
    // pass whose conversions must all see the same map; edits from other
    // threads wait until it ends.
    class ReadHold
    {
    public:
        explicit ReadHold(const CTempoMap& map) : m_hold(map.m_lock) {}

    private:
        CMapLockHold m_hold;
    };

    // The heap that holds every tempo map and its array.
    static CMapHeap& GetHeap();

private:
    explicit CTempoMap(ISeqTimeHost* song);
    ~CTempoMap();
    CTempoMap(const CTempoMap&) = delete;
    CTempoMap& operator=(const CTempoMap&) = delete;

    // These expect the lock held and notify nobody.
    BOOL resize(int count);
    BOOL addLocked(const CTempo& tempo, int* index);
    BOOL removeLocked(int index);
    void recalcLocked(int from);
    int indexForTimeLocked(long tick) const;
    int indexForCountLocked(int64_t count) const;
    int64_t clockAt(long tick, int* index) const;
    int ppq() const;

    void notifyRecalculated();
    void notifyChanged(int index);
    void notifyRatio();

    ISeqTimeHost* m_pSeq;
    SmpteFormat m_eSmpteFormat;
    long m_lFrameOffset;
    TempoRatio m_eRatio;
    int m_anRatioValues[3];
    int m_nCount;
    CTempo* m_pTempos;
    CMapLock m_lock;
};
