// CSeq: a song, the root of everything it holds: its tracks, system-
// exclusive banks, meter/key, tempo and marker maps, bags, the song-wide
// settings of recording, playback, metronome and MIDI echo, the document
// texts, and the current time Now. Its audio side (audio tracks, effect
// inserts and loops) lives in its audio bridge.
//
// The song answers its maps' questions (ISeqTimeHost) and converts its
// events' ticks to audio samples through its tempo map (ISampleTimeMap), so
// a song pointer is what the maps and the event members take.
#pragma once

#include "seqeng/SeqApi.h"
#include "util/strings/String.h"
#include "seqeng/model/events/SampleTimeMap.h"
#include "seqeng/model/maps/SeqTimeHost.h"
#include "seqeng/model/song/SeqBagSet.h"
#include "seqeng/model/song/SeqDicts.h"
#include "seqeng/model/song/SeqProps.h"
#include "seqeng/model/song/SoundFontBanks.h"
#include "seqeng/realtime/echo/MidiEcho.h"
#include "seqeng/realtime/metronome/Metronome.h"

class CFile;
class CStringPtrArray;
class CTempoMap;
class CMeterMap;
class CMarkerMap;
class CSeqAudBridge;
struct IFxLoop;
struct IFxChain;

class SEQENG_API CSeq final : public ISeqTimeHost, public ISampleTimeMap
{
public:
    enum Clock
    {
        ClockInternal = 0,
        ClockMidiSync = 1,
        ClockSmpte = 2, // SMPTE/MTC
        ClockAudio = 3
    };
    // The format a song was loaded from: the song file readers set it and
    // Save writes by it.
    enum FileType : int
    {
        WorkFile = 0,   // work file, version 0x0300
        WorkFileV2 = 1, // work file, version 0x0200
        MidiFile0 = 2,  // Standard MIDI File, format 0
        MidiFile1 = 3,  // Standard MIDI File, format 1
        RiffMidi0 = 4,  // RIFF RMID file holding format 0
        RiffMidi1 = 5   // RIFF RMID file holding format 1
    };
    // The outcome of reading or writing a song file. The hosts keep a loaded
    // song for Ok, AudioMissing, LoopsTruncated and EffectsLost.
    enum FileResult : int
    {
        OutOfMemory = 0,
        BadData = 1,
        BadFormat = 2,
        CannotOpen = 3, // the hosts' own: the file cannot be opened
        ReadError = 4,
        WriteError = 5,
        AudioMissing = 6,   // loaded; missing audio files became silence
        LoopsTruncated = 7, // loaded; looped tracks were not all expanded
        EffectsLost = 8,    // the effect loops and inserts were cleared
        ClipboardRateMismatch = 9,
        Ok = 10
    };
    // The audio engine's array of strings, in which GetAudioFileReferences
    // hands out paths.
    typedef ::CStringPtrArray CStringPtrArray;

    // A new empty song with default maps and its audio bridge; null (nothing
    // left behind) when memory is short.
    static CSeq* Create();
    static void Destroy(CSeq* song);
    // A deep copy; null (nothing left behind) when memory is short.
    CSeq* CreateCopy() const;

    // The song-wide settings: shuttle, input and output properties,
    // metronome, MIDI echo, Now, has moved, clock source, PPQ, file type,
    // mark MIDI, the document texts and the comments pop-up flag. Nothing
    // the song owns as objects.
    void CopyPropsTo(CSeq* dest) const;
    void SwapPropsWith(CSeq* other);

    // The settings CopyPropsTo carries, one bit each, so that an undo step
    // can exchange only those its edit changed.
    enum EProp
    {
        PropShuttle = 0x1,
        PropInput = 0x2,
        PropOutput = 0x4,
        PropMetronome = 0x8,
        PropMidiEcho = 0x10,
        PropNow = 0x20,
        PropHasMoved = 0x40,
        PropClock = 0x80,
        PropPPQ = 0x100,
        PropFileType = 0x200,
        PropMarkMIDI = 0x400,
        PropTitle = 0x800,
        PropSubTitle = 0x1000,
        PropInstructions = 0x2000,
        PropAuthor = 0x4000,
        PropCopyright = 0x8000,
        PropKeywords = 0x10000,
        PropComments = 0x20000,
        PropCommentsPopup = 0x40000,
        PropAll = 0x7FFFF
    };
    // The settings (EProp bits) in which other differs from this song.
    unsigned DiffProps(const CSeq* other) const;
    // Exchanges with other only the settings of which (EProp bits).
    void SwapPropsWith(CSeq* other, unsigned which);

    // Uses map (owned by another song) instead of its own tempo map.
    void ShareTempoMap(CTempoMap* map);
    // Back to a new default map of its own; 1, or 0 when memory is short
    // (the song then has no tempo map and may only be destroyed).
    int UnshareTempoMap();
    int IsTempoMapShared() const { return m_bTempoMapShared; }

    // Time ---------------------------------------------------------------------

    // While this song plays, Now follows the transport's position.
    long GetNow() const;
    void SetNow(long now);
    // To the shuttle's rewind-to time when that is on and Now is elsewhere;
    // otherwise to 0.
    void Rewind();
    int GetHasMoved() const { return m_bHasMoved; }
    void SetHasMoved(int moved) { m_bHasMoved = moved; }
    long GetLastEventStartTime() const;
    long GetEndTime() const;

    // The PPQ the song accepts for n: 48, 72, 96, 120, 144, 168, 192, 216,
    // 240, 360, 384 or 480.
    static int FixPPQ(int n);
    // Rescales every time of the song from the current PPQ to n (a value
    // from FixPPQ). Times that no longer fit an event are held at the
    // largest time.
    void SetPPQ(int n);
    int GetPPQ() const override { return m_nPPQ; }
    // Ticks per MIDI clock.
    int GetPPQDiv24() const { return m_nPPQDiv24; }
    static int GetMinPPQ() { return 48; }
    static int GetMaxPPQ() { return 480; }
    Clock GetClockSource() const { return m_eClock; }
    // Refused while the transport plays this song.
    void SetClockSource(Clock clock);

    // What the song holds ----------------------------------------------------

    CIntToTrackPtrDict* GetTracks() { return &m_tracks; }
    const CIntToTrackPtrDict* GetTracks() const { return &m_tracks; }
    CIntToSysxBankPtrDict* GetSysxBanks() { return &m_sysxBanks; }
    CMeterMap* GetMeterMap() const override { return m_pMeterMap; }
    CTempoMap* GetTempoMap() const override { return m_pTempoMap; }
    CMarkerMap* GetMarkerMap() const { return m_pMarkerMap; }
    CMetronome* GetMetronome() { return &m_metronome; }
    CMidiEcho* GetMidiEcho() { return &m_midiEcho; }
    const CSeqInputProps* GetInputProps() const { return &m_inputProps; }
    const CSeqOutputProps* GetOutputProps() const { return &m_outputProps; }
    const CSeqShuttleProps* GetShuttleProps() const { return &m_shuttleProps; }
    // The records are changed as a whole; the play song's new settings go
    // to the sequencer core at once.
    void SetInputProps(const CSeqInputProps& props);
    void SetOutputProps(const CSeqOutputProps& props);
    void SetShuttleProps(const CSeqShuttleProps& props);
    CSeqChan2Track* GetChan2Track() { return &m_chan2Track; }
    CString* GetTitleString() { return &m_strTitle; }
    CString* GetSubTitleString() { return &m_strSubTitle; }
    CString* GetInstructionsString() { return &m_strInstructions; }
    CString* GetAuthorString() { return &m_strAuthor; }
    CString* GetCopyrightString() { return &m_strCopyright; }
    CString* GetKeywordsString() { return &m_strKeywords; }
    CString* GetCommentsString() { return &m_strComments; }
    int GetCommentsPopupOnFileOpen() const { return m_bCommentsPopup; }
    void SetCommentsPopupOnFileOpen(int popup) { m_bCommentsPopup = popup; }
    CSeqBagSet* GetBags() { return &m_bags; }
    CSeqAudBridge* GetSeqAudBridge() const { return m_pBridge; }
    FileType GetFileType() const { return m_nFileType; }
    void SetFileType(FileType type) { m_nFileType = type; }
    int GetMarkMIDI() const { return m_bMarkMIDI; }
    void SetMarkMIDI(int mark) { m_bMarkMIDI = mark; }

    // Song files -----------------------------------------------------------------

    // Reads a work file, Standard MIDI File or RMID file from the file's
    // position into this freshly created, empty song; path names the file
    // (older work files import their embedded audio from it). The song keeps
    // what was read before a failure; GetFileType tells the format.
    FileResult Load(CFile& file, const char* path);
    // Writes the song at the file's position in the format of GetFileType;
    // the file is neither truncated nor closed.
    FileResult Save(CFile& file);
    // Appends to paths the audio files a work file's audio chunk refers to
    // (lower case; with withNames, each stored name before its path). The
    // caller owns the strings.
    static FileResult GetAudioFileReferences(CFile& file, CStringPtrArray& paths, int withNames);

    // MIDI outputs -------------------------------------------------------------

    // Sends every bank with the auto-send flag, in ascending bank number.
    void SendAllSysxAutoBanks();
    // 1 when a device of the output port table caches patches.
    int RequiresPatchCaching() const;
    // Has each caching device of the port table drop its patches and load
    // those the song plays on it (the tracks' patches and patch events,
    // the drum keys of channel 10 and the metronome's). 0 when a device
    // could not hold them all; the other devices are still served.
    int CachePatches();

    // Audio tracks and effects -------------------------------------------------

    // 1 when the audio bridge holds an audio track.
    int HasAudio() const;
    // 1 while fewer audio tracks play (unmuted, not archived) than the
    // engine allows.
    int CanUnMuteAudioTrack() const;
    // Mutes playing audio tracks from the highest track down until no more
    // play than allowed, and sets the track-mute-changed flag.
    void LimitPlayingAudioTracks();
    // The flag, cleared by reading it.
    int GetTrackMuteChanged();
    void SetTrackMuteChanged() { m_bTrackMuteChanged = 1; }
    int GetFxLoopCount() const;
    // The effect loop at index (made when missing and create is set) and its
    // chain, through the non-null pointers, without a reference; 0 when there
    // is none.
    int GetFxLoop(int index, IFxLoop** pLoop, IFxChain** pChain, int create);

    int GetSoundFontFileName(int bank, const char** pName) const { return m_soundFonts.Get(bank, pName); }
    void SetSoundFontFileName(int bank, const char* name) { m_soundFonts.Set(bank, name); }
    void RemoveSoundFontFileName(int bank) { m_soundFonts.Remove(bank); }

    // What the maps and events ask of the song ---------------------------------

    void OnTempoMapRecalculated(CTempoMap* map) override;
    void OnTempoChanged(CTempoMap* map, int index) override;
    void OnTempoRatioChanged(CTempoMap* map, int value) override;
    long TickToSample(long tick, long sampleRate) const override;
    long SampleToTick(long sample, long sampleRate) const override;

    // The general heap of the utility library.
    static void* operator new(size_t bytes) noexcept;
    static void operator delete(void* block) noexcept;

private:
    CSeq();
    ~CSeq();
    CSeq(const CSeq&) = delete;
    CSeq& operator=(const CSeq&) = delete;

    // 1 while the transport plays this song: what would change its times
    // or free its objects is refused then.
    int isPlaying() const;
    // Frees the maps and bridge that exist, in reverse order of making.
    void destroyParts();

    CSeqAudBridge* m_pBridge;
    CIntToTrackPtrDict m_tracks;
    CIntToSysxBankPtrDict m_sysxBanks;
    CMeterMap* m_pMeterMap;
    CTempoMap* m_pTempoMap;
    int m_bTempoMapShared;
    CMarkerMap* m_pMarkerMap;
    CSeqShuttleProps m_shuttleProps;
    CSeqInputProps m_inputProps;
    CSeqOutputProps m_outputProps;
    CSeqChan2Track m_chan2Track;
    CMetronome m_metronome;
    CMidiEcho m_midiEcho;
    mutable long m_lNow;
    int m_bHasMoved;
    Clock m_eClock;
    int m_nPPQ;
    int m_nPPQDiv24;
    FileType m_nFileType;
    int m_bMarkMIDI;
    CString m_strTitle;
    CString m_strSubTitle;
    CString m_strInstructions;
    CString m_strAuthor;
    CString m_strCopyright;
    CString m_strKeywords;
    CString m_strComments;
    int m_bCommentsPopup;
    CSoundFontBanks m_soundFonts;
    CSeqBagSet m_bags;
    int m_bTrackMuteChanged;
};
