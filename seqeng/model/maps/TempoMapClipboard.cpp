// Clipboard edits of the tempo map over tick ranges [a, b], both included.
// Each holds the lock of this map (and of the other map) for the whole edit,
// so the play thread never converts through a half-edited map.
#include "seqeng/model/maps/TempoMap.h"

// Copies the settings, then the tempo in effect at a and the changes up to b, with a becoming tick
// 0. For a = 480 and b = 959, a change at 0 stays at 0 and one at 720 goes to 240. Changes already
// in dest remain unless a copied one lands on their tick.
BOOL CTempoMap::CopyTo(CTempoMap* dest, long a, long b, int* inside) const
{
    if (!dest || dest == this)
        return 0;
    // Done before the locks below because CopyPropsTo takes dest's lock itself.
    CopyPropsTo(dest);
    BOOL ok = 1;
    bool copiedInside = false;
    {
        CMapLockHold holdThis(m_lock);
        CMapLockHold holdDest(dest->m_lock);
        for (int i = indexForTimeLocked(a); i < m_nCount && m_pTempos[i].GetTime() <= b; ++i)
        {
            const long time = m_pTempos[i].GetTime();
            if (!dest->addLocked(CTempo(time >= a ? time - a : 0, m_pTempos[i].GetBPM()), nullptr))
            {
                ok = 0;
                break;
            }
            if (time >= a)
                copiedInside = true;
        }
        dest->recalcLocked(0);
    }
    dest->notifyRecalculated();
    // Set only when a change starts within the range, not for a tempo merely carried in from
    // before it; otherwise the caller's value is left alone.
    if (ok && copiedInside && inside)
        *inside = 1;
    return ok;
}

// Copies and removes in a single pass, so if dest runs out of memory, the changes handled so far
// have already left this map. A null dest only deletes. The settings are not copied, unlike in
// CopyTo.
BOOL CTempoMap::CutTo(CTempoMap* dest, long a, long b, BOOL slide, int* inside)
{
    if (dest == this)
        return 0;
    BOOL ok = 1;
    bool copiedInside = false;
    {
        CMapLockHold holdThis(m_lock);
        // Entered by hand because dest may be null. Leave follows at the end of the block, so no
        // return may be added in between.
        if (dest)
            dest->m_lock.Enter();
        int i = indexForTimeLocked(a);
        while (i < m_nCount && m_pTempos[i].GetTime() <= b)
        {
            const long time = m_pTempos[i].GetTime();
            if (dest)
            {
                if (!dest->addLocked(CTempo(time >= a ? time - a : 0, m_pTempos[i].GetBPM()), nullptr))
                {
                    ok = 0;
                    break;
                }
                if (time >= a)
                    copiedInside = true;
            }
            // The first change is copied but never removed, so the map keeps a tempo at tick 0.
            if (time >= a && i > 0)
                removeLocked(i);
            else
                ++i;
        }
        // Skipped after a failed copy, since changes of the range are still in place and later
        // ones would slide onto them.
        if (ok && slide)
        {
            const long shift = b - a + 1;
            while (i < m_nCount)
            {
                m_pTempos[i].SetTime(m_pTempos[i].GetTime() - shift);
                // A change that lands on the one before it replaces it.
                if (i > 0 && m_pTempos[i].GetTime() <= m_pTempos[i - 1].GetTime())
                {
                    m_pTempos[i].SetTime(m_pTempos[i - 1].GetTime());
                    // Cutting 0 to 479 shifts by 480, so a change at 480 lands on the kept first
                    // change and replaces it. The next unshifted change then sits at i, so i
                    // stays.
                    removeLocked(i - 1);
                }
                else
                {
                    ++i;
                }
            }
        }
        // SetTime leaves the counts as they were, so shifted changes need them rebuilt.
        recalcLocked(0);
        if (dest)
        {
            dest->recalcLocked(0);
            dest->m_lock.Leave();
        }
    }
    notifyRecalculated();
    if (dest)
        dest->notifyRecalculated();
    if (ok && copiedInside && inside)
        *inside = 1;
    return ok;
}

BOOL CTempoMap::PasteFrom(const CTempoMap* src, long at, int repeat, long length, BOOL insert)
{
    if (!src || src == this)
        return 0;
    BOOL ok = 1;
    {
        CMapLockHold holdThis(m_lock);
        CMapLockHold holdSrc(src->m_lock);
        // The cast makes the multiplication run in long rather than int.
        const long span = static_cast<long>(repeat) * length;
        int i = 0;
        while (i < m_nCount && m_pTempos[i].GetTime() < at)
            ++i;
        if (insert)
        {
            for (int k = i; k < m_nCount; ++k)
                m_pTempos[k].SetTime(m_pTempos[k].GetTime() + span);
        }
        else
        {
            // The pasted ticks are at to at + span - 1; a change just after
            // them still starts there.
            while (i < m_nCount && m_pTempos[i].GetTime() < at + span)
            {
                // The first change is passed over, so the map is never emptied; a source change
                // pasted at its tick overwrites it.
                if (i == 0)
                    ++i;
                else
                    removeLocked(i);
            }
        }
        // The break below leaves only the inner loop, so ok is tested here to end the repeats as
        // well.
        for (int j = 0; j < repeat && ok; ++j)
        {
            for (int k = 0; k < src->m_nCount; ++k)
            {
                const CTempo& t = src->m_pTempos[k];
                // Source ticks count from 0, so no correction by one is needed as with measures:
                // at = 480 and length = 960 put a source change at 240 on 720, then on 1680.
                if (!addLocked(CTempo(t.GetTime() + length * j + at, t.GetBPM()), nullptr))
                {
                    ok = 0;
                    break;
                }
            }
        }
        recalcLocked(0);
    }
    // Also sent after a failure, because the range may already have been shifted, cleared or
    // partly filled.
    notifyRecalculated();
    return ok;
}
