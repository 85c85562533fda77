// CEvtSel: the selected events of one stream, as sorted half-open ranges of
// event indexes. It listens to its stream's event changes so the marks stay
// on the same events when events are inserted, removed or sorted.
#pragma once

#include <functional>

#include "seqeng/model/streams/StreamAdviseSinks.h"
#include "util/containers/RangeSet.h"

class CSeq;
class CStream;

class CEvtSel : public IStreamEventsAdviseSink
{
public:
    // Listens to pStream's events from here on; IsAdvised tells whether the
    // stream took the listener.
    explicit CEvtSel(CStream* pStream);
    // Stops listening.
    virtual ~CEvtSel();

    void OnInsertAt(CStream* pStream, int index, int nCount) override;
    void OnRemoveAt(CStream* pStream, int index, int nCount) override;
    // In one pass over the ranges, whatever the number of runs.
    void OnRemoveSorted(CStream* pStream, const int* indexes, int nCount) override;
    void OnEventsSwapped(CStream* pStream, int a, int b) override;

    // A new CEvtSel on the same stream with a copy of the ranges; null on
    // failure. The song is not used.
    virtual CEvtSel* Clone(CSeq* pSeq);

    // When the stream is pOld: listen to pNew instead and make it the stream.
    void ReplaceStream(CStream* pOld, CStream* pNew);
    // When pStream is the stream of this one or of pOther: exchange the two
    // range sets.
    void SwapRangesWith(CEvtSel* pOther, CStream* pStream, CStream* pOther2);

    CStream* GetStream() const { return m_pStream; }
    int IsAdvised() const { return m_bAdvised; }
    CRangeSet& GetRanges() { return m_ranges; }
    const CRangeSet& GetRanges() const { return m_ranges; }
    // Copies ranges whole; 0 when memory runs out (the ranges are then left
    // as they were).
    int CopyRangesFrom(const CRangeSet& ranges);
    // Unmarks every marked event whose index `keep` turns away, in one pass
    // over the marks (keep is asked once for each marked event, in order).
    // 0 when memory runs out (the ranges are then left as they were).
    int KeepOnly(const std::function<bool(int)>& keep);

    int HasSelectedEvents() const { return m_ranges.GetCount() > 0; }
    // How many events are marked.
    long SelectedCount() const;
    // Exactly one range, [0, the stream's event count).
    int CoversWholeStream() const;
    int Contains(int index) const { return m_ranges.Contains(index); }
    void Clear();

    // Selects every event with from <= tick <= thru, and every audio event
    // whose sample extent meets [fromSample, thruSample) among those that
    // start no later than thru.
    int SelectRange(long from, long thru, long fromSample, long thruSample);
    int SelectTickRange(long from, long thru);
    int SelectSampleRange(long fromSample, long thruSample);

private:
    CEvtSel(const CEvtSel&) = delete;
    CEvtSel& operator=(const CEvtSel&) = delete;

    CStream* m_pStream;
    CRangeSet m_ranges;
    int m_bAdvised;
};
