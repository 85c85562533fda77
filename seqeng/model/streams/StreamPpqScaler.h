// CStreamPpqScaler: rescales streams from one resolution (ticks per quarter
// note) to another, as a song does for each of its streams when its PPQ
// changes. Linked streams share their events, so each store is scaled once,
// measured from the start of the first of its streams met; every stream's
// start is scaled on its own.
//
// A scaled time beyond the 24-bit event time (measured from 0, where each
// stream sharing the events has moved its start to) is held at the largest
// time,
// and a note or hairpin duration beyond 16 bits at the largest duration,
// instead of wrapping around to an early time or a short note.
#pragma once

#include "seqeng/SeqApi.h"
#include "seqeng/model/streams/StreamContainers.h"

class SEQENG_API CStreamPpqScaler
{
public:
    CStreamPpqScaler(int oldPpq, int newPpq);

    // Scales the stream's events (unless its store was already scaled
    // through a sibling) and then its start.
    void Scale(CStream* pStream);

private:
    // A start time at the new resolution, held at the largest time.
    long scaledStart(long start) const;
    void scaleEvents(CStream* pStream, long start, long newStart);

    int m_nOldPpq;
    int m_nNewPpq;
    CStreamPtrSet m_scaled;
};
