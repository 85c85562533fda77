// The two observer interfaces through which the host watches streams. Both
// hold no data and have no virtual destructor: the host owns its sinks and
// removes them before freeing them. Copying a sink copies nothing.
#pragma once

class CStream;

class IStreamAdviseSink
{
public:
    IStreamAdviseSink() {}
    IStreamAdviseSink(const IStreamAdviseSink&) {}
    IStreamAdviseSink& operator=(const IStreamAdviseSink&) { return *this; }

    // The stream is being destroyed (the first step of CStream::Destroy).
    virtual void OnStreamDestroy(CStream* pStream) = 0;
};

class IStreamEventsAdviseSink
{
public:
    IStreamEventsAdviseSink() {}
    IStreamEventsAdviseSink(const IStreamEventsAdviseSink&) {}
    IStreamEventsAdviseSink& operator=(const IStreamEventsAdviseSink&) { return *this; }

    // nCount events were inserted at index.
    virtual void OnInsertAt(CStream* pStream, int index, int nCount) = 0;
    // nCount events were removed from index.
    virtual void OnRemoveAt(CStream* pStream, int index, int nCount) = 0;
    // The events at nCount ascending indexes (as they were before) were
    // removed at once. By default each run of consecutive indexes is heard
    // through OnRemoveAt, from the last run to the first, so that each
    // report's index still means what it did; a sink may do it in one pass.
    virtual void OnRemoveSorted(CStream* pStream, const int* indexes, int nCount)
    {
        for (int end = nCount; end > 0;)
        {
            int start = end - 1;
            while (start > 0 && indexes[start - 1] == indexes[start] - 1)
                --start;
            OnRemoveAt(pStream, indexes[start], end - start);
            end = start;
        }
    }
    // A sort exchanged the events at a and b (a < b).
    virtual void OnEventsSwapped(CStream* pStream, int a, int b) = 0;
};
