// What a stream needs of the track and song that hold it, and of the song's
// audio bridge. The stream code reaches them through these entries and
// nothing else; the song model's own table (SongStreamHostServices) is in
// force unless another is installed, which is how the stream tests put
// stand-in tracks under streams. An installed entry may be null: it then
// does nothing (or answers null), which is also how a stream behaves
// without a track.
#pragma once

#include "seqeng/SeqApi.h"

class CTrack;
class CSeq;
class CStream;
class CEvent;
class CStreamPtrArray;
class ISampleTimeMap;

struct StreamHostServices
{
    // The track's song, or null.
    CSeq* (*GetParentSeq)(CTrack* pTrack);
    // The track's list of streams (its order is the track's clip order).
    CStreamPtrArray* (*GetStreams)(CTrack* pTrack);
    // Drops the track's cached event count.
    void (*InvalidateLength)(CTrack* pTrack);
    // The song's tempo map as ticks-to-samples conversions.
    const ISampleTimeMap* (*GetSampleTimeMap)(CSeq* pSeq);

    // The song audio bridge of the song of pStream's track.
    // pEvent (a stored Wave event of pStream) enters its audio track.
    // inserted is 1 when the event was just put into the stream, 0 when a
    // stream brings clips it already held (a copy, a move to another track,
    // a swap with its snapshot copy, a store of its own).
    void (*AddClip)(CStream* pStream, CEvent* pEvent, int inserted);
    // The same entry leaves that audio track.
    void (*RemoveClip)(CStream* pStream, CEvent* pEvent);
    // Every clip of pStream moves from its place at oldTimeOffset to its
    // place now, its hot spot lowered by sampleDelta.
    void (*MoveStart)(CStream* pStream, long oldTimeOffset, long sampleDelta);
    // Every audio track of pSeq is rebuilt from its streams.
    void (*RebuildAudio)(CSeq* pSeq);
};

// Installs the table (copied); null puts the song model's table back.
SEQENG_API void SetStreamHostServices(const StreamHostServices* pServices);
SEQENG_API const StreamHostServices& GetStreamHostServices();

// The song model's table: real tracks, songs and audio bridges.
const StreamHostServices& SongStreamHostServices();
