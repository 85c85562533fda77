// Helpers of the MIDI file tests: Standard MIDI File images built byte by
// byte, a song read from one, and the options held for one test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "ByteFile.h"
#include "seqeng/files/smf/SmfOptions.h"
#include "seqeng/files/smf/SmfReader.h"
#include "seqeng/files/smf/SmfWriter.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"

namespace SmfTest
{
typedef std::vector<uint8_t> Bytes;

inline Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

inline Bytes VarLen(uint32_t value)
{
    Bytes bytes{static_cast<uint8_t>(value & 0x7F)};
    while (value >>= 7)
        bytes.insert(bytes.begin(), static_cast<uint8_t>(0x80 | (value & 0x7F)));
    return bytes;
}

inline Bytes BE32(uint32_t v)
{
    return {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
            static_cast<uint8_t>(v)};
}

inline Bytes LE32(uint32_t v)
{
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}

inline Bytes Id(const char* id)
{
    return Bytes(id, id + 4);
}

inline Bytes Header(int format, int chunks, int division)
{
    return Cat({Id("MThd"), BE32(6),
                {static_cast<uint8_t>(format >> 8), static_cast<uint8_t>(format), static_cast<uint8_t>(chunks >> 8),
                 static_cast<uint8_t>(chunks), static_cast<uint8_t>(division >> 8), static_cast<uint8_t>(division)}});
}

// A track chunk of the events, closed by an end-of-track event unless told.
inline Bytes Track(const Bytes& events, bool endOfTrack = true)
{
    Bytes body = events;
    if (endOfTrack)
        body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
    return Cat({Id("MTrk"), BE32(static_cast<uint32_t>(body.size())), body});
}

// One event: its delta and its bytes.
inline Bytes Ev(uint32_t delta, const Bytes& bytes)
{
    return Cat({VarLen(delta), bytes});
}

inline Bytes Meta(uint32_t delta, int type, const std::string& text)
{
    return Cat({VarLen(delta), {0xFF, static_cast<uint8_t>(type)}, VarLen(static_cast<uint32_t>(text.size())),
                Bytes(text.begin(), text.end())});
}

// F0, the length and the bytes after the F0 (the closing F7 included).
inline Bytes Sysx(uint32_t delta, const Bytes& body, uint8_t status = 0xF0)
{
    return Cat({VarLen(delta), {status}, VarLen(static_cast<uint32_t>(body.size())), body});
}

// A format 1 file of the conductor chunk and the track chunks.
inline Bytes Format1(int division, std::initializer_list<Bytes> chunks)
{
    Bytes file = Header(1, static_cast<int>(chunks.size()), division);
    for (const Bytes& chunk : chunks)
        file.insert(file.end(), chunk.begin(), chunk.end());
    return file;
}

inline Bytes Riff(const Bytes& body)
{
    return Cat({Id("RIFF"), LE32(static_cast<uint32_t>(body.size() + 4)), Id("RMID"), body});
}

inline Bytes RiffChunk(const char* id, const Bytes& data)
{
    Bytes chunk = Cat({Id(id), LE32(static_cast<uint32_t>(data.size())), data});
    if (data.size() & 1)
        chunk.push_back(0);
    return chunk;
}

// The options as they were when the test began come back at its end.
class SmfOptionsGuard
{
public:
    SmfOptionsGuard() : m_saved(GetSmfOptions()) {}
    ~SmfOptionsGuard() { SetSmfOptions(m_saved); }
    SmfOptionsGuard(const SmfOptionsGuard&) = delete;
    SmfOptionsGuard& operator=(const SmfOptionsGuard&) = delete;

private:
    SmfOptions m_saved;
};

inline SmfOptions DefaultSmfOptions()
{
    SmfOptions options;
    options.rolandStyleLyrics = 1;
    options.generalMidiSmfs = 1;
    options.useSysxBanksInSetup = 1;
    options.bankSysxInSameBeat = 1;
    options.forceGmSystem = 0;
    options.useCableMetaEvents = 1;
    options.lyricTrack = 3;
    return options;
}

// A fresh song per test, read from images with the default options.
class SmfSongTest : public ::testing::Test
{
protected:
    SmfSongTest() { SetSmfOptions(DefaultSmfOptions()); }
    ~SmfSongTest() override { CSeq::Destroy(song); }

    CSeq::FileResult Read(const Bytes& bytes)
    {
        CSeq::Destroy(song);
        song = CSeq::Create();
        ByteFile file(bytes);
        CSeq::FileResult result = CSeq::Ok;
        ReadSmf(file, song, result);
        return result;
    }
    CSeq::FileResult ReadRiff(const Bytes& bytes)
    {
        CSeq::Destroy(song);
        song = CSeq::Create();
        ByteFile file(bytes);
        CSeq::FileResult result = CSeq::Ok;
        ReadRmid(file, song, result);
        return result;
    }
    CTrack* TrackOf(int number) const
    {
        CTrack* track = nullptr;
        song->GetTracks()->Lookup(number, &track);
        return track;
    }
    // The first stream of the track; fails the test when there is none.
    CStream* StreamOf(int number) const
    {
        CTrack* track = TrackOf(number);
        if (!track || track->GetStreams()->GetCount() == 0)
        {
            ADD_FAILURE() << "track " << number << " has no stream";
            return nullptr;
        }
        return track->GetStreams()->GetAt(0);
    }
    std::vector<CEvent> EventsOf(int number) const
    {
        std::vector<CEvent> events;
        if (CStream* stream = StreamOf(number))
            for (int i = 0; i < stream->GetLength(); ++i)
                events.push_back(stream->GetAt(i));
        return events;
    }

    SmfOptionsGuard optionsGuard;
    CSeq* song = CSeq::Create();
};
}
