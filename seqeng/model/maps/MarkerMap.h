// CMarkerMap: a song's markers, kept in order of their tick time. A locked
// marker's tick time is computed from its frame number through the song's
// tempo map whenever the map compares, sorts or searches. The map also makes
// the names of markers dropped while the song plays (A1, A2, ..., a new
// letter for each pass).
//
// Threads: the marker map is used by the main program's thread only; the play
// thread never reads it.
#pragma once

#include "seqeng/SeqApi.h"
#include "util/UtilApi.h"
#include "seqeng/model/maps/Marker.h"

class ISeqTimeHost;
class CMapHeap;

class SEQENG_API CMarkerMap
{
public:
    static CMarkerMap* Create(ISeqTimeHost* song);
    static void Destroy(CMarkerMap* map);
    CMarkerMap* CreateCopy(ISeqTimeHost* song) const;
    void SwapWith(CMarkerMap* other);
    void Clear();

    ISeqTimeHost* GetParentSeq() const { return m_pSeq; }
    int GetLength() const { return m_nCount; }
    const CMarker& GetAt(int index) const { return m_pMarkers[index]; }
    const CMarker& operator[](int index) const { return m_pMarkers[index]; }
    // 0 for an index out of range or when memory for the name ran short.
    BOOL SetAt(int index, const CMarker& marker, BOOL sort);
    BOOL Add(const CMarker& marker);
    BOOL RemoveAt(int index);
    void Sort(int unused = 0);
    int IndexForTime(long tick) const;
    int Locate(const CMarker& marker) const;

    long GetTickTime(const CMarker& marker) const;
    void SetTickTime(CMarker& marker, long tick) const;
    BOOL RecalcLockedMarkerTimes(long a, long b, long c, long d);

    void InitPass();
    char* GenMarkerName(char* text);

    BOOL CopyTo(CMarkerMap* dest, long a, long b, int* inside) const;
    BOOL CutTo(CMarkerMap* dest, long a, long b, BOOL slide, int* inside);
    BOOL PasteFrom(const CMarkerMap* src, long at, int repeat, long length, BOOL insert);

    bool operator!=(const CMarkerMap& other) const;
    bool operator==(const CMarkerMap& other) const { return !(*this != other); }

    static CMapHeap& GetHeap();

private:
    explicit CMarkerMap(ISeqTimeHost* song);
    ~CMarkerMap();
    CMarkerMap(const CMarkerMap&) = delete;
    CMarkerMap& operator=(const CMarkerMap&) = delete;

    BOOL resize(int count);

    ISeqTimeHost* m_pSeq;
    int m_nCount;
    CMarker* m_pMarkers;
    int m_nPass;
    int m_nPassNames;
};
