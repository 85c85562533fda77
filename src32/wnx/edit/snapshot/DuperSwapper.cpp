/*
 * Builds a shadow song beside the live one, fills it on demand with copies and exchanges the two
 * sides. The Dupe calls record pairs keyed by the live object; a null value marks an object
 * without counterpart. Swap works from these records: paired objects stay in their songs and trade
 * contents, while unpaired ones move to the other song. An edit therefore has to copy an object
 * before changing it, and has to report what it creates or destroys in the shadow song. Running
 * the same swap again reverses it.
 */
#include "src32/wnx/edit/snapshot/DuperSwapper.h"

#include <cstdint>
#include <vector>

#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/transport/Pauser.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/views/AppView.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "util/containers/TypedSet.h"

namespace {

// Every map is copied whole: from its first time to the largest one.
const long kWholeMap = 0x7FFFFFFF;

// The other song of the pair.
CSeq* OtherSong(CSeq* song, CSeq* a, CSeq* b)
{
    return song == a ? b : a;
}

CTrack* TrackOf(CSeq* song, int number)
{
    CTrack* track = nullptr;
    if (!song->GetTracks()->Lookup(number, &track))
        return nullptr;
    return track;
}

} // namespace

CDuperSwapper::CDuperSwapper() : m_mirrors(16), m_tracks(16), m_streams(16), m_trackProps(16) {}

CDuperSwapper* CDuperSwapper::Create(CSeq* live)
{
    if (!live)
        return nullptr;
    CDuperSwapper* snapshot = new CDuperSwapper;
    snapshot->m_shadow = CSeq::Create();
    if (!snapshot->m_shadow)
    {
        delete snapshot;
        return nullptr;
    }
    live->CopyPropsTo(snapshot->m_shadow);
    // The shadow uses the live song's tempo map until DupeTempoMap gives it one of its own.
    snapshot->m_shadow->ShareTempoMap(live->GetTempoMap());
    snapshot->m_live = live;
    // m_shadow must be set by now, because the mirrors are cloned onto it. If this fails halfway,
    // the destructor undoes the registrations made so far.
    if (!snapshot->mirrorViewSelections())
    {
        delete snapshot;
        return nullptr;
    }
    return snapshot;
}

// Each MDI child that is a view with a selection gets a mirror, once per
// selection (two views may show one selection).
bool CDuperSwapper::mirrorViewSelections()
{
    if (!MdiClientWindow)
        return true;
    for (HWND child = ::GetWindow(MdiClientWindow, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    {
        CAppView* view = GetAppView(child);
        CSelection* selection = view ? view->GetSelection() : nullptr;
        if (!selection || m_mirrors.Lookup(selection, nullptr))
            continue;
        CSelection* mirror = selection->Clone(m_shadow);
        if (!mirror)
            return false;
        if (!m_mirrors.Add(selection, mirror))
        {
            delete mirror;
            return false;
        }
        // A pair stays in m_mirrors only if Advise succeeded, so the destructor can call Unadvise
        // for each pair it finds.
        if (!selection->Advise(this))
        {
            m_mirrors.Remove(selection);
            delete mirror;
            return false;
        }
    }
    return true;
}

CDuperSwapper::~CDuperSwapper()
{
    for (int i = 0; i < m_mirrors.GetCount(); ++i)
    {
        CSelection* live = nullptr;
        CSelection* mirror = nullptr;
        m_mirrors.GetAt(i, &live, &mirror);
        // OnSelectionDestroyed takes out the pair of a selection that goes away earlier, so the
        // keys left here can still be called.
        live->Unadvise(this);
        delete mirror;
    }
    m_mirrors.RemoveAll();
    // The mirrors are deleted before the shadow song because they were cloned onto it.
    if (m_shadow)
        CSeq::Destroy(m_shadow);
}

bool CDuperSwapper::DupeTrack(int number, CTrack** shadow)
{
    if (shadow)
        *shadow = nullptr;
    CTrack* live = TrackOf(m_live, number);
    if (!live)
        return false;
    // The shadow song's own track list tells whether the copy exists: a track already there under
    // this number is handed back as it is.
    CTrack* copy = TrackOf(m_shadow, number);
    if (!copy)
    {
        // The copy starts without clips; DupeStream adds them one at a time, so clips the edit
        // does not need are never copied.
        copy = live->CreateCopy(m_shadow, CTrack::CopyStreamsNone, CTrack::CopyPropsAll);
        if (!copy)
            return false;
        if (!m_tracks.Add(live, copy))
            return false;
        // Swap skips all tracks and streams while this flag is 0.
        m_tracksTouched = 1;
    }
    if (shadow)
        *shadow = copy;
    return true;
}

bool CDuperSwapper::DupeStream(CStream* live, CStream** shadow)
{
    if (shadow)
        *shadow = nullptr;
    CStream* copy = nullptr;
    // A recorded clip yields true with whatever the record holds, which is null once
    // ForgetShadowStream has cleared it. Callers can't take true to mean a non-null shadow.
    if (m_streams.Lookup(live, &copy))
    {
        if (shadow)
            *shadow = copy;
        return true;
    }
    CTrack* shadowTrack = nullptr;
    // The track is copied first, since the new clip needs a parent in the shadow song.
    if (!live->GetParentTrack() || !DupeTrack(live->GetParentTrack()->GetTrackNumber(), &shadowTrack))
        return false;
    // The copy shares the live stream's events; the model gives it a store
    // of its own only when the edit changes them.
    copy = live->CreateCopy(shadowTrack, CStream::CopyEventsLink, CStream::CopyPropsAll);
    if (!copy)
        return false;
    if (!m_streams.Add(live, copy))
        return false;
    // The mirrors were cloned before this copy existed, so each is told which clip now stands for
    // the live one.
    for (int i = 0; i < m_mirrors.GetCount(); ++i)
        m_mirrors.GetAt(i)->StreamReplaced(live, copy);
    if (shadow)
        *shadow = copy;
    return true;
}

bool CDuperSwapper::DupeStreamWithLinks(CStream* live, CStream** shadow)
{
    if (!DupeStream(live, shadow))
        return false;
    // Each copy joins the shared store's siblings: walk the siblings as they
    // were before copying.
    std::vector<CStream*> siblings;
    const CStreamPtrSet& set = live->GetSiblings();
    for (int i = 0; i < set.GetCount(); ++i)
        siblings.push_back(set.GetAt(i));
    for (CStream* sibling : siblings)
    {
        // The song test also drops the shadow copies that have joined the siblings, whether from
        // this call or an earlier one; without it they would be copied in turn.
        if (sibling == live || sibling->GetParentSeq() != live->GetParentSeq())
            continue;
        if (!DupeStream(sibling, nullptr))
            return false;
    }
    return true;
}

bool CDuperSwapper::DupeTempoMap()
{
    if (m_tempoCopied)
        return true;
    // Unsharing comes first: while the map is shared, source and destination of the copy below
    // would be the same map.
    if (!m_shadow->UnshareTempoMap())
        return false;
    if (!m_live->GetTempoMap()->CopyTo(m_shadow->GetTempoMap(), 0, kWholeMap, nullptr))
        return false;
    // Set only after a complete copy, because swapMaps exchanges every map whose flag is set.
    m_tempoCopied = 1;
    return true;
}

bool CDuperSwapper::DupeMeterMap()
{
    if (m_meterCopied)
        return true;
    if (!m_live->GetMeterMap()->CopyTo(m_shadow->GetMeterMap(), 1, kWholeMap, nullptr))
        return false;
    m_meterCopied = 1;
    return true;
}

bool CDuperSwapper::DupeMarkerMap()
{
    if (m_markersCopied)
        return true;
    if (!m_live->GetMarkerMap()->CopyTo(m_shadow->GetMarkerMap(), 0, kWholeMap, nullptr))
        return false;
    m_markersCopied = 1;
    return true;
}

bool CDuperSwapper::DupeAudioStreams()
{
    // Copying adds no stream to the live song, so its lists stay as walked.
    CIntToTrackPtrDict* tracks = m_live->GetTracks();
    for (int i = 0; i < tracks->GetCount(); ++i)
    {
        CStreamPtrArray* streams = tracks->GetAt(i)->GetStreams();
        // A clip already copied as the sibling of an earlier one is found by DupeStream's lookup,
        // so it gets no second copy.
        for (int j = 0; j < streams->GetCount(); ++j)
            if (streams->GetAt(j)->GetAudEventCount() > 0 && !DupeStreamWithLinks(streams->GetAt(j), nullptr))
                return false;
    }
    return true;
}

void CDuperSwapper::AddCreatedTrack(CTrack* shadow)
{
    // The shadow track itself becomes the key. The first swap finds it in the shadow song and
    // moves it to the live one; the next swap moves it back.
    m_tracks.Add(shadow, nullptr);
    m_tracksTouched = 1;
}

void CDuperSwapper::AddCreatedStream(CStream* shadow)
{
    m_streams.Add(shadow, nullptr);
    m_tracksTouched = 1;
}

void CDuperSwapper::ForgetShadowTrack(CTrack* shadow)
{
    // The dictionary is keyed by the live track, so finding a shadow copy takes a search through
    // the values. Clearing the value makes the swap move the live track out instead of trading
    // properties with a copy that is gone.
    for (int i = 0; i < m_tracks.GetCount(); ++i)
        if (m_tracks.GetAt(i) == shadow)
        {
            CTrack* live = nullptr;
            m_tracks.GetAt(i, &live, nullptr);
            m_tracks.Set(live, nullptr);
            m_tracksTouched = 1;
            return;
        }
}

void CDuperSwapper::ForgetShadowStream(CStream* shadow)
{
    // As for tracks, the live clip stays on record with a null value, and the swap then moves it
    // to the shadow song.
    for (int i = 0; i < m_streams.GetCount(); ++i)
        if (m_streams.GetAt(i) == shadow)
        {
            CStream* live = nullptr;
            m_streams.GetAt(i, &live, nullptr);
            m_streams.Set(live, nullptr);
            m_tracksTouched = 1;
            return;
        }
}

void CDuperSwapper::OnSelectionDestroyed(CSelection* selection)
{
    CSelection* mirror = nullptr;
    if (!m_mirrors.Lookup(selection, &mirror))
        return;
    delete mirror;
    m_mirrors.Remove(selection);
}

CSelection* CDuperSwapper::GetMirror(CSelection* live) const
{
    CSelection* mirror = nullptr;
    return m_mirrors.Lookup(live, &mirror) ? mirror : nullptr;
}

void CDuperSwapper::sendHint(unsigned code, long value) const
{
    if (m_notifyViews)
        UpdateAllViews(nullptr, code, value);
}

void CDuperSwapper::swapTracksAndStreams(bool recompute)
{
    // Track numbers are gathered in sets and sent after both loops: a track with three swapped
    // clips yields one HINT_TRACK_EVENTS, sent when all three are in place.
    CSet<int> propsChanged, eventsChanged;
    for (int i = 0; i < m_tracks.GetCount(); ++i)
    {
        CTrack* track = nullptr;
        CTrack* copy = nullptr;
        m_tracks.GetAt(i, &track, &copy);
        const int number = track->GetTrackNumber();
        if (copy)
        {
            // Without a record (memory ran short) the whole block goes.
            unsigned changed = CTrack::PropAll;
            if (!m_swapped)
            {
                changed = track->DiffProps(copy);
                m_trackProps.Add(track, changed);
            }
            else if (!m_trackProps.Lookup(track, &changed))
                changed = CTrack::PropAll;
            track->SwapPropsWith(copy, changed);
            propsChanged.Add(number);
            continue;
        }
        // The direction follows from where the track is now. A track made by the edit goes from
        // shadow to live at the first swap and is noted in eventsChanged; on Undo it goes back and
        // HINT_TRACK_REMOVED is sent.
        CSeq* destination = OtherSong(track->GetParentSeq(), m_live, m_shadow);
        // The views let go of a track while it is still where they see it.
        if (destination == m_shadow)
            sendHint(HINT_TRACK_REMOVED, number);
        else
            eventsChanged.Add(number);
        // A song looks its tracks up by number, so the track stays where it is if the destination
        // already has one with this number.
        if (!TrackOf(destination, number))
            track->SetParentSeq(destination);
    }
    for (int i = 0; i < m_streams.GetCount(); ++i)
    {
        CStream* stream = nullptr;
        CStream* copy = nullptr;
        m_streams.GetAt(i, &stream, &copy);
        const int number = stream->GetParentTrack()->GetTrackNumber();
        if (copy)
        {
            stream->SwapWith(copy);
            eventsChanged.Add(number);
        }
        else
        {
            CSeq* destination = OtherSong(stream->GetParentSeq(), m_live, m_shadow);
            // Without a track of this number in the destination, the clip keeps its present
            // parent.
            if (CTrack* track = TrackOf(destination, number))
            {
                // Sent before SetParentTrack, while the clip still belongs to the live song.
                if (destination == m_shadow)
                    sendHint(HINT_STREAM_REMOVING, static_cast<long>(reinterpret_cast<intptr_t>(stream)));
                else
                    eventsChanged.Add(number);
                stream->SetParentTrack(track, 1);
            }
        }
        // Each selection and its mirror hear of the clip right after its exchange or move; copy is
        // null for a clip without counterpart.
        for (int j = 0; j < m_mirrors.GetCount(); ++j)
        {
            CSelection* live = nullptr;
            CSelection* mirror = nullptr;
            m_mirrors.GetAt(j, &live, &mirror);
            live->SyncWithMirror(mirror, stream, copy, recompute ? 1 : 0);
        }
    }
    for (int i = 0; i < propsChanged.GetCount(); ++i)
        sendHint(HINT_TRACK_PROPS, propsChanged.GetAt(i));
    for (int i = 0; i < eventsChanged.GetCount(); ++i)
        sendHint(HINT_TRACK_EVENTS, eventsChanged.GetAt(i));
}

void CDuperSwapper::swapMaps()
{
    if (m_tempoCopied)
    {
        CTempoMap* live = m_live->GetTempoMap();
        CTempoMap* shadow = m_shadow->GetTempoMap();
        live->SwapWith(shadow);
        // Comparing after the swap works as well as before it: a map that was copied but left
        // unedited is equal on both sides and sends no hint.
        if (*live != *shadow)
            sendHint(HINT_TEMPO, -1);
    }
    if (m_meterCopied)
    {
        CMeterMap* live = m_live->GetMeterMap();
        CMeterMap* shadow = m_shadow->GetMeterMap();
        live->SwapWith(shadow);
        if (*live != *shadow)
            sendHint(HINT_METER, -1);
    }
    if (m_markersCopied)
    {
        CMarkerMap* live = m_live->GetMarkerMap();
        CMarkerMap* shadow = m_shadow->GetMarkerMap();
        live->SwapWith(shadow);
        if (*live != *shadow)
            sendHint(HINT_MARKERS, -1);
    }
}

void CDuperSwapper::Swap(bool recompute)
{
    // The play thread reads the live streams and maps: it waits out the swap.
    CPauser pause(m_live);
    // The live song's time may have moved on since the snapshot was made, so the shadow takes it
    // over before properties are compared and exchanged.
    m_shadow->SetNow(m_live->GetNow());
    if (!m_swapped)
        m_songProps = m_live->DiffProps(m_shadow);
    m_live->SwapPropsWith(m_shadow, m_songProps);
    if (m_tracksTouched)
        swapTracksAndStreams(recompute);
    // Must follow swapTracksAndStreams, which needs the 0 on the first swap to record what differs
    // in each track.
    m_swapped = 1;
    swapMaps();
    for (int i = 0; i < m_mirrors.GetCount(); ++i)
    {
        CSelection* live = nullptr;
        CSelection* mirror = nullptr;
        m_mirrors.GetAt(i, &live, &mirror);
        // With recompute, both sides work out their selections anew from the swapped contents.
        // Otherwise they trade ranges, so a second swap gives each its earlier range back.
        if (recompute)
        {
            live->RecomputeIfDirty();
            mirror->RecomputeIfDirty();
        }
        else
            live->SwapRangeWith(mirror);
    }
    if (m_notifyViews)
        NotifySelectionChanged(nullptr);
}

CDuperSwapper* CreateDuperSwapper(CSeq* live)
{
    return CDuperSwapper::Create(live);
}

// Null is allowed, since delete ignores it.
void DeleteDuperSwapper(CDuperSwapper* snapshot)
{
    delete snapshot;
}

void SwapDuperSwapper(CDuperSwapper* snapshot, bool recompute)
{
    if (snapshot)
        snapshot->Swap(recompute);
}
