// CTempo: one tempo change of a song's tempo map.
#pragma once

#include <cstdint>
#include "seqeng/SeqApi.h"

class SEQENG_API CTempo
{
public:
    CTempo() : m_lTime(0), m_nBPM(10000), m_llCount(0) {}
    CTempo(long time, int bpm) : m_lTime(static_cast<int32_t>(time)), m_nBPM(bpm), m_llCount(0) {}

    // The slowest and fastest tempo a host offers, in hundredths of BPM. The
    // map itself accepts any tempo from 2 (Standard MIDI Files carry slower
    // ones).
    static int GetMinBPM() { return 800; }
    static int GetMaxBPM() { return 25000; }

    long GetTime() const { return m_lTime; }
    void SetTime(long time) { m_lTime = static_cast<int32_t>(time); }
    // Hundredths of quarter notes per minute: 10000 is 100.00 BPM.
    int GetBPM() const { return m_nBPM; }
    void SetBPM(int bpm) { m_nBPM = bpm; }
    // Microseconds from tick 0 to this change, times the PPQ; computed by the
    // map.
    int64_t GetCount() const { return m_llCount; }

    bool operator==(const CTempo& o) const
    {
        return m_lTime == o.m_lTime && m_nBPM == o.m_nBPM && m_llCount == o.m_llCount;
    }
    bool operator!=(const CTempo& o) const { return !(*this == o); }

private:
    friend class CTempoMap;
    void SetCount(int64_t count) { m_llCount = count; }

    // Stored as fixed 32-bit words whatever the size of long.
    int32_t m_lTime;
    int32_t m_nBPM;
    int64_t m_llCount;
};

static_assert(sizeof(CTempo) == 16, "a tempo change is four 32-bit words");
