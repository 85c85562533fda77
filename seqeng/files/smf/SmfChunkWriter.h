// CSmfChunkWriter: one track chunk of a MIDI file being written. It merges
// the scratch song's meter/key, tempo and marker changes (in the song-data
// chunk), the pending note-offs, the scratch stream's events and its lyrics
// in time order, with running status, and writes the chunk with its length.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "seqeng/files/smf/SmfNoteOffs.h"
#include "seqeng/files/smf/SmfOptions.h"
#include "seqeng/model/song/Seq.h"

class CFile;
class CEvent;
class CSmfScratchSong;

class CSmfChunkWriter
{
public:
    CSmfChunkWriter(const CSmfScratchSong& scratch, bool songData);

    // WriteSmfTrack: builds the chunk and writes it at the file's position.
    // May throw std::bad_alloc.
    CSeq::FileResult Write(CFile& file);

    // The chunk's bytes after its header (for the tests of single items).
    const std::vector<uint8_t>& GetBytes() const { return m_out; }

    // The items, each written at time (its delta measured from the last
    // written time).
    void WriteSysxPackets(const uint8_t* bytes, unsigned long length, long time);
    bool WritePortMeta(int port, long time);
    void WriteLyricMeta(long time, const char* text);

    CSmfChunkWriter(const CSmfChunkWriter&) = delete;
    CSmfChunkWriter& operator=(const CSmfChunkWriter&) = delete;

private:
    void writeSongData();
    void writeTrackData();
    void writeComments();
    void mergeItems();
    void writeMeter(size_t index);
    void writeEvent(const CEvent& event);
    // A SysxData event and the pieces of its message that follow it; next
    // is the scratch index after the event, moved past the pieces taken.
    void writeSysxData(const CEvent& event, int& next);
    void writeChannelMessage(int status, long time, const uint8_t* data, int count);
    void writeParameter(const CEvent& event, int numberHigh, int numberLow);

    // The delta of an item at time; the time becomes the last written one.
    void beginItem(long time);
    void writeMeta(long time, int type, const uint8_t* data, unsigned long length);
    void writeText(long time, int type, const std::string& text);
    void put(uint8_t byte) { m_out.push_back(byte); }
    void putVarLen(uint32_t value);

    const CSmfScratchSong& m_scratch;
    const SmfOptions& m_options;
    bool m_bSongData;
    std::vector<uint8_t> m_out;
    long m_lLastTime;
    uint8_t m_bRunning;
    int m_nLastTop;
    int m_nLastBottom;
    int m_nLastKey;
    CSmfNoteOffHeap m_noteOffs;
};
