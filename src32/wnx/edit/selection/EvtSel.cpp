/*
 * Keeps the marks on one stream's events as index ranges in m_ranges and moves them as the stream
 * reports its changes. The stream's callbacks shift, cut or swap marks and ignore calls about a
 * stream other than m_pStream. The tick and sample forms of selecting both work out the other unit
 * and end in SelectRange, which replaces the marks. KeepOnly and OnRemoveSorted build the new
 * ranges aside and write them back in one go.
 */
#include "src32/wnx/edit/selection/EvtSel.h"

#include <cstring>
#include <new>
#include <vector>

#include "audio/engine/transport/AudTransport.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"

CEvtSel::CEvtSel(CStream* pStream) : m_pStream(pStream), m_bAdvised(0)
{
    m_bAdvised = pStream && pStream->AdviseEvents(this);
}

CEvtSel::~CEvtSel()
{
    if (m_bAdvised)
        m_pStream->UnadviseEvents(this);
}

void CEvtSel::OnInsertAt(CStream* pStream, int index, int nCount)
{
    if (pStream == m_pStream)
        m_ranges.Slide(index, nCount);
}

void CEvtSel::OnRemoveAt(CStream* pStream, int index, int nCount)
{
    if (pStream == m_pStream)
        m_ranges.Slide(index, -nCount);
}

// Expects indexes ascending, without duplicates, and numbered as before the removal. With marks
// [2,6) and [8,10) and events 3, 6 and 7 removed, the pieces become [2,3), [3,5) and [5,7), which
// join into [2,7).
void CEvtSel::OnRemoveSorted(CStream* pStream, const int* indexes, int nCount)
{
    if (pStream != m_pStream || nCount <= 0)
        return;
    // The marks that stay, each moved down by the removed indexes below it;
    // marks brought together become one range, as the slides would leave
    // them.
    std::vector<Range> kept;
    try
    {
        kept.reserve(static_cast<size_t>(m_ranges.GetCount()));
        int k = 0; // the removed indexes below the value looked at
        for (int r = 0; r < m_ranges.GetCount(); ++r)
        {
            const Range range = *m_ranges.GetAt(r);
            // k is not reset between ranges: both lists ascend, so removals in the gap before this
            // range are counted once and the whole pass stays linear.
            while (k < nCount && indexes[k] < range.from)
                ++k;
            for (long start = range.from; start < range.to;)
            {
                const long stop = (k < nCount && indexes[k] < range.to) ? indexes[k] : range.to;
                // The piece is empty when the removed event is the first one of what is left of
                // the range.
                if (start < stop)
                {
                    if (!kept.empty() && kept.back().to == start - k)
                        kept.back().to = stop - k;
                    else
                        kept.push_back(Range{start - k, stop - k});
                }
                if (stop < range.to)
                {
                    // Steps over the removed event; from here on one more index lies below, so
                    // later marks move down one further.
                    start = stop + 1;
                    ++k;
                }
                else
                    start = range.to;
            }
        }
    }
    catch (const std::bad_alloc&)
    {
        // m_ranges has not been written yet, so the base class starts from the marks as they were.
        IStreamEventsAdviseSink::OnRemoveSorted(pStream, indexes, nCount);
        return;
    }
    if (!m_ranges.SetLength(static_cast<int>(kept.size())))
    {
        IStreamEventsAdviseSink::OnRemoveSorted(pStream, indexes, nCount);
        return;
    }
    if (!kept.empty())
        std::memcpy(m_ranges.GetData(), kept.data(), kept.size() * sizeof(Range));
}

long CEvtSel::SelectedCount() const
{
    long count = 0;
    for (int r = 0; r < m_ranges.GetCount(); ++r)
        count += m_ranges.GetAt(r)->to - m_ranges.GetAt(r)->from;
    return count;
}

// When both events are marked, or neither is, the index ranges already fit the new order and
// nothing changes.
void CEvtSel::OnEventsSwapped(CStream* pStream, int a, int b)
{
    if (pStream != m_pStream)
        return;
    const int aSelected = Contains(a);
    if (aSelected == Contains(b))
        return;
    // The mark moves with the selected event.
    const int selected = aSelected ? a : b;
    const int other = aSelected ? b : a;
    m_ranges.Include(other, other + 1);
    m_ranges.Exclude(selected, selected + 1);
}

// The copy listens to the stream in its own right, and deleting it on failure also ends that
// listening. A copy the stream did not accept is given up, since its marks would stop following
// the events.
CEvtSel* CEvtSel::Clone(CSeq*)
{
    CEvtSel* copy = new (std::nothrow) CEvtSel(m_pStream);
    if (copy && (!copy->IsAdvised() || !copy->CopyRangesFrom(m_ranges)))
    {
        delete copy;
        return nullptr;
    }
    return copy;
}

// The marks keep their indexes, so pNew must hold the same events in the same order for them to
// mean the same. With a null pNew the object has no stream, and the Select functions, which use
// the stream, must not be called.
void CEvtSel::ReplaceStream(CStream* pOld, CStream* pNew)
{
    if (m_pStream != pOld)
        return;
    if (m_bAdvised)
        pOld->UnadviseEvents(this);
    m_pStream = pNew;
    m_bAdvised = pNew && pNew->AdviseEvents(this);
}

// Only the marks change hands; each object stays on its own stream and keeps listening to it.
void CEvtSel::SwapRangesWith(CEvtSel* pOther, CStream* pStream, CStream* pOther2)
{
    if (!pOther || (pStream != m_pStream && pStream != pOther->m_pStream))
        return;
    CRangeSet mine;
    if (!mine.Copy(m_ranges) || !m_ranges.Copy(pOther->m_ranges))
        return;
    if (!pOther->m_ranges.Copy(mine))
        m_ranges.Copy(mine); // put ours back: never leave both holding the same marks
}

int CEvtSel::CopyRangesFrom(const CRangeSet& ranges)
{
    return m_ranges.Copy(ranges) ? 1 : 0;
}

// Marks [3,8) with event 5 turned away become [3,5) and [6,8).
int CEvtSel::KeepOnly(const std::function<bool(int)>& keep)
{
    // The runs of kept events, gathered in order and written back at once:
    // excluding each event turned away would move the ranges behind it every
    // time.
    std::vector<Range> kept;
    try
    {
        for (int r = 0; r < m_ranges.GetCount(); ++r)
        {
            const Range marked = *m_ranges.GetAt(r);
            long runFrom = -1;
            for (long k = marked.from; k < marked.to; ++k)
            {
                if (keep(static_cast<int>(k)))
                {
                    if (runFrom < 0)
                        runFrom = k;
                }
                else if (runFrom >= 0)
                {
                    kept.push_back({runFrom, k});
                    runFrom = -1;
                }
            }
            // A run that reaches the end of its range has met no rejected event to close it.
            if (runFrom >= 0)
                kept.push_back({runFrom, marked.to});
        }
    }
    catch (const std::bad_alloc&)
    {
        return 0;
    }
    const int count = static_cast<int>(kept.size());
    if (!m_ranges.SetLength(count))
        return 0;
    if (count > 0)
        std::memcpy(m_ranges.GetData(), kept.data(), kept.size() * sizeof(Range));
    return 1;
}

// An empty stream answers 0, because it has no marked range.
int CEvtSel::CoversWholeStream() const
{
    const Range* only = m_ranges.GetCount() == 1 ? m_ranges.GetAt(0) : nullptr;
    return only && only->from == 0 && only->to == m_pStream->GetLength();
}

void CEvtSel::Clear()
{
    m_ranges.Flush();
}

// The old marks go first, so an answer of 0 (out of memory) does not bring them back. With events
// at ticks 0, 100, 100 and 200, a range of 100 to 100 marks [1,3).
int CEvtSel::SelectRange(long from, long thru, long fromSample, long thruSample)
{
    Clear();
    const int lo = m_pStream->IndexForTimeGE(from);
    const int hi = m_pStream->IndexForTimeGT(thru);
    if (lo < hi && !m_ranges.Include(lo, hi))
        return 0;
    if (m_pStream->GetAudEventCount() <= 0)
        return 1;
    // An audio clip that starts before from but sounds into the sample
    // range is selected too.
    for (int i = 0; i < hi; ++i)
    {
        long start, end;
        const CEvent& event = m_pStream->GetRefAtSamples(i, &start, &end);
        // Both extents are half-open: a clip over samples 1000 to 5000 meets a range starting at
        // 4000, while one ending at 4000 does not. The loop begins at event 0 because a long clip
        // may start well before the range.
        if (event.GetType() == CEvent::Wave && fromSample < end && start < thruSample && !m_ranges.Include(i, i + 1))
            return 0;
    }
    return 1;
}

namespace
{
const CTempoMap* tempoMapOf(const CStream* stream)
{
    const CSeq* song = stream->GetParentSeq();
    return song ? song->GetTempoMap() : nullptr;
}
} // namespace

// thru is inclusive, so the sample range ends where tick thru + 1 begins: for thru 959 that is the
// sample of tick 960.
int CEvtSel::SelectTickRange(long from, long thru)
{
    const CTempoMap* map = tempoMapOf(m_pStream);
    const long rate = CAudTransport::GetSampleRate();
    const long fromSample = map ? map->Tick2Sample(from, rate) : 0;
    const long thruSample = map ? map->Tick2Sample(thru + 1, rate) : 0;
    return SelectRange(from, thru, fromSample, thruSample);
}

int CEvtSel::SelectSampleRange(long fromSample, long thruSample)
{
    const CTempoMap* map = tempoMapOf(m_pStream);
    const long rate = CAudTransport::GetSampleRate();
    const long from = map ? map->Sample2Tick(fromSample, rate) : 0;
    const long t = map ? map->Sample2Tick(thruSample, rate) : 0;
    // Turns the exclusive end into an inclusive tick: from 480 and t 960 give thru 959. When both
    // samples fall in the same tick, t is kept so that thru does not drop below from.
    const long thru = (from < t && t > 0) ? t - 1 : t;
    return SelectRange(from, thru, fromSample, thruSample);
}
