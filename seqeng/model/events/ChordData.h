// ChordData: the payload of a chord-grid event: the chord's name and, per
// guitar string, a finger and a fret (signed bytes, -1 = unset).
#pragma once

#include <cstddef>
#include <cstdint>

#include "util/strings/String.h"

struct ChordData
{
    CString m_strName;
    int32_t m_nStringCount = 0;
    // m_nStringCount pairs: finger first, fret second; null when empty.
    int8_t* m_pGrid = nullptr;

    ChordData() = default;
    ~ChordData();
    ChordData(const ChordData&) = delete;
    ChordData& operator=(const ChordData&) = delete;

    // A copy of source (name, count and grid); null when memory is short.
    static ChordData* Clone(const ChordData& source);

    // On the library heap; null instead of throwing when memory is short.
    static void* operator new(size_t bytes) noexcept;
    static void operator delete(void* block) noexcept;
};
