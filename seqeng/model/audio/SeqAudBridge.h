// CSeqAudBridge: a song's side of the audio engine. It keeps, per track
// number, the audio-engine track that mirrors the audio clips (Wave events)
// of that track's streams, each track's effect insert, and the song's effect
// loops; the engine reads all three while the song plays. Track, stream and
// tempo-map changes call in here so that the audio side stays in step, and
// the work file keeps the effect state through it.
#pragma once

#include "seqeng/SeqApi.h"
#include "audio/engine/transport/AudTransport.h"

class CSeq;
class CTrack;
class CStream;
class CStreamPtrList;
class CEvent;
class CFile;
class CAudTrack;
struct IFxFactory;
struct IFxInsert;
struct IFxLoop;
struct IFxChain;

class SEQENG_API CSeqAudBridge
{
public:
    // Properties of a track that its audio-engine track carries.
    enum TrackProp
    {
        PropMute = 1,
        PropArchive = 2,
        PropPort = 4, // the output channel
        PropVelPlus = 8,
        PropVolume = 16, // not while the track has none (-1)
        PropPan = 32     // likewise
    };
    // Ends each list of the effect state.
    enum { FxStateEnd = 2147483647 };

    // The bridge of a new song, with a new loop in every loop slot; null
    // when memory is short.
    static CSeqAudBridge* Create(CSeq* song);
    // A bridge for song that shares this one's inserts and loops (one more
    // reference on each); its audio tracks start empty.
    CSeqAudBridge* CreateCopy(CSeq* song) const;
    // Deletes the audio tracks and releases the inserts and loops.
    static void Destroy(CSeqAudBridge* bridge);

    // What the audio engine reads while the song plays.
    CAudTrackDict* GetAudTracks() { return &m_audTracks; }
    CAudFxInsertDict* GetFxInserts() { return &m_inserts; }
    // At least CAudTransport::MaxFxLoops entries, null where there is no loop.
    IFxLoop** GetFxLoops() { return m_apLoops; }
    CAudTrack* GetAudTrack(int trackNumber) const;
    // A new empty audio-engine track with the mix settings of track (mute,
    // archive, output, velocity offset, volume, pan), owned by the caller:
    // for rendering a part of the song's audio apart from its live tracks.
    // Null when memory is short.
    static CAudTrack* CreateTrackLike(const CTrack* track) { return newAudTrack(track); }
    int HasAudTracks() const { return !m_audTracks.IsEmpty(); }

    // Effects ------------------------------------------------------------------

    // The number of effect loops a song has: the effect factory's, asked
    // once; 0 without a factory.
    static int GetFxLoopCount();
    // The factory the bridges use: the audio engine's, unless one was given
    // with UseFxFactory.
    static IFxFactory* GetFxFactory();
    // Makes the bridges use factory (also null: no effects) instead of the
    // audio engine's, and takes its loop count; the tests give their own.
    static void UseFxFactory(IFxFactory* factory);
    static void UseAudioEngineFxFactory();
    // Pointers given out carry no reference; 0 when there is none (made
    // when missing only with create).
    int GetFxLoop(int index, IFxLoop** pLoop, IFxChain** pChain, int create);
    int GetFxInsert(int trackNumber, IFxInsert** pInsert, IFxChain** pChain, int create);

    // Track hooks ----------------------------------------------------------------

    // Copies the TrackProp values into the track's audio-engine track.
    void MirrorTrackProps(const CTrack* track, int props);
    void OnTrackNumberChanged(int oldNumber, int newNumber);
    // Exchanges the audio tracks kept under number with other's.
    void ExchangeAudTrack(CSeqAudBridge* other, int number);
    void OnTrackDestroyed(int number);

    // Stream hooks ---------------------------------------------------------------

    // A stored Wave event of stream enters its track's audio track (made
    // when missing). The first clip inserted into a MIDI track's stream
    // makes it an audio track; clips a stream brings along (inserted 0: a
    // copy, a move, an undo's swap) leave the track's properties alone, so
    // that swapping a snapshot in and out gives the song back as it was.
    // 0 when the audio track cannot be made or take the clip.
    int AddClip(CStream* stream, CEvent* event, int inserted = 1);
    void RemoveClip(CStream* stream, CEvent* event);
    // stream moved from oldTimeOffset: its clips move with it, their hot
    // spots lowered by sampleDelta.
    void MoveStart(CStream* stream, long oldTimeOffset, long sampleDelta);

    // Tempo hooks ----------------------------------------------------------------

    // Every audio track takes its clips again at their new sample places.
    void OnTempoMapRecalculated();
    // Streams moved: every audio track is built again; a rebuild that finds
    // no clips keeps the old track.
    void OnStreamsMoved();

    // Recording ------------------------------------------------------------------

    // Each audio input's takes of the pass that ended go, one new stream per
    // take, into the input's destination track (made, unmuted, when
    // missing); the streams are appended to lastRecorded. Takes that find no
    // track or stream are destroyed.
    void StoreRecordedAudio(CStreamPtrList& lastRecorded);

    // Effect state (the work file's record) -------------------------------------

    // Loops, then inserts, each list ended by FxStateEnd. 0 when a plug-in
    // cannot be saved or a write comes short.
    int WriteFxState(CFile& file) const;
    // Reads what WriteFxState wrote. Without an effect factory nothing is
    // read and the result is 1. 0 when a plug-in is not installed (all else
    // is loaded) or the state is damaged (it is read no further).
    int ReadFxState(CFile& file);

    static void* operator new(size_t bytes) noexcept;
    static void operator delete(void* block) noexcept;

private:
    explicit CSeqAudBridge(CSeq* song);
    ~CSeqAudBridge();
    CSeqAudBridge(const CSeqAudBridge&) = delete;
    CSeqAudBridge& operator=(const CSeqAudBridge&) = delete;

    // The loop array, all null; 0 when memory is short.
    int allocLoopSlots();
    // Loops usable in this song.
    int loopsInUse() const;
    // A new audio-engine track carrying the track's properties.
    static CAudTrack* newAudTrack(const CTrack* track);
    static void applyTrackProps(CAudTrack* audTrack, const CTrack* track, int props);
    // The sample place of a stored Wave event of stream.
    long clipSample(const CStream* stream, const CEvent& event, long timeOffset) const;
    // A MIDI track that got its first clip plays through an audio output.
    void makeAudioTrack(CTrack* track);
    // Adds every clip of the track's streams to audTrack; 0 at a failed add.
    int addTrackClips(CAudTrack* audTrack, CTrack* track, bool* visited);

    // The input's destination track, made when the song lacks it.
    CTrack* recordTrackForInput(int input);
    void storeInputTakes(int input, CStreamPtrList& lastRecorded);

    CSeq* m_pSeq;
    CAudTrackDict m_audTracks;
    CAudFxInsertDict m_inserts;
    IFxLoop** m_apLoops;
    int m_nLoopSlots;
};
