// CTrkEvtSelection: construction, the stream entries, the range in ticks and
// samples, the questions, and following the song's streams and tracks.
#include "src32/wnx/edit/selection/TrkEvtSelection.h"

#include <new>

#include "audio/engine/transport/AudTransport.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/selection/EvtSel.h"
#include "src32/wnx/edit/selection/TrackNumberSets.h"

namespace
{
// One flag and one match function serve all selections; they are not kept per object.
int g_useEventFilter = 0;
CTrkEvtSelection::EventFilterMatch g_eventFilterMatch = nullptr;

} // namespace

// The range starts as the single tick at Now. The constructor only fills the scope; it makes no
// stream entries and marks no events.
CTrkEvtSelection::CTrkEvtSelection(CSeq* pSeq, CTrack* pFirst)
    : CSelection(pSeq), m_lFrom(0), m_lThru(0), m_lFromSample(0), m_lThruSample(0), m_bDirty(0)
{
    if (pFirst)
        m_scope.Include(pFirst->GetTrackNumber());
    m_lFrom = m_lThru = pSeq ? pSeq->GetNow() : 0;
    SyncSamplesFromTicks();
}

// Only the track numbers are taken, not the track pointers. A null pTracks leaves the scope empty.
CTrkEvtSelection::CTrkEvtSelection(CSeq* pSeq, CIntToTrackPtrDict* pTracks)
    : CSelection(pSeq), m_lFrom(0), m_lThru(0), m_lFromSample(0), m_lThruSample(0), m_bDirty(0)
{
    for (int i = 0; pTracks && i < pTracks->GetCount(); ++i)
    {
        int number;
        pTracks->GetAt(i, &number, nullptr);
        m_scope.Include(number);
    }
    m_lFrom = m_lThru = pSeq ? pSeq->GetNow() : 0;
    SyncSamplesFromTicks();
}

// The stream pointers are still valid here because OnStreamDestroy drops the entry of a stream
// that ends earlier. Deleting the CEvtSel also ends its own listening to the stream's events.
CTrkEvtSelection::~CTrkEvtSelection()
{
    for (int i = 0; i < m_entries.GetCount(); ++i)
    {
        CStream* s;
        CEvtSel* e;
        m_entries.GetAt(i, &s, &e);
        s->Unadvise(this);
        delete e;
    }
    m_entries.RemoveAll();
}

// The use-event-filter flag ---------------------------------------------------

void CTrkEvtSelection::SetUseEventFilter(int use)
{
    g_useEventFilter = use;
}

int CTrkEvtSelection::GetUseEventFilter()
{
    return g_useEventFilter;
}

void CTrkEvtSelection::SetEventFilterMatch(EventFilterMatch match)
{
    g_eventFilterMatch = match;
}

// Asks the match function whatever the flag says; with none set, every event matches. passesFilter
// is the form that honours the flag.
int CTrkEvtSelection::matchesFilter(CStream* s, int index)
{
    return !g_eventFilterMatch || g_eventFilterMatch(0, s->GetAt(index));
}

int CTrkEvtSelection::passesFilter(CStream* s, int index) const
{
    return !g_useEventFilter || matchesFilter(s, index);
}

// Ticks and samples -------------------------------------------------------------

long CTrkEvtSelection::sampleRate() const
{
    return CAudTransport::GetSampleRate();
}

long CTrkEvtSelection::tick2Sample(long tick) const
{
    const CTempoMap* map = m_pSeq ? m_pSeq->GetTempoMap() : nullptr;
    return map ? map->Tick2Sample(tick, sampleRate()) : 0;
}

long CTrkEvtSelection::sample2Tick(long sample) const
{
    const CTempoMap* map = m_pSeq ? m_pSeq->GetTempoMap() : nullptr;
    return map ? map->Sample2Tick(sample, sampleRate()) : 0;
}

// A reversed range collapses onto From instead of being swapped: From 960 with Thru 480 becomes
// 960 to 960.
void CTrkEvtSelection::SyncSamplesFromTicks()
{
    if (m_lThru < m_lFrom)
        m_lThru = m_lFrom;
    m_lFromSample = tick2Sample(m_lFrom);
    // ThruSample is the first sample after the range.
    m_lThruSample = tick2Sample(m_lThru + 1);
}

void CTrkEvtSelection::SyncTicksFromSamples()
{
    if (m_lThruSample < m_lFromSample)
        m_lThruSample = m_lFromSample;
    m_lFrom = sample2Tick(m_lFromSample);
    const long t = sample2Tick(m_lThruSample);
    // ThruSample is exclusive and Thru inclusive, hence one tick less: From 0 and t 960 give Thru
    // 959. When both ends fall in one tick, t is kept so that Thru is not below From.
    m_lThru = (t > 0 && m_lFrom < t) ? t - 1 : t;
}

// Entries -------------------------------------------------------------------------

CStream* CTrkEvtSelection::GetStreamAt(int i) const
{
    CStream* s = nullptr;
    m_entries.GetAt(i, &s, nullptr);
    return s;
}

CRangeSet* CTrkEvtSelection::GetEventRangesAt(int i) const
{
    CEvtSel* e = m_entries.GetAt(i);
    return e ? &e->GetRanges() : nullptr;
}

CEvtSel* CTrkEvtSelection::GetEvtSel(CStream* s) const
{
    CEvtSel* e = nullptr;
    return m_entries.Lookup(s, &e) ? e : nullptr;
}

// An entry needs two registrations: this selection hears of the stream's end, and the CEvtSel
// hears of its event changes. An existing entry is reused, and a null pRanges leaves its marks
// alone.
CEvtSel* CTrkEvtSelection::AddEvtSel(CStream* s, const CRangeSet* pRanges)
{
    if (!s)
        return nullptr;
    if (CEvtSel* e = GetEvtSel(s))
    {
        if (pRanges && !e->CopyRangesFrom(*pRanges))
            return nullptr;
        return e;
    }
    if (!s->Advise(this))
        return nullptr;
    CEvtSel* e = new (std::nothrow) CEvtSel(s);
    // Adding to the dictionary comes last, so a failure at any step leaves no entry behind and
    // only the object and the advise have to be undone.
    if (!e || !e->IsAdvised() || (pRanges && !e->CopyRangesFrom(*pRanges)) || !m_entries.Add(s, e))
    {
        delete e;
        s->Unadvise(this);
        return nullptr;
    }
    return e;
}

// For a stream that lives on; OnStreamDestroy handles one that is ending.
void CTrkEvtSelection::RemoveStreamEntry(CStream* s)
{
    CEvtSel* e = GetEvtSel(s);
    if (!e)
        return;
    s->Unadvise(this);
    m_entries.Remove(s);
    delete e;
}

// A scope number without a track in the song, or an entry that cannot be made, ends the whole
// pass; entries made up to then stay.
void CTrkEvtSelection::CreateEntriesForScope()
{
    CIntToTrackPtrDict* tracks = m_pSeq ? m_pSeq->GetTracks() : nullptr;
    for (int i = 0; tracks && i < m_scope.GetCount(); ++i)
    {
        CTrack* track = nullptr;
        if (!tracks->Lookup(m_scope.GetAt(i), &track) || !track)
            return;
        const CStreamPtrArray* streams = track->GetStreams();
        for (int k = 0; k < streams->GetCount(); ++k)
            if (!GetOrCreateEvtSel(streams->GetAt(k)))
                return;
    }
}

void CTrkEvtSelection::OnStreamDestroy(CStream* pStream)
{
    // The stream refuses an unadvise while it tells of its end.
    CEvtSel* e = GetEvtSel(pStream);
    if (!e)
        return;
    m_entries.Remove(pStream);
    // The CEvtSel destructor still calls UnadviseEvents on the stream, so this notice has to
    // arrive while the stream can take that call.
    delete e;
}

// Questions -------------------------------------------------------------------------

int CTrkEvtSelection::trackOf(CStream* s) const
{
    const CTrack* track = s ? s->GetParentTrack() : nullptr;
    return track ? track->GetTrackNumber() : -1;
}

// Adds to what the caller's set already holds. It goes on after a failed Include, so an answer of
// 0 means the set may be incomplete.
int CTrkEvtSelection::collectSelectedTracks(CSet<int>& tracks) const
{
    int ok = 1;
    for (int i = 0; i < m_wholeTracks.GetCount(); ++i)
        if (!tracks.Include(m_wholeTracks.GetAt(i)))
            ok = 0;
    for (int i = 0; i < m_entries.GetCount(); ++i)
    {
        CStream* s;
        CEvtSel* e;
        m_entries.GetAt(i, &s, &e);
        if (e->HasSelectedEvents() && !tracks.Include(trackOf(s)))
            ok = 0;
    }
    return ok;
}

// On a whole track a clip counts even without marked events, as long as its extent touches the
// range. With the range 0 to 959, a clip starting at 959 counts and one starting at 960 does not.
int CTrkEvtSelection::countsAsSelected(CStream* s, CEvtSel* e) const
{
    if (e && e->HasSelectedEvents())
        return 1;
    return m_wholeTracks.Contains(trackOf(s)) && s->GetStartTime() <= m_lThru && s->GetEndTime() >= m_lFrom;
}

// Looks at marked events only: with whole tracks selected but no event marked this answers 1,
// although HasTracks may answer 1 too.
int CTrkEvtSelection::IsEmpty()
{
    for (int i = 0; i < m_entries.GetCount(); ++i)
        if (m_entries.GetAt(i)->HasSelectedEvents())
            return 0;
    return 1;
}

int CTrkEvtSelection::HasTracks()
{
    for (int i = 0; i < m_scope.GetCount(); ++i)
        if (IsTrackSelected(m_scope.GetAt(i), 0))
            return 1;
    return 0;
}

// The scope decides first: marks on a track outside it do not make the track selected. With
// eventsOnly set, being a whole track is not enough either.
int CTrkEvtSelection::IsTrackSelected(int track, int eventsOnly)
{
    if (!m_scope.Contains(track))
        return 0;
    if (!eventsOnly && m_wholeTracks.Contains(track))
        return 1;
    for (int i = 0; i < m_entries.GetCount(); ++i)
    {
        CStream* s;
        CEvtSel* e;
        m_entries.GetAt(i, &s, &e);
        if (trackOf(s) == track && s->GetLength() > 0 && e->HasSelectedEvents())
            return 1;
    }
    return 0;
}

// This question can change the selection: a number the song no longer has is dropped from the
// scope and the whole tracks before the answer is given.
int CTrkEvtSelection::CheckTrackSelected(int track, int eventsOnly)
{
    CIntToTrackPtrDict* tracks = m_pSeq ? m_pSeq->GetTracks() : nullptr;
    if (!tracks || !tracks->Lookup(track, nullptr))
    {
        m_scope.Remove(track);
        m_wholeTracks.Remove(track);
    }
    return IsTrackSelected(track, eventsOnly);
}

int CTrkEvtSelection::IsStreamSelected(CStream* s)
{
    CEvtSel* e = GetEvtSel(s);
    return e && countsAsSelected(s, e);
}

int CTrkEvtSelection::IsWholeStreamSelected(CStream* s, int checkAudioRange)
{
    CEvtSel* e = GetEvtSel(s);
    // With the event filter in use the answer is 0 even if every event would pass, since the
    // filter is not tried here.
    if (!e || g_useEventFilter || !e->CoversWholeStream())
        return 0;
    if (!checkAudioRange || s->GetAudEventCount() <= 0)
        return 1;
    for (int i = 0; i < s->GetLength(); ++i)
    {
        long start, end;
        // A clip that sounds past either end is only partly covered: with samples 0 to 44100, a
        // clip over 40000 to 50000 makes the answer 0.
        if (s->GetRefAtSamples(i, &start, &end).GetType() == CEvent::Wave &&
            (start < m_lFromSample || end > m_lThruSample))
            return 0;
    }
    return 1;
}

// Tells whether the marks leave out no neighbouring event inside the range. Looking at the event
// on each side is enough because events lie in time order. With events at 0, 480 and 960, the
// range 480 to 960 and marks [1,2), event 2 is in range but unmarked, so the answer is 0.
int CTrkEvtSelection::IsStreamTimeRangeSelected(CStream* s)
{
    CEvtSel* e = GetEvtSel(s);
    if (!e || e->GetRanges().GetCount() != 1)
        return 0;
    const Range only = *e->GetRanges().GetAt(0);
    const auto inRange = [&](int index) {
        long t;
        s->GetRefAt(index, &t);
        return m_lFrom <= t && t <= m_lThru;
    };
    if (only.from > 0 && inRange(static_cast<int>(only.from - 1)))
        return 0;
    if (only.to < s->GetLength() && inRange(static_cast<int>(only.to)))
        return 0;
    return 1;
}

// A marked event is still refused when its sample extent lies wholly outside the range or the
// filter in use turns it away.
int CTrkEvtSelection::IsEventSelected(CStream* s, int index, int mode, long* pFrom, long* pThru)
{
    CEvtSel* e = GetEvtSel(s);
    if (!e || !e->Contains(index))
        return 0;
    long a, b;
    s->GetRefAtSamples(index, &a, &b);
    if (b < m_lFromSample || m_lThruSample < a)
        return 0;
    if (!passesFilter(s, index))
        return 0;
    long from = 0, thru = 0;
    // The extent is cut to the range: an event over ticks 100 to 700 in the range 480 to 959
    // reports 480 to 700. In mode 0 the caller's variables are not written.
    if (mode == 1)
    {
        from = sample2Tick(a) > m_lFrom ? sample2Tick(a) : m_lFrom;
        thru = sample2Tick(b) < m_lThru ? sample2Tick(b) : m_lThru;
    }
    else if (mode == 2)
    {
        from = a > m_lFromSample ? a : m_lFromSample;
        thru = b < m_lThruSample ? b : m_lThruSample;
    }
    if (mode == 1 || mode == 2)
    {
        if (pFrom)
            *pFrom = from;
        if (pThru)
            *pThru = thru;
    }
    return 1;
}

// Only the first selected stream is asked whether it is linked; the others must share its events
// UID. With no stream selected the answer is 0.
int CTrkEvtSelection::IsOneLinkGroup()
{
    CStream* first = nullptr;
    for (int i = 0; i < m_entries.GetCount(); ++i)
    {
        CStream* s;
        CEvtSel* e;
        m_entries.GetAt(i, &s, &e);
        if (!countsAsSelected(s, e))
            continue;
        if (!first)
        {
            if (!s->IsLinked())
                return 0;
            first = s;
        }
        else if (s->GetEventsUID() != first->GetEventsUID())
            return 0;
    }
    return first != nullptr;
}

// Track changes -------------------------------------------------------------------------

int CTrkEvtSelection::RemoveTrack(int track)
{
    if (!m_scope.Contains(track))
        return 0;
    m_scope.Remove(track);
    m_wholeTracks.Remove(track);
    // Backwards, because RemoveStreamEntry takes the entry out of the dictionary being walked.
    for (int i = m_entries.GetCount() - 1; i >= 0; --i)
    {
        CStream* s = GetStreamAt(i);
        if (trackOf(s) == track)
            RemoveStreamEntry(s);
    }
    // Comes after the removals so that the range is fitted to what remains.
    ShrinkRangeToSelection();
    return 1;
}

// The entries need no change: trackOf reads the number from the stream's track each time it is
// asked.
int CTrkEvtSelection::ShiftTrackNumbers(int first, int count)
{
    const int scope = ShiftTrackNumberSet(m_scope, first, count);
    // The call stands left of the && so that the whole tracks are shifted even when the scope ran
    // out of memory; otherwise the two sets would number tracks differently.
    return ShiftTrackNumberSet(m_wholeTracks, first, count) && scope;
}

int CTrkEvtSelection::RenumberTracks(const unsigned short table[256])
{
    const int scope = RenumberTrackNumberSet(m_scope, table);
    // As in ShiftTrackNumbers, both sets are renumbered whatever the first answer was.
    return RenumberTrackNumberSet(m_wholeTracks, table) && scope;
}
