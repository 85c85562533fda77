// CTrkEvtSelection: the system's concrete selection. It knows which events
// of which streams (clips) are selected, which tracks are selected as a
// whole, which tracks it may cover at all (the scope), and the range
// From..Thru both in ticks and in audio samples. Audio events are placed by
// their sample extent at the audio engine's rate, all others by their tick.
//
// The selection follows the song: it listens to every stream it has an
// entry for (their destruction) and each entry's CEvtSel listens to the
// stream's events. Selections are index ranges, so selecting a whole stream
// or a time range costs a few ranges whatever the number of events.
//
// The snapshot operations (Clone, MakeSnapshot, StreamReplaced,
// SyncWithMirror, SwapRangeWith, RecomputeIfDirty) live in
// TrkEvtSelectionSnapshot.cpp beside the command snapshots they serve.
#pragma once

#include "seqeng/model/streams/StreamAdviseSinks.h"
#include "util/containers/TypedDict.h"
#include "util/containers/TypedSet.h"
#include "src32/wnx/edit/selection/Selection.h"

class CEvent;
class CEvtSel;
class CIntToTrackPtrDict;
class CRangeSet;
class CTrack;

class CTrkEvtSelection : public CSelection, public IStreamAdviseSink
{
public:
    // Empty, over pFirst's track number when given; From = Thru = Now.
    CTrkEvtSelection(CSeq* pSeq, CTrack* pFirst);
    // Empty, over every track number of pTracks.
    CTrkEvtSelection(CSeq* pSeq, CIntToTrackPtrDict* pTracks);
    ~CTrkEvtSelection() override;

    // Snapshot operations (TrkEvtSelectionSnapshot.cpp).
    CSelection* Clone(CSeq* pSeq) override;
    int MakeSnapshot(CDuperSwapper** ppSwapper, CSelection** ppMirror) override;
    void StreamReplaced(CStream* pOld, CStream* pNew) override;
    void SyncWithMirror(CSelection* pMirror, CStream* pStream, CStream* pOther, int recompute) override;
    void SwapRangeWith(CSelection* pOther) override;
    void RecomputeIfDirty() override;

    // No entry has selected events (the whole-track set does not count).
    int IsEmpty() override;
    long GetFrom() override { return m_lFrom; }
    long GetThru() override { return m_lThru; }
    long GetFromSample() override { return m_lFromSample; }
    long GetThruSample() override { return m_lThruSample; }
    int CanSelectByFilter() override { return 1; }
    int IsOneLinkGroup() override;
    void SelectAll() override;
    void SelectNone() override;
    void SelectByFilter() override;
    void SetTickRange(long from, long thru) override;
    void SelectLinkedClips() override;
    void ApplyEventFilter() override;
    void SetSampleRange(long fromSample, long thruSample) override;
    // The selection stays on the song it was made for.
    void SetSeq(CSeq* pSeq) override {}
    void RescaleTimebase(int oldTicksPerQuarter, int newTicksPerQuarter) override;

    int HasTracks() override;
    int IsTrackSelected(int track) override { return IsTrackSelected(track, 0); }
    // Tracks with selected events and whole tracks, highest number first.
    int ForEachTrack(IForEachTrack* v) override;
    int HasStreams() override { return !IsEmpty(); }
    int IsStreamSelected(CStream* s) override;
    int ForEachStream(IForEachStream* v, int allLinked) override;
    int HasEvents() override { return !IsEmpty(); }
    int IsEventSelected(CStream* s, int index, int mode, long* pFrom, long* pThru) override;
    int ForEachEvent(IForEachEvent* v, int allLinked) override;

    // IStreamAdviseSink: the stream's entry goes with it.
    void OnStreamDestroy(CStream* pStream) override;

    // The process-wide use-event-filter flag: while nonzero, walks and tests
    // see only events that pass event filter 0, no stream counts as wholly
    // selected and ShrinkRangeToSelection does nothing. Set it through
    // CUseEventFilterScope, which always clears it again.
    static void SetUseEventFilter(int use);
    static int GetUseEventFilter();
    // The test of event filter 0 that the flag applies; null lets every
    // event pass. The event filter installs it.
    typedef int (*EventFilterMatch)(int which, const CEvent& event);
    static void SetEventFilterMatch(EventFilterMatch match);

    // Range bookkeeping: derive one unit from the other, keeping From <= Thru.
    void SyncSamplesFromTicks();
    void SyncTicksFromSamples();

    // The entries, in the dictionary's order, for the views.
    int GetStreamEntryCount() const { return m_entries.GetCount(); }
    CStream* GetStreamAt(int i) const;
    CRangeSet* GetEventRangesAt(int i) const;

    // Selecting; the callers broadcast the change.
    int SelectEvent(CStream* s, int index);
    int DeselectEvent(CStream* s, int index);
    int SelectStream(CStream* s);
    int DeselectStream(CStream* s);
    int SelectTrack(int track, int select);
    // -1 adds every track number of the song.
    int AddTrackToScope(int track);
    int IsTrackSelected(int track, int eventsOnly);
    // Forgets the track first when the song no longer has it.
    int CheckTrackSelected(int track, int eventsOnly);
    int IsWholeStreamSelected(CStream* s, int checkAudioRange);
    int IsStreamTimeRangeSelected(CStream* s);
    // The active view's selected tracks become the whole-track set.
    void SelectActiveViewTracks();

    // Track changes, from the application selection's hint entry.
    int RemoveTrack(int track);
    int ShiftTrackNumbers(int first, int count);
    int RenumberTracks(const unsigned short table[256]);

    // Entries.
    CEvtSel* GetEvtSel(CStream* s) const;
    // The entry of s, made when missing; null when s refuses the selection
    // or memory runs out (nothing is left behind).
    CEvtSel* GetOrCreateEvtSel(CStream* s) { return AddEvtSel(s, nullptr); }
    // The same, and a new entry starts with a copy of pRanges when given.
    CEvtSel* AddEvtSel(CStream* s, const CRangeSet* pRanges);
    void RemoveStreamEntry(CStream* s);
    // An entry for every stream of every scope track.
    void CreateEntriesForScope();
    // Shrinks the range to the selected events (never widens it); 1 when
    // nothing is selected.
    int ShrinkRangeToSelection();
    // Widens the range to e's selected events; 1 when it changed.
    int WidenRangeToEvtSel(CEvtSel* e);

    const CSet<int>& GetScopeTracks() const { return m_scope; }
    const CSet<int>& GetWholeTracks() const { return m_wholeTracks; }

protected:
    void widenRangeToStream(CStream* s, int replace);
    // Every stream of the tracks with selected events or selected whole
    // gets exactly the events of the range (ticks, or samples).
    void reselectSelectedTracks(long from, long thru, int bySamples);
    // The tracks of the entries with selected events and the whole tracks.
    int collectSelectedTracks(CSet<int>& tracks) const;
    // The stream counts as selected: selected events, or its track is whole
    // and its span meets From..Thru.
    int countsAsSelected(CStream* s, CEvtSel* e) const;
    int trackOf(CStream* s) const;
    // The event passes filter 0 while the use-event-filter flag is set.
    int passesFilter(CStream* s, int index) const;
    // The event passes filter 0 (every event does without a filter test).
    static int matchesFilter(CStream* s, int index);
    long sampleRate() const;
    long tick2Sample(long tick) const;
    long sample2Tick(long sample) const;
    // ForEachEvent over one stream: its own ranges, or the shared events of
    // linked clips once each. *changed is set when the stream must be sorted.
    int walkRanges(IForEachEvent* v, CStream* s, CEvtSel* e, int* changed);
    int walkLinked(IForEachEvent* v, CStream* s, int* changed);
    // The tracks of numbers, in ascending order, become the whole tracks with
    // all their events selected, and nothing else stays selected; 0 at the
    // first track the song lacks or entry that cannot be made.
    int selectWholeTracks(const CSet<int>& numbers);

    CSet<int> m_scope;
    CSet<int> m_wholeTracks;
    CDict<CStream*, CEvtSel*> m_entries;
    long m_lFrom;
    long m_lThru;
    long m_lFromSample;
    long m_lThruSample;
    unsigned int m_bDirty;
};
