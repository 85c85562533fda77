// CTrack: one numbered track of a song: its MIDI properties (port, channel,
// bank, patch, volume, pan, key, velocity and time offsets), mute and
// archive flags, notation settings and the streams (clips) that hold its
// events. A track with a negative port is an audio track: its streams hold
// audio clips, which the song's audio bridge mirrors into an audio-engine
// track of the same number.
//
// A track always belongs to exactly one song's dictionary under its number;
// SetTrackNumber and SetParentSeq keep that, carrying the audio side along.
#pragma once

#include "seqeng/SeqApi.h"
#include "util/strings/String.h"
#include "seqeng/model/streams/StreamContainers.h"
#include "seqeng/model/tracks/StaveConfig.h"

class CSeq;
class CStream;
class CPercLayout;
class CAudTrack;
struct IFxInsert;
struct IFxChain;

class SEQENG_API CTrack
{
public:
    enum ECopyStreams
    {
        CopyStreamsNone = 0,
        CopyStreamsLink = 1, // copies share the source streams' events
        CopyStreamsCopy = 2  // copies with events of their own
    };
    enum ECopyProps
    {
        CopyPropsNone = 0,
        CopyPropsAll = 1
    };

    // A new empty track entered in the song under number; null when memory
    // is short or the number is taken.
    static CTrack* Create(CSeq* song, int number);
    // A copy entered in song under the same number; null (nothing left
    // behind) when memory is short or the number is taken there.
    CTrack* CreateCopy(CSeq* song, ECopyStreams streams, ECopyProps props) const;
    // Frees the track with its streams, layout and audio side.
    static void Destroy(CTrack* track);

    // Name, port, channel, offsets, volume, pan, mute, archive, bank select
    // method, bank, patch, staff settings and a clone of the percussion
    // layout; not the number, the streams or the cached length.
    void CopyPropsTo(CTrack* dest) const;
    void SwapPropsWith(CTrack* other);

    // The properties CopyPropsTo carries, one bit each, so that an undo
    // step can exchange only those its edit changed.
    enum EProp
    {
        PropName = 0x1,
        PropPort = 0x2,
        PropChan = 0x4,
        PropTimePlus = 0x8,
        PropVolume = 0x10,
        PropPan = 0x20,
        PropMute = 0x40,
        PropArchive = 0x80,
        PropKeyPlus = 0x100,
        PropVelPlus = 0x200,
        PropBankSelectMethod = 0x400,
        PropBank = 0x800,
        PropPatch = 0x1000,
        PropStaveConfig = 0x2000,
        PropPercLayout = 0x4000,
        PropAll = 0x7FFF
    };
    // The properties (EProp bits) in which other differs from this track.
    unsigned DiffProps(const CTrack* other) const;
    // Exchanges with other only the properties of which (EProp bits).
    void SwapPropsWith(CTrack* other, unsigned which);

    CSeq* GetParentSeq() const { return m_pSeq; }
    // Moves the track into another song under the same number (which must
    // be free there).
    void SetParentSeq(CSeq* song);

    CStreamPtrArray* GetStreams() { return &m_streams; }
    const CStreamPtrArray* GetStreams() const { return &m_streams; }
    const char* GetName() const { return m_strName; }
    int GetTrackNumber() const { return m_nNumber; }
    int GetPort() const { return m_nPort; }
    int GetChan() const { return m_nChan; }
    long GetTimePlus() const { return m_lTimePlus; }
    int GetVolume() const { return m_nVolume; }
    int GetPan() const { return m_nPan; }
    int GetIsMute() const { return m_bMute; }
    int GetIsArchived() const { return m_bArchived; }
    int GetKeyPlus() const { return m_nKeyPlus; }
    int GetVelPlus() const { return m_nVelPlus; }
    int GetBankSelectMethod() const { return m_nBankSelMethod; }
    int GetBank() const { return m_nBank; }
    int GetPatch() const { return m_nPatch; }
    CStaveConfig GetStaveConfig() const { return m_staveConfig; }
    CPercLayout* GetPercLayout() const { return m_pPercLayout; }
    // An audio track plays through the audio engine.
    int IsAudioTrack() const { return m_nPort < 0; }

    void SetName(const char* name) { m_strName = name; }
    // Nothing when n is the number already, or taken in the song.
    void SetTrackNumber(int n);
    // A MIDI track made an audio track is muted when the song may play no
    // more audio tracks; an audio track has no time offset.
    void SetPort(int port);
    // 0-15 forces the track's events onto that channel; -1 keeps theirs.
    void SetChan(int chan);
    void SetTimePlus(long ticks);
    void SetIsMute(int mute);
    void SetIsArchived(int archived);
    void SetKeyPlus(int semitones);
    void SetVelPlus(int offset);
    // For the play song, bank, patch and method changes send the track's
    // patch at once (nothing for patch -1), volume and pan their
    // controller (nothing for -1).
    void SetBankSelectMethod(int method);
    // -1: none.
    void SetBank(int bank);
    void SetPatch(int patch);
    void SetVolume(int volume);
    void SetPan(int pan);
    void SetStaveConfig(const CStaveConfig& config) { m_staveConfig = config; }
    // Mutes of one message class in the sequencer core, for the play song
    // only: on/off, channel 0-15 or -1 for all, and the note, controller,
    // RPN or NRPN number.
    void SetNoteMute(int on, int chan, int key) const;
    void SetKeyAftMute(int on, int chan, int key) const;
    void SetCtrlMute(int on, int chan, int ctrl) const;
    void SetRpnMute(int on, int chan, int rpn) const;
    void SetNrpnMute(int on, int chan, int nrpn) const;
    void SetChanAftMute(int on, int chan) const;
    void SetWheelMute(int on, int chan) const;
    // Takes ownership; the layout held before is freed.
    void SetPercLayout(CPercLayout* layout);

    // The events of all streams (a store shared by linked streams counts
    // once per stream), cached until InvalidateLength.
    int GetLength() const;
    void InvalidateLength() { m_nCachedLength = -1; }
    // The largest of the streams' values, from 0.
    long GetLastEventStartTime() const;
    long GetEndTime() const;
    // Orders the streams by start time (not stable).
    void SortStreamsByTime();
    // Among the streams with start <= t <= end, the one starting latest
    // (the first on equal starts): 1 and *pStream, or 0.
    int FindStreamAtTime(long t, CStream** pStream) const;
    // The stream FindStreamAtTime gives, else the one whose start or end is
    // nearest to t; null without streams.
    CStream* FindStreamNearTime(long t) const;

    // The audio-engine track the song's bridge keeps for this track, or null.
    CAudTrack* GetAudTrack() const;
    // The track's effect insert (made when missing and create is set) and
    // its chain, through the non-null pointers, without a reference. 0 when
    // there is none.
    int GetFxInsert(IFxInsert** pInsert, IFxChain** pChain, int create);

    // The general heap of the utility library.
    static void* operator new(size_t bytes) noexcept;
    static void operator delete(void* block) noexcept;

private:
    CTrack();
    ~CTrack();
    CTrack(const CTrack&) = delete;
    CTrack& operator=(const CTrack&) = delete;

    // The bridge mirrors these properties (CSeqAudBridge::TrackProp bits).
    void mirror(int props) const;
    // Sends the track's patch (what 0) or its volume or pan controller now
    // when its song is the play song.
    void sendToPlaySong(int what) const;
    void takeAssignedBankSelMethod();

    CSeq* m_pSeq;
    CStreamPtrArray m_streams;
    CString m_strName;
    int m_nNumber;
    int m_nPort;
    int m_nChan;
    long m_lTimePlus;
    int m_nVolume;
    int m_nPan;
    int m_bMute;
    int m_bArchived;
    int m_nKeyPlus;
    int m_nVelPlus;
    int m_nBankSelMethod;
    int m_nBank;
    int m_nPatch;
    mutable int m_nCachedLength;
    CStaveConfig m_staveConfig;
    CPercLayout* m_pPercLayout;
};
