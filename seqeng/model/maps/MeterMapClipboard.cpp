// Clipboard edits of the meter map over measure ranges [a, b], both
// included, each under the lock of both maps for the whole edit.
#include "seqeng/model/maps/MeterMap.h"

// Starts at the change in effect at a, which may lie before it, and adds each change up to b to
// dest, renumbered so that a becomes measure 1. With a = 5 and b = 8, a change at measure 3 goes
// to 1 and one at 6 goes to 2. What dest already holds is not cleared first, and the caller must
// hold both locks and recalculate dest afterwards.
void CMeterMap::copyRangeLocked(CMeterMap* dest, int a, int b, bool* failed, bool* copiedInside) const
{
    for (int i = indexForMeasureLocked(a); i < m_nCount && m_pKeys[i].GetMeasure() <= b; ++i)
    {
        CMeterKey copy = m_pKeys[i];
        const int measure = copy.GetMeasure();
        copy.SetMeasure(measure >= a ? measure - a + 1 : 1);
        if (!dest->addLocked(copy))
        {
            *failed = true;
            return;
        }
        // A change carried in from before a does not count as inside the range.
        if (measure >= a)
            *copiedInside = true;
    }
}

// inside is written only on success and only with 1, so the caller must set it to 0 beforehand to
// tell the two cases apart.
BOOL CMeterMap::CopyTo(CMeterMap* dest, int a, int b, int* inside) const
{
    if (!dest || dest == this)
        return 0;
    bool failed = false, copiedInside = false;
    CMapLockHold holdThis(m_lock);
    CMapLockHold holdDest(dest->m_lock);
    copyRangeLocked(dest, a, b, &failed, &copiedInside);
    // Runs after a failed copy too, so that the ticks of the changes that did arrive fit their
    // measures.
    dest->recalcLocked(0);
    if (failed)
        return 0;
    if (copiedInside && inside)
        *inside = 1;
    return 1;
}

// Copies the whole range before removing anything, so a failed copy leaves this map's changes in
// place. A null dest just deletes the range. An empty range, b = a - 1, succeeds without touching
// either map.
BOOL CMeterMap::CutTo(CMeterMap* dest, int a, int b, BOOL slide, int* inside)
{
    if (a == b + 1)
        return 1;
    if (dest == this)
        return 0;
    CMapLockHold holdThis(m_lock);
    bool failed = false, copiedInside = false;
    if (dest)
    {
        CMapLockHold holdDest(dest->m_lock);
        copyRangeLocked(dest, a, b, &failed, &copiedInside);
        dest->recalcLocked(0);
        if (failed)
        {
            recalcLocked(0);
            return 0;
        }
    }
    int i = indexForMeasureLocked(a);
    while (i < m_nCount && m_pKeys[i].GetMeasure() <= b)
    {
        // The first change stays even when it lies in the range, because the map needs a change to
        // start from. After a removal the next change sits at i, so i advances only when a change
        // is kept.
        if (m_pKeys[i].GetMeasure() >= a && i > 0)
            removeLocked(i);
        else
            ++i;
    }
    if (slide)
    {
        // Both ends are included: cutting 5 to 8 shifts by 4, and a change at measure 9 moves to
        // 5.
        const int shift = b - a + 1;
        while (i < m_nCount)
        {
            m_pKeys[i].SetMeasure(m_pKeys[i].GetMeasure() - shift);
            if (i > 0 && m_pKeys[i].GetMeasure() <= m_pKeys[i - 1].GetMeasure())
            {
                // It lands on the change before it and takes its place.
                m_pKeys[i].SetMeasure(m_pKeys[i - 1].GetMeasure());
                // With a = 1 and b = 4, a change at measure 5 moves to 1, where the first change
                // was kept. Removing that one puts the next unshifted change at i, so i must not
                // advance here.
                removeLocked(i - 1);
            }
            else
            {
                ++i;
            }
        }
    }
    recalcLocked(0);
    if (copiedInside && inside)
        *inside = 1;
    return 1;
}

// Lays down the source repeat times, length measures apart, starting at measure a. With insert,
// changes from a onwards first move up by the whole span; without it, those inside the span are
// removed, except the first change of the map.
BOOL CMeterMap::PasteFrom(const CMeterMap* src, int a, int repeat, int length, BOOL insert)
{
    if (!src || src == this)
        return 0;
    CMapLockHold holdThis(m_lock);
    CMapLockHold holdSrc(src->m_lock);
    const int span = repeat * length;
    int i = 0;
    while (i < m_nCount && m_pKeys[i].GetMeasure() < a)
        ++i;
    if (insert)
    {
        for (int k = i; k < m_nCount; ++k)
            m_pKeys[k].SetMeasure(m_pKeys[k].GetMeasure() + span);
    }
    else
    {
        // The pasted measures are a to a + span - 1; a change at the measure
        // after them still starts there.
        while (i < m_nCount && m_pKeys[i].GetMeasure() < a + span)
        {
            if (i == 0)
                ++i;
            else
                removeLocked(i);
        }
    }
    for (int j = 0; j < repeat; ++j)
    {
        for (int k = 0; k < src->m_nCount; ++k)
        {
            CMeterKey copy = src->m_pKeys[k];
            // Source measures count from 1, hence the - 1: with a = 5 and length = 4, a source
            // change at measure 3 lands on 7, then on 11.
            copy.SetMeasure(copy.GetMeasure() + length * j + a - 1);
            if (!addLocked(copy))
            {
                recalcLocked(0);
                return 0;
            }
        }
    }
    recalcLocked(0);
    return 1;
}
