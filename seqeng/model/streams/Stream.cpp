// CStream: lifetime, linking of stores, properties and observers.
#include "seqeng/model/streams/Stream.h"

#include <cstring>
#include <new>

#include "util/memory/UtilHeap.h"
#include "seqeng/model/streams/StreamInternal.h"
#include "seqeng/model/streams/StreamPlayHooks.h"

using namespace StreamInternal;

// Creates, copies, links and destroys streams, and passes changes in their events on to observers.
// A stream keeps its own track, time offset and cached end time, while the events, name, colour
// and auto-shrink mode lie in a store whose member set is the list of siblings. A stream that
// moves to a copied store first gets the copy made with itself as member, then leaves the old
// store, and only then points m_pStore at the copy. The last member to leave deletes its store.
// While sinks are being called, changes to that sink set are refused.
void* CStream::operator new(size_t bytes) noexcept
{
    return UtilAlloc(bytes);
}

void CStream::operator delete(void* block) noexcept
{
    UtilFree(block);
}

// Leaves the stream without a store or a list entry; whoever constructs it must supply both, since
// most methods use m_pStore without a check.
CStream::CStream(CTrack* pTrack)
    : m_pTrack(pTrack),
      m_eRecord(RecordTake),
      m_lTimeOffset(0),
      m_lEndTime(0),
      m_bEndTimeDirty(0),
      m_pStore(nullptr),
      m_nPlayIndex(0),
      m_adviseSinks(16, 0),
      m_bDestroyNotifying(0),
      m_eventSinks(16, 0),
      m_bEventNotifying(0)
{
}

// Does not leave the store or the track's list: both must be done before delete, as Destroy and
// the failure paths do.
CStream::~CStream() {}

void CStream::appendToTrackList()
{
    // Without a track, or without a host that offers GetStreams, the stream simply stays out of
    // any list.
    const StreamHostServices& host = GetStreamHostServices();
    CStreamPtrArray* list = m_pTrack && host.GetStreams ? host.GetStreams(m_pTrack) : nullptr;
    if (list)
        list->InsertAt(-1, this);
}

CStream* CStream::Create(CTrack* pTrack, int nEventsHint, ERecordStream eRecord)
{
    CStream* stream = new CStream(pTrack);
    // The class's operator new is noexcept, so when it returns null the constructor is skipped and
    // the expression itself is null.
    if (!stream)
        return nullptr;
    CStreamStore* store = CStreamStore::Create(nEventsHint);
    if (!store || !store->Add(stream))
    {
        // Reached with a null store too, for which delete does nothing.
        delete store;
        delete stream;
        return nullptr;
    }
    stream->m_pStore = store;
    stream->m_eRecord = eRecord;
    if (eRecord != RecordTake)
    {
        const StreamHostServices& host = GetStreamHostServices();
        CStreamPtrArray* list = pTrack && host.GetStreams ? host.GetStreams(pTrack) : nullptr;
        // Only a failed insert undoes the creation; having no list at all still gives a valid
        // stream.
        if (list && !list->InsertAt(-1, stream))
        {
            store->Remove(stream);
            delete store;
            delete stream;
            return nullptr;
        }
    }
    return stream;
}

CStream* CStream::CreateCopy(CTrack* pTrack, ECopyEvents eEvents, ECopyProps eProps)
{
    if (eProps != CopyPropsAll || m_eRecord != RecordInTrack)
        return nullptr;
    CStream* copy = new CStream(pTrack);
    if (!copy)
        return nullptr;
    const StreamHostServices& host = GetStreamHostServices();
    CStreamPtrArray* list = pTrack && host.GetStreams ? host.GetStreams(pTrack) : nullptr;
    // The copy enters the list before it has a store, so a failure further down must take it out
    // again.
    if (list && !list->InsertAt(-1, copy))
    {
        delete copy;
        return nullptr;
    }
    copy->m_lTimeOffset = m_lTimeOffset;
    copy->m_lEndTime = m_lEndTime;
    copy->m_bEndTimeDirty = m_bEndTimeDirty;
    copy->m_eRecord = m_eRecord;
    copy->m_nPlayIndex = m_nPlayIndex;

    BOOL ok = 0;
    switch (eEvents)
    {
    case CopyEventsLink:
        ok = copy->linkToStore(m_pStore);
        break;
    case CopyEventsCopy:
        copy->m_pStore = copyStore(m_pStore, copy);
        ok = copy->m_pStore != nullptr;
        // Only now that the copy has its store may the song's audio side
        // look at it (its length and place) to take in its clips.
        if (ok)
            copy->addClips();
        break;
    default:
    {
        // Covers CopyEventsNone: the copy gets an empty store, so there are no clips to enter.
        CStreamStore* store = CStreamStore::Create(0);
        if (store && store->Add(copy))
        {
            copy->m_pStore = store;
            ok = 1;
        }
        else
        {
            delete store;
        }
        break;
    }
    }
    if (!ok)
    {
        if (list)
            list->Remove(copy);
        delete copy;
        return nullptr;
    }
    // An empty source or an empty copy adds nothing to the track, so the track's length stays
    // valid.
    if (eEvents != CopyEventsNone && m_pStore->m_nCount > 0)
        InvalidateTrackLength(pTrack);
    return copy;
}

void CStream::Destroy(CStream* pStream)
{
    if (!pStream)
        return;
    // The play thread may be cooking from it: it leaves the playing list
    // (under the list's lock) before anything of it goes.
    StreamLeavesPlaySong(pStream);
    // With the flag set, Advise and Unadvise return 0, so a sink cannot change the set while this
    // loop walks it by index.
    pStream->m_bDestroyNotifying = 1;
    for (int i = 0; i < pStream->m_adviseSinks.GetCount(); ++i)
        pStream->m_adviseSinks.GetAt(i)->OnStreamDestroy(pStream);
    pStream->m_bDestroyNotifying = 0;

    if (pStream->m_eRecord == RecordInTrack)
    {
        // The event count has to be read before leaveStore, which clears m_pStore and may delete
        // the store.
        if (pStream->m_pStore->m_nCount > 0)
            InvalidateTrackLength(pStream->m_pTrack);
        const StreamHostServices& host = GetStreamHostServices();
        CStreamPtrArray* list = pStream->m_pTrack && host.GetStreams ? host.GetStreams(pStream->m_pTrack) : nullptr;
        // Searched from the end, where a track that frees its streams keeps
        // the one it frees.
        for (int i = list ? list->GetCount() - 1 : -1; i >= 0; --i)
        {
            if (list->GetAt(i) == pStream)
            {
                list->RemoveAt(i);
                break;
            }
        }
    }
    // Comes after the sinks and the list, so that observers still see a stream with its events.
    pStream->leaveStore();
    delete pStream;
}

// Store membership ------------------------------------------------------------

void CStream::addClips()
{
    addClipsOf(m_pStore);
}

void CStream::addClipsOf(CStreamStore* pStore)
{
    const StreamHostServices& host = GetStreamHostServices();
    // m_nAudCount counts the Wave events, so a store without any is not walked.
    if (!host.AddClip || pStore->m_nAudCount == 0)
        return;
    for (int i = 0; i < pStore->m_nCount; ++i)
        if (pStore->m_pEvents[i].GetType() == CEvent::Wave)
            host.AddClip(this, &pStore->m_pEvents[i], 0);
}

// Works on whatever m_pStore points to, so it must run before that pointer is changed or the host
// keeps clips of the old events.
void CStream::removeClips()
{
    const StreamHostServices& host = GetStreamHostServices();
    if (!host.RemoveClip || m_pStore->m_nAudCount == 0)
        return;
    for (int i = 0; i < m_pStore->m_nCount; ++i)
        if (m_pStore->m_pEvents[i].GetType() == CEvent::Wave)
            host.RemoveClip(this, &m_pStore->m_pEvents[i]);
}

// Overwrites m_pStore without leaving a previous store, so the stream must have left that one
// already. On failure neither m_pStore nor the clips have been touched.
BOOL CStream::linkToStore(CStreamStore* pStore)
{
    // The open run ends before the member set changes, so its deferred reports go to the streams
    // that were siblings while it ran.
    endBulkAppend(pStore);
    if (!pStore->Add(this))
        return 0;
    m_pStore = pStore;
    addClips();
    return 1;
}

void CStream::leaveStore()
{
    CStreamStore* store = m_pStore;
    endBulkAppend(store);
    store->Remove(this);
    // Needs m_pStore still set, which is why the pointer is cleared only afterwards.
    removeClips();
    m_pStore = nullptr;
    // The last member out frees the store, so a caller must not use its old store pointer after
    // this unless another member is known to remain.
    if (store->IsEmpty())
        delete store;
}

CStreamStore* CStream::copyStore(const CStreamStore* pSource, CStream* pOwner, const int* pSkip, int nSkip)
{
    // A store whose auto-shrink is off is not copied; callers see the same null as for short
    // memory.
    if (pSource->m_nAutoShrink != AutoShrinkOn)
        return nullptr;
    const int nKept = pSource->m_nCount - nSkip;
    // Capacity is a multiple of 256 above the requested count, so asking for one less than the
    // source's capacity reproduces it: 511 gives 512 again, whereas 512 would give 768.
    CStreamStore* store = CStreamStore::Create(nSkip > 0 ? nKept : pSource->m_nCapacity - 1);
    if (!store)
        return nullptr;
    store->m_name = pSource->m_name;
    store->m_color = pSource->m_color;
    store->m_nAutoShrink = pSource->m_nAutoShrink;
    // An empty name copied from a non-empty one counts as a failed copy.
    if ((!pSource->m_name.IsEmpty() && store->m_name.IsEmpty()) || !store->Add(pOwner))
    {
        delete store;
        return nullptr;
    }
    // Each run between two skipped events is copied in turn.
    int to = 0;
    // With 6 events and pSkip {1, 4}, the passes copy event 0, then 2 and 3, then 5, into slots 0
    // to 3. The extra pass at k == nSkip takes the tail, and with nothing to skip it is the only
    // pass.
    for (int k = 0, from = 0; k <= nSkip; ++k)
    {
        const int end = k < nSkip ? pSkip[k] : pSource->m_nCount;
        for (; from < end; ++from, ++to)
        {
            const CEvent* slot = new (&store->m_pEvents[to]) CEvent(pSource->m_pEvents[from]);
            // The count grows with each event built, so it covers exactly the slots that hold one.
            store->m_nCount = to + 1;
            if (slot->GetType() == CEvent::Wave)
                ++store->m_nAudCount;
        }
        from = end + 1;
    }
    return store;
}

// The walk includes this stream, which does no harm because it matches its own song.
BOOL CStream::hasSiblingInOtherSequence() const
{
    CSeq* mySeq = GetParentSeq();
    for (int i = 0; i < m_pStore->GetCount(); ++i)
        if (m_pStore->GetAt(i)->GetParentSeq() != mySeq)
            return TRUE;
    return FALSE;
}

BOOL CStream::moveSeqSiblingsOntoCopyWithout(const int* pSkip, int nSkip)
{
    CStreamStore* old = m_pStore;
    CStreamStore* copy = copyStore(old, this, pSkip, nSkip);
    if (!copy)
        return 0;
    // The siblings of this song go with this stream; leaving changes the
    // sibling set, so they are gathered first.
    CStreamPtrSet moving;
    CSeq* mySeq = GetParentSeq();
    for (int i = 0; i < old->GetCount(); ++i)
    {
        CStream* sibling = old->GetAt(i);
        if (sibling != this && sibling->GetParentSeq() == mySeq && !moving.Add(sibling))
        {
            // Nothing but the copy has been changed up to here, so dropping it restores the
            // earlier state.
            copy->Remove(this);
            delete copy;
            return 0;
        }
    }
    // Clips are entered only once no later step can call for a return of 0.
    addClipsOf(copy);
    leaveStore();
    m_pStore = copy;
    for (int i = 0; i < moving.GetCount(); ++i)
    {
        CStream* sibling = moving.GetAt(i);
        // When no other song shares the old store, the last of these calls deletes it; old must
        // not be used after this loop.
        sibling->leaveStore();
        if (!sibling->linkToStore(copy))
            sibling->m_pStore = copy;  // cannot happen with memory to spare; keep it consistent
    }
    return 1;
}

void CStream::unshareImpForStreamsBelongingToOtherSequences()
{
    // Every edit comes here first: it ends an open run of bulk appends, and
    // a store of this stream alone has no one to keep apart.
    endBulkAppend(m_pStore);
    const int members = m_pStore->GetCount();
    if (members == 0 || (members == 1 && m_pStore->GetAt(0) == this))
        return;
    CSeq* mySeq = GetParentSeq();
    CStreamStore* copy = nullptr;
    // Leaving changes the sibling set, so look again from the start each time.
    for (int i = 0; i < m_pStore->GetCount();)
    {
        // The index stays put after a sibling leaves, because the next one slides into its place:
        // with this, X and Y in the set and X and Y foreign, X leaves at 1, then Y is found at 1.
        CStream* sibling = m_pStore->GetAt(i);
        if (sibling == this || sibling->GetParentSeq() == mySeq)
        {
            ++i;
            continue;
        }
        if (!copy)
        {
            // Only the first foreign sibling causes a copy; the later ones join it, so they stay
            // linked among themselves while this stream keeps the original store.
            copy = copyStore(m_pStore, sibling);
            if (!copy)
                return;  // the edit then also reaches the other song
            sibling->addClipsOf(copy);
            sibling->leaveStore();
            sibling->m_pStore = copy;
        }
        else
        {
            sibling->leaveStore();
            if (!sibling->linkToStore(copy))
                sibling->m_pStore = copy;  // cannot happen with memory to spare; keep it consistent
        }
    }
}

BOOL CStream::Unshare()
{
    if (m_pStore->GetCount() <= 1)
        return 1;
    CStreamStore* copy = copyStore(m_pStore, this);
    if (!copy)
        return 0;
    addClipsOf(copy);
    leaveStore();
    m_pStore = copy;
    return 1;
}

// Works store by store. If A and B are in the set and share a store with C, A receives a copy, B
// joins it and C keeps the original. A return of 0 can come after some stores have already been
// split.
BOOL CStream::Secede(const CStreamPtrSet& set)
{
    CPtrSet handled;
    for (int i = 0; i < set.GetCount(); ++i)
    {
        CStreamStore* store = set.GetAt(i)->m_pStore;
        if (handled.Contains(store))
            continue;
        endBulkAppend(store);
        if (!handled.Add(store))
            return 0;
        CStreamPtrSet members;
        for (int j = 0; j < set.GetCount(); ++j)
            if (set.GetAt(j)->m_pStore == store && !members.Add(set.GetAt(j)))
                return 0;
        // All members of the store are in the set, so there is no outsider to part from and no
        // copy is needed.
        if (members.GetCount() == store->GetCount())
            continue;
        CStream* first = members.GetAt(0);
        CStreamStore* copy = copyStore(store, first);
        if (!copy)
            return 0;
        // Marks the new store as done, so that members of the set met later, which now point to
        // it, do not start another round.
        handled.Add(copy);
        first->addClipsOf(copy);
        first->leaveStore();
        first->m_pStore = copy;
        for (int j = 1; j < members.GetCount(); ++j)
        {
            members.GetAt(j)->leaveStore();
            if (!members.GetAt(j)->linkToStore(copy))
                return 0;
        }
    }
    return 1;
}

void CStream::SwapWith(CStream* pOther)
{
    if (!pOther || pOther == this)
        return;
    endBulkAppend(m_pStore);
    endBulkAppend(pOther->m_pStore);
    // Clips are entered per stream and event, so both sides take theirs out before the stores
    // change hands and enter them again afterwards.
    removeClips();
    pOther->removeClips();

    CStreamStore* mine = m_pStore;
    CStreamStore* theirs = pOther->m_pStore;
    // Streams that are already siblings are both members of the one store, so only their own
    // fields need exchanging. Remove is called directly rather than through leaveStore, because a
    // store emptied for a moment must survive until the other stream joins.
    if (mine != theirs)
    {
        mine->Remove(this);
        mine->Add(pOther);
        theirs->Remove(pOther);
        theirs->Add(this);
    }
    std::swap(m_eRecord, pOther->m_eRecord);
    std::swap(m_lTimeOffset, pOther->m_lTimeOffset);
    std::swap(m_lEndTime, pOther->m_lEndTime);
    std::swap(m_bEndTimeDirty, pOther->m_bEndTimeDirty);
    std::swap(m_pStore, pOther->m_pStore);
    std::swap(m_nPlayIndex, pOther->m_nPlayIndex);

    addClips();
    pOther->addClips();
    InvalidateTrackLength(m_pTrack);
    InvalidateTrackLength(pOther->m_pTrack);
}

BOOL CStream::IsLinked() const
{
    // The first sibling of the same song settles it: a store shared by
    // thousands of clips (a track looped to the song's end) is not walked
    // whole for each of them.
    CSeq* mySeq = GetParentSeq();
    for (int i = 0; i < m_pStore->GetCount(); ++i)
    {
        const CStream* sibling = m_pStore->GetAt(i);
        if (sibling != this && sibling->GetParentSeq() == mySeq)
            return TRUE;
    }
    return FALSE;
}

// Leaves out the stream itself, so an unlinked stream gives 0. It walks the whole set, so IsLinked
// is the cheaper question when only yes or no matters.
int CStream::GetSiblingsInSameSeqCount() const
{
    CSeq* mySeq = GetParentSeq();
    int n = 0;
    for (int i = 0; i < m_pStore->GetCount(); ++i)
    {
        const CStream* sibling = m_pStore->GetAt(i);
        if (sibling != this && sibling->GetParentSeq() == mySeq)
            ++n;
    }
    return n;
}

CStreamPtrSet& CStream::GetSiblings() const
{
    // The store is itself the set of its members, so the result includes this stream and changes
    // as siblings join or leave.
    return *m_pStore;
}

uint32_t CStream::GetEventsUID() const
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(m_pStore));
}

CSeq* CStream::GetParentSeq() const
{
    return SeqOfTrack(m_pTrack);
}

void CStream::SetParentTrack(CTrack* pTrack, int bMoveInList)
{
    CTrack* oldTrack = m_pTrack;
    endBulkAppend(m_pStore);
    removeClips();
    if (bMoveInList && m_eRecord == RecordInTrack)
    {
        const StreamHostServices& host = GetStreamHostServices();
        CStreamPtrArray* oldList = oldTrack && host.GetStreams ? host.GetStreams(oldTrack) : nullptr;
        if (oldList)
            oldList->Remove(this);
        // appendToTrackList finds the list through m_pTrack, so the new track must be set first.
        m_pTrack = pTrack;
        appendToTrackList();
    }
    m_pTrack = pTrack;
    addClips();
    InvalidateTrackLength(oldTrack);
    InvalidateTrackLength(pTrack);
}

// Goes one way only: a stream in its track's list cannot become a take again here, and a repeated
// call does not enter it twice.
void CStream::SetIsRecordStream(ERecordStream eRecord)
{
    if (eRecord != RecordInTrack || m_eRecord == RecordInTrack)
        return;
    m_eRecord = RecordInTrack;
    appendToTrackList();
}

CStream::EAutoShrink CStream::GetAutoShrink() const
{
    return static_cast<EAutoShrink>(m_pStore->m_nAutoShrink);
}

void CStream::SetAutoShrink(EAutoShrink eAutoShrink)
{
    WriteLock lock(m_pStore);
    m_pStore->m_nAutoShrink = eAutoShrink;
    // ReserveFor also trims: 300 events in 1024 slots go down to 512.
    if (eAutoShrink == AutoShrinkOn)
        m_pStore->ReserveFor(m_pStore->m_nCount);
}

BOOL CStream::Reserve(int nEvents)
{
    if (nEvents < 0 || nEvents > CStreamStore::MaxEvents)
        return 0;
    // Tested first because ReserveFor can shrink the array: asking for 300 events with 1024 slots
    // returns here, without taking the lock.
    if (CStreamStore::CapacityFor(nEvents) <= m_pStore->m_nCapacity)
        return 1;
    WriteLock lock(m_pStore);
    return m_pStore->ReserveFor(nEvents);
}

const char* CStream::GetName() const
{
    return m_pStore->m_name;
}

void CStream::SetName(const char* name)
{
    // The name lies in the store, so it changes for all linked streams at once; the colour behaves
    // the same way.
    m_pStore->m_name = name;
}

uint32_t CStream::GetColor() const
{
    return m_pStore->m_color;
}

void CStream::SetColor(uint32_t color)
{
    m_pStore->m_color = color;
}

// Observers ----------------------------------------------------------------------

BOOL CStream::Advise(IStreamAdviseSink* pSink)
{
    // A 0 can mean a refusal during notification as well as an unchanged set.
    return m_bDestroyNotifying ? 0 : m_adviseSinks.Add(pSink);
}

BOOL CStream::Unadvise(IStreamAdviseSink* pSink)
{
    return m_bDestroyNotifying ? 0 : m_adviseSinks.Remove(pSink);
}

BOOL CStream::AdviseEvents(IStreamEventsAdviseSink* pSink)
{
    return m_bEventNotifying ? 0 : m_eventSinks.Add(pSink);
}

BOOL CStream::UnadviseEvents(IStreamEventsAdviseSink* pSink)
{
    return m_bEventNotifying ? 0 : m_eventSinks.Remove(pSink);
}

// Replacing an event only marks the cached end time stale; the event sinks are not told.
void CStream::onSetAt(int)
{
    m_bEndTimeDirty = 1;
}

void CStream::onInsertAt(int index, int nCount)
{
    m_bEndTimeDirty = 1;
    // Keeps AdviseEvents and UnadviseEvents from changing the set under the index loop; a sink
    // that wants to detach must do so after the call has returned.
    m_bEventNotifying = 1;
    for (int i = 0; i < m_eventSinks.GetCount(); ++i)
        m_eventSinks.GetAt(i)->OnInsertAt(this, index, nCount);
    m_bEventNotifying = 0;
}

void CStream::onRemoveAt(int index, int nCount)
{
    m_bEndTimeDirty = 1;
    m_bEventNotifying = 1;
    for (int i = 0; i < m_eventSinks.GetCount(); ++i)
        m_eventSinks.GetAt(i)->OnRemoveAt(this, index, nCount);
    m_bEventNotifying = 0;
}

void CStream::onRemoveSorted(const int* indexes, int nCount)
{
    m_bEndTimeDirty = 1;
    m_bEventNotifying = 1;
    for (int i = 0; i < m_eventSinks.GetCount(); ++i)
        m_eventSinks.GetAt(i)->OnRemoveSorted(this, indexes, nCount);
    m_bEventNotifying = 0;
}

// Leaves the cached end time alone, unlike insertion and removal.
void CStream::onEventsSwapped(int a, int b)
{
    m_bEventNotifying = 1;
    for (int i = 0; i < m_eventSinks.GetCount(); ++i)
        m_eventSinks.GetAt(i)->OnEventsSwapped(this, a, b);
    m_bEventNotifying = 0;
}

void CStream::onStartAndEndTimesDirty()
{
    m_bEndTimeDirty = 1;
}

// Reading from another thread -----------------------------------------------------

CStreamReadLock::CStreamReadLock(const CStream& stream) : m_pStore(stream.m_pStore)
{
    m_pStore->m_lock.lock_shared();
}

CStreamReadLock::~CStreamReadLock()
{
    m_pStore->m_lock.unlock_shared();
}
