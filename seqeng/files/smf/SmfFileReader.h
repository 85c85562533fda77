// CSmfFileReader: one reading of a Standard MIDI File into a freshly made
// song: the header, the track chunks with their channel messages, meta
// events and system-exclusive groups, and what each chunk leaves at its end.
// One object per file; its per-chunk state starts afresh with every chunk.
// The class is split by concern: SmfChunkReader.cpp (header, chunk loop,
// where events go, time scaling), SmfTrackReader.cpp (one chunk, channel
// messages, the chunk's end), SmfMetaEvents.cpp (meta events, texts, lyrics)
// SmfSysxGroups.cpp (system-exclusive messages and banks), SmfConductor.cpp
// (tempo, meter, key and SMPTE offset of every chunk into the song's maps)
// and SmfSetupValues.cpp (patch, volume and pan that set a track up).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "seqeng/files/smf/SmfOpenNotes.h"
#include "seqeng/files/smf/SmfOptions.h"
#include "seqeng/files/smf/SmfSongTexts.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/events/RpnTranslator.h"
#include "seqeng/model/song/Seq.h"

class CSmfByteReader;
class CStream;
class CTrack;

class CSmfFileReader
{
public:
    // dataEnd: where the MIDI data ends (the file's end, or the end of an
    // RMID "data" chunk).
    CSmfFileReader(CSmfByteReader& in, CSeq* song, long dataEnd);

    // Reads the file from the reader's position; sets the song's file type
    // and gives the result. May throw std::bad_alloc.
    CSeq::FileResult Read();
    // With texts, the texts of the first chunk after time 0 go there
    // instead of becoming markers.
    void KeepSongTexts(std::vector<SmfSongText>* texts) { m_pSongTexts = texts; }
    // Gives the streams it filled their usual capacity back.
    ~CSmfFileReader();

    CSmfFileReader(const CSmfFileReader&) = delete;
    CSmfFileReader& operator=(const CSmfFileReader&) = delete;

private:
    // The system-exclusive messages waiting to be stored together.
    struct SysxGroup
    {
        bool pending;
        uint64_t fileTime;        // of its first message
        bool joined;              // holds more than one message
        bool awaitsContinuation;  // its last message has no closing F7 yet
        std::vector<uint8_t> bytes;
    };
    // A tempo, time signature, key signature or SMPTE offset, kept until
    // every chunk is read: the maps take them in time order whatever chunk
    // they came from.
    struct ConductorEvent
    {
        uint64_t fileTime;
        int chunk;
        uint8_t type;
        uint8_t data[5];
    };
    struct CachedTrack
    {
        int number;
        CTrack* track;
        CStream* stream;
    };
    // A stream being filled, with the auto-shrink setting it had before.
    struct FilledStream
    {
        CStream* stream;
        int autoShrink;
    };

    // SmfChunkReader.cpp
    bool readHeader();
    void readChunks();
    long songTime(uint64_t fileTime) const;
    long now() const { return songTime(m_ullTime); }
    // TrackForEvent: the first stream of track number, made when absent;
    // null when it cannot be had.
    CStream* streamFor(int number, CTrack** track = nullptr);
    // Takes the stream of track number into the reading: its array stops
    // shrinking, and a new stream gets room for the messages the chunk
    // holds for it.
    bool startFilling(CStream* stream, int number);
    // Room for one more event, grown by doubling.
    void makeRoom(CStream* stream);
    int chunkTrackNumber() const { return m_nChunk < 0 ? 0 : m_nChunk; }
    // Format 0 spreads channels over tracks; the other formats keep a chunk
    // in one track.
    int trackNumberFor(int chan) const { return m_nFormat == 0 ? chan : chunkTrackNumber(); }
    int runningChan() const { return m_bRunning & 0x0F; }
    bool append(CStream* stream, const CEvent& event);
    void fail(CSeq::FileResult result)
    {
        if (m_result == CSeq::Ok)
            m_result = result;
    }
    void noteEarliest(long time)
    {
        if (time < m_lEarliest)
            m_lEarliest = time;
    }

    // SmfTrackReader.cpp
    bool readTrack(uint32_t length);
    bool isTrueChunkEnd();
    void readChannelMessage(uint8_t byte);
    void readNote(CStream* stream, int status, int chan, int key, int vel, long time);
    void readController(CStream* stream, int chan, int number, int value, long time);
    void readPatch(CStream* stream, int chan, int patch, long time);
    void endChunk();
    void closeOpenNotes(long time);
    void moveStartTextsToComments();

    // SmfMetaEvents.cpp
    bool readMeta();
    bool readText(std::string* text);
    bool readFixed(uint8_t* data, unsigned count);
    void readName(const std::string& text);
    void readLyric(std::string text);
    void addMarker(const std::string& text, int locked, long time);
    void addTextEvent(const std::string& text, long time);
    void readPort(bool cable);
    void appendToComments(std::string text);

    // SmfConductor.cpp
    void readConductorEvent(uint8_t type);
    void applyConductorEvents();
    void applyTempo(const ConductorEvent& event);
    void applySmpteOffset(const ConductorEvent& event);
    void applyMeterOrKey(const ConductorEvent& event);

    // SmfSetupValues.cpp
    void takeSetupValues();
    void placeMarkers();

    // SmfSysxGroups.cpp
    void readSysx();
    void readSysxPacket();
    void storeSysxGroup();
    // Whether a group of messages from fileTime is set-up data, before the
    // music, rather than timed changes inside it.
    bool isSetupGroup(uint64_t fileTime) const;

    CSmfByteReader& m_in;
    CSeq* m_pSeq;
    const SmfOptions& m_options;
    long m_lDataEnd;
    CSeq::FileResult m_result;

    // Per file.
    int m_nFormat;
    unsigned m_uDivision;
    int m_nPPQ;
    bool m_bTitleTaken;
    int m_nNextBank;
    int m_nChunk; // -1 for the first chunk
    int m_nChunkCount; // the header's chunk count
    CSmfOpenNotes m_openNotes;
    CachedTrack m_cache[16];
    // The file's first note in file ticks: set-up data lies before it.
    uint64_t m_ullFirstNote;
    std::vector<ConductorEvent> m_conductor;
    // Markers wait for the tempo map too: a locked marker keeps its place
    // in real time, which the tempos give.
    struct PendingMarker
    {
        std::string text;
        int locked;
        long time;
    };
    std::vector<PendingMarker> m_markers;
    std::vector<SmfSongText>* m_pSongTexts;
    std::vector<FilledStream> m_filled;

    // Per chunk.
    int m_anChunkMessages[16]; // its channel messages by channel, counted ahead
    uint64_t m_ullTime; // running time in file ticks
    uint8_t m_bRunning; // running status, 0 for none
    int m_nPort;        // 255: none
    int m_nChanTracker; // 16 none yet, 0..15 one channel, 17 several
    bool m_bSetup;
    bool m_bForceAutoSend;
    long m_lEarliest;
    SysxGroup m_group;
    RpnTranslator m_rpn;
    CStream* m_pLastLyricStream;
    int m_nLastLyric;
    // Bytes that no message frames were met: a data byte before any status,
    // a system-common byte, a status byte where a data byte was due. The
    // reader cannot tell where the next event starts after one of them.
    bool m_bUnframedBytes;
};

// Every CR, LF, CR LF or LF CR of the text becomes CR LF.
void NormalizeLineBreaks(std::string& text);
