/*
 * Merges the streams of all tracks into one time-ordered sequence by keeping, for each stream, the
 * index of its next event; the cursor is the sum of these indexes. Rebuild lays out the stream
 * table, seekToTime places all indexes by time, and advance and backup move the cursor by one
 * event. The readers go through seek, which walks from the present cursor, so neighbouring indexes
 * are cheap to read while a distant one costs a scan of the streams for each event passed.
 */
#include "seqeng/model/streams/MultiStream.h"

#include "util/memory/UtilHeap.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/streams/StreamHost.h"

CMultiStream::CMultiStream(CDict<int, CTrack*>& tracks)
    : m_nCursor(0), m_nLength(0), m_pRefs(nullptr), m_nRefs(0), m_iCurrent(-1), m_tracks(tracks)
{
}

CMultiStream::~CMultiStream()
{
    UtilFree(m_pRefs);
}

void CMultiStream::rebuildStreamRefs()
{
    // Everything is reset before the first early return, so a missing host service, an absence of
    // streams or a failed allocation leaves a valid empty view.
    UtilFree(m_pRefs);
    m_pRefs = nullptr;
    m_nRefs = 0;
    m_nLength = 0;
    m_nCursor = 0;
    m_iCurrent = -1;

    const StreamHostServices& host = GetStreamHostServices();
    if (!host.GetStreams)
        return;
    // The first pass counts and the second fills. Both skip tracks without a stream list, so the
    // table is filled exactly.
    int count = 0;
    for (int t = 0; t < m_tracks.GetCount(); ++t)
    {
        const CStreamPtrArray* streams = host.GetStreams(m_tracks.GetAt(t));
        if (streams)
            count += streams->GetCount();
    }
    if (count == 0)
        return;
    StreamRef* refs = static_cast<StreamRef*>(UtilAlloc(count * sizeof(StreamRef)));
    if (!refs)
        return;  // an empty view
    int r = 0;
    int length = 0;
    for (int t = 0; t < m_tracks.GetCount(); ++t)
    {
        const CStreamPtrArray* streams = host.GetStreams(m_tracks.GetAt(t));
        for (int s = 0; streams && s < streams->GetCount(); ++s)
        {
            refs[r].pStream = streams->GetAt(s);
            refs[r].iNext = 0;
            length += refs[r].pStream->GetLength();
            ++r;
        }
    }
    m_pRefs = refs;
    m_nRefs = count;
    m_nLength = length;
}

int CMultiStream::Rebuild(long time)
{
    rebuildStreamRefs();
    seekToTime(time);
    return m_nCursor;
}

long CMultiStream::timeOf(const StreamRef& ref, int i) const
{
    long time;
    ref.pStream->GetRefAt(i, &time);
    return time;
}

// With stream A at times 0, 10, 20 and stream B at 10, 30, seeking 10 sets the next indexes to 1
// and 0. The cursor becomes 1, and A is current because it wins the tie.
void CMultiStream::seekToTime(long t) const
{
    m_nCursor = 0;
    m_iCurrent = -1;
    long best = 0;
    // Running from the last stream to the first with <= lets the lowest stream win a tie;
    // earliestNext must use the same rule or the order would depend on how the cursor got there.
    for (int r = m_nRefs - 1; r >= 0; --r)
    {
        StreamRef& ref = m_pRefs[r];
        ref.iNext = ref.pStream->IndexForTimeGE(t);
        m_nCursor += ref.iNext;
        if (ref.iNext < ref.pStream->GetLength())
        {
            const long time = timeOf(ref, ref.iNext);
            if (m_iCurrent < 0 || time <= best)
            {
                m_iCurrent = r;
                best = time;
            }
        }
    }
    if (m_iCurrent < 0)
        m_nCursor = m_nLength;
}

int CMultiStream::earliestNext() const
{
    int current = -1;
    long best = 0;
    for (int r = m_nRefs - 1; r >= 0; --r)
    {
        const StreamRef& ref = m_pRefs[r];
        if (ref.iNext >= ref.pStream->GetLength())
            continue;
        const long time = timeOf(ref, ref.iNext);
        if (current < 0 || time <= best)
        {
            current = r;
            best = time;
        }
    }
    return current;
}

BOOL CMultiStream::advance() const
{
    if (m_nCursor >= m_nLength || m_iCurrent < 0)
        return 0;
    // Only the current stream moves on, but the earliest next event can then lie in any stream, so
    // all are compared again.
    ++m_pRefs[m_iCurrent].iNext;
    ++m_nCursor;
    m_iCurrent = earliestNext();
    return 1;
}

BOOL CMultiStream::backup() const
{
    if (m_nCursor <= 0)
        return 0;
    // The latest previous event; on a tie the highest pair, the exact
    // reverse of the forward order.
    int latest = -1;
    long best = 0;
    for (int r = 0; r < m_nRefs; ++r)
    {
        const StreamRef& ref = m_pRefs[r];
        if (ref.iNext <= 0)
            continue;
        const long time = timeOf(ref, ref.iNext - 1);
        if (latest < 0 || time >= best)
        {
            latest = r;
            best = time;
        }
    }
    if (latest < 0)
        return 0;
    --m_nCursor;
    --m_pRefs[latest].iNext;
    // The event just stepped back over is now the earliest next one, so no new scan is needed.
    m_iCurrent = latest;
    return 1;
}

void CMultiStream::seek(int n, SeekMode mode) const
{
    // SeekFromEnd counts n backwards from the length, so 0 means the position behind the last
    // event.
    int target = n;
    if (mode == SeekFromCursor)
        target = m_nCursor + n;
    else if (mode == SeekFromEnd)
        target = m_nLength - n;
    if (target == m_nCursor)
        return;
    if (target == 0)
    {
        // Jumps to the start instead of walking back. Events before time 0 leave the cursor above
        // 0, and the backup loop below covers the rest.
        seekToTime(0);
        if (m_nCursor == 0)
            return;
    }
    // Both loops end when no further step is possible, so a target out of range leaves the cursor
    // at the nearest end.
    while (m_nCursor < target && advance())
    {
    }
    while (m_nCursor > target && backup())
    {
    }
}

int CMultiStream::IndexForTimeGE(long t) const
{
    seekToTime(t);
    return m_nCursor;
}

int CMultiStream::IndexForTimeGT(long t) const
{
    seekToTime(t);
    // Steps over all events at exactly t, in whichever stream they lie. With A at 0, 10, 20 and B
    // at 10, 30, time 10 gives 3 here and 1 from IndexForTimeGE.
    while (m_iCurrent >= 0 && timeOf(m_pRefs[m_iCurrent], m_pRefs[m_iCurrent].iNext) == t && advance())
    {
    }
    return m_nCursor;
}

void CMultiStream::GetAt(int n, CStream** ppStream, int* pIndex) const
{
    if (n < 0 || n >= m_nLength)
        return;
    seek(n, SeekFromStart);
    // The walk may have stopped short of n; the outputs are then left as they were.
    if (m_nCursor != n || m_iCurrent < 0)
        return;
    if (ppStream)
        *ppStream = m_pRefs[m_iCurrent].pStream;
    if (pIndex)
        *pIndex = m_pRefs[m_iCurrent].iNext;
}

CEvent CMultiStream::GetAt(int n) const
{
    CStream* stream = nullptr;
    int index = 0;
    // n must lie between 0 and the length less 1, since the stream pointer is set only by a
    // successful lookup. GetRefAt has the same condition.
    GetAt(n, &stream, &index);
    return stream->GetAt(index);
}

CEvent& CMultiStream::GetRefAt(int n, long* pTime) const
{
    CStream* stream = nullptr;
    int index = 0;
    GetAt(n, &stream, &index);
    return stream->GetRefAt(index, pTime);
}

int CMultiStream::IndexForEvent(const CStream* pStream, int index) const
{
    // The length stands for not found, as no event has that merged index.
    if (!pStream || index < 0 || index >= pStream->GetLength())
        return m_nLength;
    long time;
    pStream->GetRefAt(index, &time);
    seekToTime(time);
    // Starts at the first event of that time and walks on until stream and index both match, which
    // sorts out events of equal time. For a stream outside the view the walk runs to the end.
    while (m_iCurrent >= 0)
    {
        const StreamRef& ref = m_pRefs[m_iCurrent];
        if (ref.pStream == pStream && ref.iNext == index)
            return m_nCursor;
        if (!advance())
            break;
    }
    return m_nLength;
}
