// CFindBankPatch: the bank and patch in effect on a track at a time — those
// of the last Patch event at or before it, or else the track's own. The
// piano roll asks again and again for nearby times, so the finder keeps where
// and when it searched last and, when the time moves forward, looks only at
// the events in between. Its owner invalidates it whenever the track or its
// events change, and rescales it with OnNewPPQ when the song's PPQ changes.
#pragma once

#include "seqeng/SeqApi.h"

class CTrack;
class CStream;
class CMultiStream;

class SEQENG_API CFindBankPatch
{
public:
    void Invalidate()
    {
        m_bInvalid = 1;
        m_bFound = 0;
    }
    // Keeps the cached time at the same musical position.
    void OnNewPPQ(int oldPpq, int newPpq);

    void FindBankPatch(const CTrack& track, const CStream& stream, long time);
    // The same search over a merged view of streams.
    void FindBankPatch(const CTrack& track, const CMultiStream& stream, long time);

    int IsFound() const { return m_bFound; }
    int GetBank() const { return m_nBank; }
    int GetPatch() const { return m_nPatch; }

private:
    template <class Events> void Find(const CTrack& track, const Events& events, long time);

    // A finder starts invalid, so its first search starts afresh even when
    // its owner never called Invalidate.
    int m_bInvalid = 1;
    int m_bFound = 0;
    int m_nLastPos = 0;
    long m_lLastTime = 0;
    int m_nBank = -1;
    int m_nPatch = -1;
};
