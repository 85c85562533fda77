// The one-operation visitors through which edit commands walk a selection.
// Every Visit answers one of the VisitResult codes; which codes a walk
// distinguishes is said at the walk (CSelection, CTrkEvtSelection).
#pragma once

class CSelection;
class CStream;
class CTrack;

enum VisitResult
{
    VisitNext = 0,          // go on with the next item
    VisitRemoved = 1,       // the visited item was removed: the same index holds the next one
    VisitStop = 2,          // stop; the walk answers 0
    VisitSkipStream = 3,    // skip the rest of this stream (event walk)
    VisitStreamChanged = 4  // the event stays and its stream changed: go on after it
};

class IForEachTrack
{
public:
    virtual int Visit(CSelection* sel, CTrack* track) = 0;
};

class IForEachStream
{
public:
    virtual int Visit(CSelection* sel, CStream* stream) = 0;
};

class IForEachEvent
{
public:
    // index: the event's index in stream.
    virtual int Visit(CSelection* sel, CStream* stream, int index) = 0;
    // After the walk's last visit in stream, also when a visit stopped it,
    // and before the walk sorts the stream: a visitor that put off its
    // removals (answering VisitNext for the events it takes out) makes them
    // here at once. VisitRemoved when it removed events (the walk then sorts
    // the stream as after any removal), VisitStop to stop the walk,
    // otherwise VisitNext.
    virtual int AfterStream(CSelection* sel, CStream* stream) { return VisitNext; }
};

class IForEachTempo
{
public:
    // index: in the song's tempo map.
    virtual int Visit(CSelection* sel, int index) = 0;
};

class IForEachMeter
{
public:
    // index: in the song's meter/key map.
    virtual int Visit(CSelection* sel, int index) = 0;
};

class IForEachMarker
{
public:
    // index: in the song's marker map.
    virtual int Visit(CSelection* sel, int index) = 0;
};
