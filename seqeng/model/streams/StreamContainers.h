// Typed containers of streams and stream observers. Each only casts over the
// untyped container it derives from, so order, growth and results are those
// of CPtrSet, CPtrArray and CPtrList; the sets keep ascending address order,
// which is the order in which a stream calls its sinks and a store visits
// its siblings. None of them owns what it holds. operator new and delete come
// from CCollection (the utility library's heap).
#pragma once

#include "util/containers/TypedArray.h"
#include "util/containers/TypedList.h"
#include "util/containers/TypedSet.h"
#include "seqeng/model/streams/StreamAdviseSinks.h"

class CStream;

// A track's streams (built with (128, 0) by the track).
class CStreamPtrArray : public CArray<CStream*>
{
public:
    explicit CStreamPtrArray(int growStep = 16, int initialCount = 0) : CArray<CStream*>(growStep, initialCount) {}
};

// Streams sharing one event store, or a set handed to CStream::Secede.
class CStreamPtrSet : public CSet<CStream*>
{
public:
    explicit CStreamPtrSet(int growStep = 16, int initialCount = 0) : CSet<CStream*>(growStep, initialCount) {}
};

class CStreamAdviseSinkPtrSet : public CSet<IStreamAdviseSink*>
{
public:
    explicit CStreamAdviseSinkPtrSet(int growStep = 16, int initialCount = 0)
        : CSet<IStreamAdviseSink*>(growStep, initialCount)
    {
    }
};

class CStreamEventsAdviseSinkPtrSet : public CSet<IStreamEventsAdviseSink*>
{
public:
    explicit CStreamEventsAdviseSinkPtrSet(int growStep = 16, int initialCount = 0)
        : CSet<IStreamEventsAdviseSink*>(growStep, initialCount)
    {
    }
};

// Recording's takes and the streams last recorded.
class CStreamPtrList : public CList<CStream*>
{
public:
    CStreamPtrList() {}
};
