// CMarker: a named point in a song. Its raw time is a tick count, or, for a
// marker locked to SMPTE time, a frame number (frame offset included) that
// keeps its real-time position whatever the tempo.
#pragma once

#include "seqeng/SeqApi.h"
#include "util/strings/String.h"

class SEQENG_API CMarker
{
public:
    // Time and flag are left for the caller to set.
    CMarker() : m_lRawTime(0), m_bLocked(0) {}
    CMarker(long rawTime, BOOL locked, const char* name) : m_lRawTime(rawTime), m_bLocked(locked), m_strName(name) {}

    long GetRawTime() const { return m_lRawTime; }
    void SetRawTime(long time) { m_lRawTime = time; }
    BOOL GetIsLocked() const { return m_bLocked; }
    void SetIsLocked(BOOL locked) { m_bLocked = locked; }
    const char* GetName() const { return m_strName; }
    void SetName(const char* name) { m_strName = name; }

    // Locked flag, raw time and name compared exactly (case-sensitive).
    bool operator==(const CMarker& other) const;
    bool operator!=(const CMarker& other) const { return !(*this == other); }

private:
    long m_lRawTime;
    BOOL m_bLocked;
    CString m_strName;
};
