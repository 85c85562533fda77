// Clipboard edits of the marker map over tick ranges [a, b], both included.
// Copies are placed through the receiving map, so a locked copy gets a frame
// number of that map's song.
#include "seqeng/model/maps/MarkerMap.h"

BOOL CMarkerMap::CopyTo(CMarkerMap* dest, long a, long b, int* inside) const
{
    // Adding to the map being scanned would resize its array under the loop.
    if (!dest || dest == this)
        return 0;
    bool copied = false;
    for (int i = 0; i < m_nCount; ++i)
    {
        const long tick = GetTickTime(m_pMarkers[i]);
        if (tick < a || tick > b)
            continue;
        CMarker copy(m_pMarkers[i]);
        // Times become relative to a: a marker at 1000 with a = 960 is placed at 40.
        dest->SetTickTime(copy, tick - a);
        if (!dest->Add(copy))
            return 0;
        copied = true;
    }
    // The flag is set but never cleared, so the caller initialises it.
    if (copied && inside)
        *inside = 1;
    return 1;
}

BOOL CMarkerMap::CutTo(CMarkerMap* dest, long a, long b, BOOL slide, int* inside)
{
    if (dest == this)
        return 0;
    bool copiedInside = false;
    // The search may land on a marker before a. That one is copied to tick 0 but stays in this map
    // and does not count as inside.
    int i = IndexForTime(a);
    while (i < m_nCount)
    {
        const long tick = GetTickTime(m_pMarkers[i]);
        if (tick > b)
            break;
        if (dest)
        {
            CMarker copy(m_pMarkers[i]);
            dest->SetTickTime(copy, tick >= a ? tick - a : 0);
            if (!dest->Add(copy))
                return 0;
            if (tick >= a)
                copiedInside = true;
        }
        // RemoveAt pulls the next marker into slot i, so i advances only past a marker that stays.
        // Index 0 is never removed here.
        if (tick >= a && i > 0)
            RemoveAt(i);
        else
            ++i;
    }
    if (slide)
    {
        // Both ends belong to the range: cutting 960 to 1919 shifts by 960, and a marker at 1920
        // moves to 960.
        const long shift = b - a + 1;
        for (; i < m_nCount; ++i)
            SetTickTime(m_pMarkers[i], GetTickTime(m_pMarkers[i]) - shift);
    }
    if (copiedInside && inside)
        *inside = 1;
    return 1;
}

BOOL CMarkerMap::PasteFrom(const CMarkerMap* src, long at, int repeat, long length, BOOL insert)
{
    if (!src || src == this)
        return 0;
    const long span = static_cast<long>(repeat) * length;
    if (m_nCount > 0)
    {
        int i = IndexForTime(at);
        if (GetTickTime(m_pMarkers[i]) < at)
            ++i;
        if (insert)
        {
            for (int k = i; k < m_nCount; ++k)
                SetTickTime(m_pMarkers[k], GetTickTime(m_pMarkers[k]) + span);
        }
        else
        {
            // The pasted ticks are at to at + span - 1; a marker just after
            // them is not overwritten.
            while (i < m_nCount && GetTickTime(m_pMarkers[i]) < at + span)
            {
                if (i == 0)
                    ++i;
                else
                    RemoveAt(i);
            }
        }
    }
    for (int j = 0; j < repeat; ++j)
    {
        for (int k = 0; k < src->m_nCount; ++k)
        {
            CMarker copy(src->m_pMarkers[k]);
            // The tick is read through the source's tempo map and written through this one. A
            // source tick of 40 with at 1920, length 960 and j = 1 lands at 2920.
            SetTickTime(copy, src->GetTickTime(src->m_pMarkers[k]) + length * j + at);
            if (!Add(copy))
                return 0;
        }
    }
    return 1;
}
