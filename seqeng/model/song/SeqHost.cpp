// CSeq: what its maps, its events and its streams ask of it.
#include "seqeng/model/song/Seq.h"

#include "seqeng/model/audio/SeqAudBridge.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/streams/StreamHost.h"
#include "seqeng/model/tracks/Track.h"

// Only the song's current tempo map is passed on; a call from another map, or while there is no
// bridge, does nothing.
void CSeq::OnTempoMapRecalculated(CTempoMap* map)
{
    // The clips keep their ticks; their sample places follow the tempo.
    if (m_pBridge && map == m_pTempoMap)
        m_pBridge->OnTempoMapRecalculated();
}

long CSeq::TickToSample(long tick, long sampleRate) const
{
    // Without a tempo map each tick converts to sample 0, and SampleToTick likewise answers 0.
    return m_pTempoMap ? m_pTempoMap->Tick2Sample(tick, sampleRate) : 0;
}

long CSeq::SampleToTick(long sample, long sampleRate) const
{
    return m_pTempoMap ? m_pTempoMap->Sample2Tick(sample, sampleRate) : 0;
}

namespace
{
// Goes from the stream to its song and on to the bridge, giving null as soon as one link is
// absent. The clip entries below then do nothing, so streams outside a song can be edited without
// audio.
CSeqAudBridge* BridgeOf(CStream* stream)
{
    CSeq* song = stream ? stream->GetParentSeq() : nullptr;
    return song ? song->GetSeqAudBridge() : nullptr;
}
}

// How a stream reaches its track, its song and the song's audio bridge.
const StreamHostServices& SongStreamHostServices()
{
    // The entries are matched to the members of StreamHostServices by position, so their order has
    // to follow that declaration. The lambdas capture nothing and work from their arguments alone,
    // which lets one table serve all songs.
    static const StreamHostServices services = {
        [](CTrack* track) { return track ? track->GetParentSeq() : nullptr; },
        [](CTrack* track) { return track ? track->GetStreams() : nullptr; },
        [](CTrack* track) {
            if (track)
                track->InvalidateLength();
        },
        [](CSeq* song) { return static_cast<const ISampleTimeMap*>(song); },
        [](CStream* stream, CEvent* event, int inserted) {
            if (CSeqAudBridge* bridge = BridgeOf(stream))
                bridge->AddClip(stream, event, inserted);
        },
        [](CStream* stream, CEvent* event) {
            // The bridge is found through the stream's song, so this must be called while the
            // stream still belongs to it; otherwise no notice goes out.
            if (CSeqAudBridge* bridge = BridgeOf(stream))
                bridge->RemoveClip(stream, event);
        },
        [](CStream* stream, long oldTimeOffset, long sampleDelta) {
            if (CSeqAudBridge* bridge = BridgeOf(stream))
                bridge->MoveStart(stream, oldTimeOffset, sampleDelta);
        },
        [](CSeq* song) {
            // Takes the song instead of a stream and does not say which streams moved, so one call
            // can stand for a move of several.
            if (song && song->GetSeqAudBridge())
                song->GetSeqAudBridge()->OnStreamsMoved();
        },
    };
    return services;
}
