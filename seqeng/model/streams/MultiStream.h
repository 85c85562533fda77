// CMultiStream: all events of all streams of a set of tracks as one
// sequence in time order, addressed by a merged index, without copying any
// event. Events of equal time come in the order of the streams (tracks in
// dictionary order, each track's streams in list order), and within one
// stream in stream order.
//
// A cursor makes walking the merged indexes forwards or backwards one step
// (a scan over the streams) per event. The view does not observe the
// streams: after streams or events are added or removed, call Rebuild before
// reading again. Every read moves the cursor, so one view serves one thread.
//
// The tracks are given as the song's track-number-to-track dictionary; any
// dictionary class derived from CDict<int, CTrack*> can be passed.
#pragma once

#include <climits>

#include "util/containers/TypedDict.h"
#include "seqeng/SeqApi.h"
#include "seqeng/model/events/Event.h"

class CTrack;
class CStream;

class SEQENG_API CMultiStream
{
public:
    explicit CMultiStream(CDict<int, CTrack*>& tracks);
    ~CMultiStream();
    CMultiStream(const CMultiStream&) = delete;
    CMultiStream& operator=(const CMultiStream&) = delete;

    // Reads the tracks' streams again and positions at time; the merged
    // index of the first event at or after it.
    int Rebuild(long time);
    int GetLength() const { return m_nLength; }
    // The merged index of the first event at or after t (the length when
    // none), or after t.
    int IndexForTimeGE(long t) const;
    int IndexForTimeGT(long t) const;
    // The stream and the index in it of the event at merged index n; the
    // outputs stay unchanged when n is at or beyond the length.
    void GetAt(int n, CStream** ppStream, int* pIndex) const;
    // A copy of the event at n (below the length) with its absolute time.
    CEvent GetAt(int n) const;
    CEvent operator[](int n) const { return GetAt(n); }
    // The stored event at n (below the length) and its absolute time.
    CEvent& GetRefAt(int n, long* pTime) const;
    // The merged index of event index of pStream; the length when the view
    // does not hold it.
    int IndexForEvent(const CStream* pStream, int index) const;

private:
    enum SeekMode
    {
        SeekFromStart = 0,
        SeekFromCursor = 1,
        SeekFromEnd = 2
    };

    // One stream and the index of its next event at or after the cursor.
    struct StreamRef
    {
        CStream* pStream;
        int iNext;
    };

    void rebuildStreamRefs();
    void seekToTime(long t) const;
    void seek(int n, SeekMode mode) const;
    BOOL advance() const;
    BOOL backup() const;
    // The absolute time of the ref's event at index i.
    long timeOf(const StreamRef& ref, int i) const;
    // The pair whose next event is the earliest (lowest pair on a tie), or -1.
    int earliestNext() const;

    mutable int m_nCursor;
    int m_nLength;
    StreamRef* m_pRefs;
    int m_nRefs;
    mutable int m_iCurrent;
    CDict<int, CTrack*>& m_tracks;
};
