// CSelection: what an edit covers, as every command sees it: a time range
// over one song and the questions and walks that say which tracks, clips,
// events, tempo changes, meter/key changes and markers are selected.
// Commands never look at views; they get a selection and visit it.
//
// The base class keeps the advise sinks that hear of its destruction and
// walks the song's tempo, meter/key and marker maps, which depend only on
// the range (From..Thru in ticks, both ends inclusive). Everything else
// answers "nothing selected" here; CTrkEvtSelection is the concrete one.
#pragma once

#include "util/containers/TypedSet.h"
#include "src32/wnx/edit/selection/SelectionAdviseSink.h"
#include "src32/wnx/edit/selection/SelectionVisitors.h"

class CSeq;
class CStream;
class CDuperSwapper;

class CSelection
{
public:
    explicit CSelection(CSeq* pSeq);
    // Tells every advised sink, then frees the sink set.
    virtual ~CSelection();

    // A copy of the selection bound to another song.
    virtual CSelection* Clone(CSeq* pSeq) = 0;
    virtual int IsEmpty() { return 1; }
    // The range: ticks, both ends inclusive; samples, Thru the first sample
    // after the range.
    virtual long GetFrom() { return 0; }
    virtual long GetThru() { return 0; }
    virtual long GetFromSample() { return 0; }
    virtual long GetThruSample() { return 0; }
    virtual int CanSelectByFilter() { return 0; }
    virtual int IsUsable() { return 1; }
    virtual int IsOneLinkGroup() { return 0; }
    virtual void SelectAll() = 0;
    virtual void SelectNone() = 0;
    virtual void SelectByFilter() {}
    virtual void SetTickRange(long from, long thru) = 0;
    virtual void SelectLinkedClips() {}
    virtual void ApplyEventFilter() {}
    // Converts both ends to ticks with the song's tempo map at the audio
    // engine's rate and sets that tick range.
    virtual void SetSampleRange(long fromSample, long thruSample);
    virtual void SetSeq(CSeq* pSeq) { m_pSeq = pSeq; }
    virtual void RescaleTimebase(int oldTicksPerQuarter, int newTicksPerQuarter) {}
    virtual void RecomputeIfDirty() {}

    virtual int HasTracks() { return 0; }
    virtual int IsTrackSelected(int track) { return 0; }
    // Only VisitStop counts: it ends the walk with 0.
    virtual int ForEachTrack(IForEachTrack* v) { return 1; }
    virtual int HasStreams() { return 0; }
    virtual int IsStreamSelected(CStream* s) { return 0; }
    virtual int ForEachStream(IForEachStream* v, int allLinked) { return 1; }
    virtual int HasEvents() { return 0; }
    // mode 0 reports nothing, 1 the selected part in ticks, 2 in samples;
    // from and thru may be null.
    virtual int IsEventSelected(CStream* s, int index, int mode, long* from, long* thru) { return 0; }
    virtual int ForEachEvent(IForEachEvent* v, int allLinked) { return 1; }

    // The map walks visit every item with From <= tick time <= Thru in
    // ascending time; a visitor answers VisitNext, VisitRemoved or VisitStop.
    virtual int HasTempos();
    virtual int IsTempoSelected(int index);
    virtual int ForEachTempo(IForEachTempo* v);
    virtual int HasMeters();
    virtual int IsMeterSelected(int index);
    virtual int ForEachMeter(IForEachMeter* v);
    virtual int HasMarkers();
    virtual int IsMarkerSelected(int index);
    virtual int ForEachMarker(IForEachMarker* v);

    // The command's snapshot and the mirror selection over its shadow song:
    // 1 with both set, 0 with nothing made.
    virtual int MakeSnapshot(CDuperSwapper** ppSwapper, CSelection** ppMirror) = 0;
    virtual void StreamReplaced(CStream* pOld, CStream* pNew) {}
    virtual void SyncWithMirror(CSelection* pMirror, CStream* pStream, CStream* pOther, int recompute) = 0;
    virtual void SwapRangeWith(CSelection* pOther) {}

    // 0 while the destructor notifies; else the set's answer (a sink already
    // present stays once).
    int Advise(ISelectionAdviseSink* pSink);
    int Unadvise(ISelectionAdviseSink* pSink);

    CSeq* GetSeq() const { return m_pSeq; }

protected:
    CSeq* m_pSeq;

private:
    CSelection(const CSelection&) = delete;
    CSelection& operator=(const CSelection&) = delete;

    CSet<ISelectionAdviseSink*> m_sinks;
    int m_bNotifying;
};
