// The writer's entry points: a song as a Standard MIDI File of format 0 (one
// chunk of everything) or 1 (a chunk of song data, then one per track), or as
// a RIFF RMID file around one.
#include "seqeng/files/smf/SmfWriter.h"

#include <new>
#include <vector>

#include "util/files/File.h"
#include "util/files/MemFile.h"
#include "seqeng/files/bundle/GlobalBlock.h"
#include "seqeng/files/smf/SmfChunkWriter.h"
#include "seqeng/files/smf/SmfReader.h"
#include "seqeng/files/smf/SmfSongTexts.h"
#include "seqeng/files/smf/SmfWriterScratch.h"
#include "seqeng/model/tracks/Track.h"

namespace
{
bool WriteHeader(CFile& file, int format, int chunks, int ppq)
{
    const uint8_t header[14] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, static_cast<uint8_t>(format),
                                static_cast<uint8_t>(chunks >> 8), static_cast<uint8_t>(chunks),
                                static_cast<uint8_t>(ppq >> 8), static_cast<uint8_t>(ppq)};
    return file.Write(header, 14) == 14;
}

CSeq::FileResult WriteSmf(CFile& file, CSeq* song, int format, const std::vector<SmfSongText>* texts = nullptr)
{
    LoadSmfOptions();
    try
    {
        const CIntToTrackPtrDict* tracks = song->GetTracks();
        CSmfScratchSong scratch(song, PlanSetupMeasure(song));
        if (texts)
            scratch.AddSongTexts(*texts);
        const int chunks = format == 0 ? 1 : tracks->GetCount() + 1;
        if (!WriteHeader(file, format, chunks, song->GetPPQ()))
            return CSeq::WriteError;
        if (format == 0)
        {
            for (int t = 0; t < tracks->GetCount(); ++t)
                if (!scratch.MergeTrack(tracks->GetAt(t)))
                    return CSeq::OutOfMemory;
            scratch.Sort();
            return CSmfChunkWriter(scratch, true).Write(file);
        }
        // The song-data chunk carries no events of any track.
        CSeq::FileResult result = CSmfChunkWriter(scratch, true).Write(file);
        for (int t = 0; t < tracks->GetCount() && result == CSeq::Ok; ++t)
        {
            scratch.EmptyStream();
            if (!scratch.MergeTrack(tracks->GetAt(t)))
                return CSeq::OutOfMemory;
            scratch.Sort();
            result = CSmfChunkWriter(scratch, false).Write(file);
        }
        return result;
    }
    catch (const std::bad_alloc&)
    {
        return CSeq::OutOfMemory;
    }
}

// A song written as a format 0 file, into memory: the file's bytes.
CSeq::FileResult WriteSmf0Image(CSeq* song, const std::vector<SmfSongText>* texts, std::vector<uint8_t>& bytes)
{
    const long start = 4096;
    CGlobalBlock block(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, start));
    if (!block.Get())
        return CSeq::OutOfMemory;
    CMemFile image(start);
    image.Open(static_cast<unsigned char*>(GlobalLock(block.Get())), start);
    const CSeq::FileResult result = WriteSmf(image, song, 0, texts);
    const long length = image.GetPosition();
    unsigned char* data = nullptr;
    long size = 0;
    image.Close(&data, &size);
    if (data)
        block.Moved(GlobalHandle(data));
    if (result != CSeq::Ok) // a memory block that cannot grow
        return result == CSeq::WriteError ? CSeq::OutOfMemory : result;
    bytes.assign(data, data + length);
    return CSeq::Ok;
}

// The song that a format 0 file's bytes open as, its texts after the start
// kept apart; false when they do not read.
bool ReadSmf0Image(std::vector<uint8_t>& bytes, CSeq* song, std::vector<SmfSongText>* texts)
{
    CMemFile image;
    image.Open(bytes.data(), static_cast<long>(bytes.size()));
    CSeq::FileResult read = CSeq::Ok;
    ReadSmfKeepingTexts(image, song, read, texts);
    unsigned char* data = nullptr;
    long size = 0;
    image.Close(&data, &size);
    return read == CSeq::Ok;
}

// A format 0 file is read as one track per channel: the set-up values of
// all the tracks of a channel become that track's properties, the events of
// one time come back in channel order, and system-exclusive data goes to
// the track of the channel last played before it. So the song is written
// into memory and read back, and what is read is written again, until the
// bytes are those they were read from: the song as the file will open,
// which saved again gives the same file. Its texts are read back apart and
// written as texts where the markers of their time are: programs that read
// the file find them as texts (a player of sung syllables, say), though the
// file opens with them as markers. Should the bytes not read back, the song
// itself is written.
CSeq::FileResult WriteSmf0AsOpened(CFile& file, CSeq* song)
{
    // Each round but the first reads the bytes of a song read from bytes:
    // a file settles in one or two.
    const int MostRounds = 4;
    try
    {
        std::vector<uint8_t> image;
        CSeq::FileResult result = WriteSmf0Image(song, nullptr, image);
        for (int round = 0; round < MostRounds && result == CSeq::Ok; ++round)
        {
            CSeq* opened = CSeq::Create();
            if (!opened)
                return CSeq::OutOfMemory;
            std::vector<SmfSongText> texts;
            std::vector<uint8_t> again;
            const bool read = ReadSmf0Image(image, opened, &texts);
            if (read)
                result = WriteSmf0Image(opened, &texts, again);
            CSeq::Destroy(opened);
            if (!read || again == image)
                break;
            image.swap(again);
        }
        if (result != CSeq::Ok)
            return result;
        const long length = static_cast<long>(image.size());
        return file.Write(image.data(), length) == length ? CSeq::Ok : CSeq::WriteError;
    }
    catch (const std::bad_alloc&)
    {
        return CSeq::OutOfMemory;
    }
}

bool WriteLE32At(CFile& file, long position, uint32_t value)
{
    const long end = file.GetPosition();
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    return file.Seek(position, CFile::FromStart) == position && file.Write(bytes, 4) == 4 &&
           file.Seek(end, CFile::FromStart) == end;
}
}

void WriteSmf0(CFile& file, CSeq* song, CSeq::FileResult& result)
{
    result = WriteSmf0AsOpened(file, song);
}

void WriteSmf1(CFile& file, CSeq* song, CSeq::FileResult& result)
{
    result = WriteSmf(file, song, 1);
}

void WriteRmid(CFile& file, CSeq* song, int format, CSeq::FileResult& result)
{
    const uint8_t head[20] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'R', 'M', 'I', 'D', 'd', 'a', 't', 'a', 0, 0, 0, 0};
    const long riffSize = file.GetPosition() + 4;
    const long dataSize = riffSize + 12;
    if (riffSize < 4 || file.Write(head, 20) != 20)
    {
        result = CSeq::WriteError;
        return;
    }
    result = format == 0 ? WriteSmf0AsOpened(file, song) : WriteSmf(file, song, 1);
    if (result != CSeq::Ok)
        return;
    // Each size counts what follows it; an odd chunk gets a pad byte that
    // the form's size counts too.
    long end = file.GetPosition();
    const uint8_t pad = 0;
    if (!WriteLE32At(file, dataSize, static_cast<uint32_t>(end - dataSize - 4)) ||
        (((end - dataSize - 4) & 1) && file.Write(&pad, 1) != 1))
    {
        result = CSeq::WriteError;
        return;
    }
    end = file.GetPosition();
    if (!WriteLE32At(file, riffSize, static_cast<uint32_t>(end - riffSize - 4)))
        result = CSeq::WriteError;
}
