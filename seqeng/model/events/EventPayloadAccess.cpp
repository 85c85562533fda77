// CEvent: the accessors of owned payloads (texts, clips, system-exclusive
// blocks and chord grids). A payload accessor on a kind that holds data
// bytes reads as empty and changes nothing, so data bytes are never taken
// for a pointer.
#include "seqeng/model/events/Event.h"

#include "audio/engine/clips/AudEvent.h"
#include "seqeng/model/events/ChordData.h"
#include "seqeng/model/events/EventPayload.h"
#include "util/memory/UtilHeap.h"

#include <cstring>

// The pointer leads into the event's own storage, so it must not be kept once the text is
// replaced.
const char* CEvent::GetText() const
{
    const Type type = GetType();
    if (type == Chord)
    {
        const ChordData* chord = GetChordData();
        return chord ? static_cast<const char*>(chord->m_strName) : "";
    }
    if (EventPayload::IsTextKind(type) && m_pData)
        return static_cast<const char*>(m_pData);
    return "";
}

int CEvent::SetText(const char* text)
{
    const Type type = GetType();
    if (type == Chord)
    {
        // A chord whose data could not be made gets it now.
        if (!m_pData)
            m_pData = EventPayload::CreateChord();
        ChordData* chord = GetChordData();
        if (!chord)
            return 0;
        chord->m_strName = text;
        // The name is compared with what was asked for, to learn whether the assignment took; a
        // null text counts as empty.
        return std::strcmp(chord->m_strName, text ? text : "") == 0;
    }
    if (!EventPayload::IsTextKind(type))
        return 0;
    freeData();
    m_pData = EventPayload::CopyText(text);
    // An empty text is stored as a null pointer and still counts as success; 0 here means that the
    // copy could not be allocated.
    return m_pData || !text || !*text;
}

CAudEvent* CEvent::GetAudEvent() const
{
    return GetType() == Wave ? static_cast<CAudEvent*>(m_pData) : nullptr;
}

// On 1 the event owns the clip and will free it; on 0 it has not taken it, and the caller still
// has to release it.
int CEvent::SetAudEvent(CAudEvent* clip)
{
    if (GetType() != Wave)
        return 0;
    // Setting the clip the event already holds must not free it.
    if (clip != m_pData)
    {
        freeData();
        m_pData = clip;
    }
    return 1;
}

int CEvent::GetSysxDataLength() const
{
    if (GetType() != SysxData || !m_pData)
        return 0;
    return static_cast<const uint8_t*>(m_pData)[0];
}

const uint8_t* CEvent::GetSysxData() const
{
    if (GetType() != SysxData || !m_pData)
        return nullptr;
    return static_cast<const uint8_t*>(m_pData) + 1;
}

int CEvent::SetSysxData(const uint8_t* data, int n)
{
    if (GetType() != SysxData)
        return 0;
    // The old block goes first, so a message that MakeSysx refuses leaves the event with no data
    // and a length of 0.
    freeData();
    m_pData = EventPayload::MakeSysx(data, n);
    return m_pData != nullptr;
}

int CEvent::GetGridStringCount() const
{
    if (GetType() != Chord || !m_pData)
        return 0;
    return GetChordData()->m_nStringCount;
}

// Resizing starts a blank grid: earlier frets and fingers are not carried over. A count of 0 or
// less removes the grid.
int CEvent::SetGridStringCount(int n)
{
    if (GetType() != Chord || n > MaxGridStrings)
        return 0;
    if (!m_pData)
        m_pData = EventPayload::CreateChord();
    ChordData* chord = GetChordData();
    if (!chord)
        return 0;

    int8_t* grid = nullptr;
    if (n > 0)
    {
        // Two bytes per string, so 6 strings take 12. The new grid is made before the old one is
        // freed, so a failed allocation leaves the old grid and count in place.
        grid = static_cast<int8_t*>(UtilAlloc(static_cast<size_t>(n) * 2));
        if (!grid)
            return 0;
        // -1 marks both finger and fret as unset.
        for (int i = 0; i < n * 2; ++i)
            grid[i] = -1;
    }
    else
    {
        n = 0;
    }
    UtilFree(chord->m_pGrid);
    chord->m_pGrid = grid;
    chord->m_nStringCount = n;
    return 1;
}

namespace
{
// The grid byte of string i (0 finger, 1 fret), or null outside the grid.
int8_t* GridByte(ChordData* chord, int i, int which)
{
    if (!chord || !chord->m_pGrid || i < 0 || i >= chord->m_nStringCount)
        return nullptr;
    // The fret of string 2 is at byte 2 * 2 + 1 = 5, its finger at byte 4.
    return chord->m_pGrid + i * 2 + which;
}
}

int CEvent::GetFret(int i) const
{
    if (GetType() != Chord)
        return -1;
    const int8_t* fret = GridByte(GetChordData(), i, 1);
    // A string outside the grid reads like an unset one.
    return fret ? *fret : -1;
}

void CEvent::SetFret(int i, int fret)
{
    if (GetType() != Chord)
        return;
    // Setting a fret never enlarges the grid; SetGridStringCount must have made room for the
    // string first.
    if (int8_t* slot = GridByte(GetChordData(), i, 1))
        *slot = static_cast<int8_t>(fret);
}

CEvent::Finger CEvent::GetFinger(int i) const
{
    if (GetType() != Chord)
        return FingerUnset;
    const int8_t* finger = GridByte(GetChordData(), i, 0);
    return static_cast<Finger>(finger ? *finger : -1);
}

void CEvent::SetFinger(int i, Finger finger)
{
    if (GetType() != Chord)
        return;
    if (int8_t* slot = GridByte(GetChordData(), i, 0))
        *slot = static_cast<int8_t>(finger);
}
