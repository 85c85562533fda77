// CMeterKey: one meter and key signature change of a song's meter map.
// Placed by measure; the map computes its tick and sizes from the PPQ.
#pragma once

#include <cstdint>
#include "seqeng/SeqApi.h"

class SEQENG_API CMeterKey
{
public:
    // The beat value as a power of two. Based on int, so that a value
    // outside 0 to 5 (from a file or a caller) can be held and refused by
    // IsValid.
    enum MeterBottom : int
    {
        Whole = 0,
        Half = 1,
        Quarter = 2,
        Eighth = 3,
        Sixteenth = 4,
        ThirtySecond = 5
    };

    CMeterKey()
        : m_nMeasure(1), m_nTop(4), m_eBottom(Quarter), m_nKeySig(0), m_lTime(0), m_nTicksPerBeat(0),
          m_nTicksPerMeasure(0)
    {
    }
    CMeterKey(int measure, int top, MeterBottom bottom, int keySig)
        : m_nMeasure(measure), m_nTop(top), m_eBottom(bottom), m_nKeySig(keySig), m_lTime(0),
          m_nTicksPerBeat(0), m_nTicksPerMeasure(0)
    {
    }

    int GetMeasure() const { return m_nMeasure; }
    int GetTop() const { return m_nTop; }
    MeterBottom GetBottom() const { return m_eBottom; }
    // Sharps positive, flats negative, 0 for C.
    int GetKeySig() const { return m_nKeySig; }
    long GetTime() const { return m_lTime; }
    int GetTicksPerBeat() const { return m_nTicksPerBeat; }
    int GetTicksPerMeasure() const { return m_nTicksPerMeasure; }

    void SetMeasure(int measure) { m_nMeasure = measure; }
    void SetTop(int top) { m_nTop = top; }
    void SetBottom(MeterBottom bottom) { m_eBottom = bottom; }
    void SetKeySig(int keySig) { m_nKeySig = keySig; }

    // A key the map can hold: measure from 1, 1 to 255 beats, bottom 0 to 5.
    bool IsValid() const
    {
        return m_nMeasure >= 1 && m_nTop >= 1 && m_nTop <= 255 && m_eBottom >= Whole && m_eBottom <= ThirtySecond;
    }

    bool operator==(const CMeterKey& o) const
    {
        return m_nMeasure == o.m_nMeasure && m_nTop == o.m_nTop && m_eBottom == o.m_eBottom &&
               m_nKeySig == o.m_nKeySig && m_lTime == o.m_lTime && m_nTicksPerBeat == o.m_nTicksPerBeat &&
               m_nTicksPerMeasure == o.m_nTicksPerMeasure;
    }
    bool operator!=(const CMeterKey& o) const { return !(*this == o); }

private:
    friend class CMeterMap;
    void SetTime(long time) { m_lTime = static_cast<int32_t>(time); }
    void SetTicksPerBeat(int ticks) { m_nTicksPerBeat = ticks; }
    void SetTicksPerMeasure(int ticks) { m_nTicksPerMeasure = ticks; }

    int m_nMeasure;
    int m_nTop;
    MeterBottom m_eBottom;
    int m_nKeySig;
    int32_t m_lTime; // a fixed 32-bit word whatever the size of long
    int m_nTicksPerBeat;
    int m_nTicksPerMeasure;
};

static_assert(sizeof(CMeterKey) == 28, "a meter change is seven 32-bit words");
