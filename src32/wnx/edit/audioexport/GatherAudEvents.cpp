/*
 * Builds one engine track per song track as the selection's events are visited, and deletes those
 * tracks when the gatherer goes. Whoever renders from GetTracks must therefore finish while the
 * gatherer lives.
 */
#include "src32/wnx/edit/audioexport/GatherAudEvents.h"

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/tracks/AudTrack.h"
#include "seqeng/model/audio/SeqAudBridge.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"

CGatherAudEvents::~CGatherAudEvents()
{
    for (int i = 0; i < m_tracks.GetCount(); ++i)
        delete m_tracks.GetAt(i);
    m_tracks.RemoveAll();
}

int CGatherAudEvents::Visit(CSelection*, CStream* stream, int index)
{
    long start = 0;
    const CEvent& event = stream->GetRefAtSamples(index, &start, nullptr);
    CAudEvent* clip = event.GetType() == CEvent::Wave ? event.GetAudEvent() : nullptr;
    const CTrack* track = stream->GetParentTrack();
    // An event without a clip, or a stream without a track, is skipped and does not stop the walk.
    if (!clip || !track)
        return VisitNext;
    CAudTrack* gathered = nullptr;
    if (!m_tracks.Lookup(track->GetTrackNumber(), &gathered) || !gathered)
    {
        gathered = CSeqAudBridge::CreateTrackLike(track);
        if (!gathered)
            return VisitStop;
        if (!m_tracks.Add(track->GetTrackNumber(), gathered))
        {
            // The track is not in the dictionary yet, so the destructor would not reach it.
            delete gathered;
            return VisitStop;
        }
    }
    // The track places a clip by its time, the start plus the hot spot.
    return gathered->Add(start + clip->GetHotSpot(), clip) ? VisitNext : VisitStop;
}
