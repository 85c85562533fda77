// The reader's entry points: a Standard MIDI File, or a RIFF RMID file
// around one, read into a freshly made song.
#include "seqeng/files/smf/SmfReader.h"

#include <cstring>
#include <new>

#include "seqeng/files/smf/SmfByteReader.h"
#include "seqeng/files/smf/SmfFileReader.h"
#include "seqeng/files/smf/SmfSongTexts.h"

namespace
{
bool SmfReaderIsId(const char id[4], const char* expected)
{
    return std::memcmp(id, expected, 4) == 0;
}

CSeq::FileResult ReadSmfAt(CSmfByteReader& in, CSeq* song, long dataEnd, std::vector<SmfSongText>* texts = nullptr)
{
    try
    {
        CSmfFileReader reader(in, song, dataEnd);
        reader.KeepSongTexts(texts);
        return reader.Read();
    }
    catch (const std::bad_alloc&)
    {
        return CSeq::OutOfMemory;
    }
}

// Walks the sub-chunks of the RIFF form; the "data" chunk holds the MIDI
// file. Every size is checked against what the file holds.
CSeq::FileResult ReadRmidAt(CSmfByteReader& in, CSeq* song)
{
    const long start = in.GetPosition();
    char id[4];
    char form[4];
    uint32_t size;
    if (!in.ReadId(id) || !SmfReaderIsId(id, "RIFF") || !in.ReadLE32(&size) || !in.ReadId(form) || !SmfReaderIsId(form, "RMID"))
        return CSeq::BadFormat;
    const long long end = static_cast<long long>(start) + 8 + size;
    CSeq::FileResult result = CSeq::Ok;
    while (result == CSeq::Ok && in.GetPosition() < end)
    {
        uint32_t chunkSize;
        if (!in.ReadId(id) || !in.ReadLE32(&chunkSize))
            return CSeq::ReadError;
        const long dataStart = in.GetPosition();
        const unsigned long padded = chunkSize + (chunkSize & 1);
        if (chunkSize > static_cast<uint32_t>(in.BytesLeft()))
            return CSeq::ReadError;
        if (SmfReaderIsId(id, "data"))
        {
            result = ReadSmfAt(in, song, dataStart + static_cast<long>(chunkSize));
            // The walk goes on after the chunk by its size, whatever the MIDI
            // data left unread.
            if (result == CSeq::Ok && (!in.Seek(dataStart) || !in.Skip(padded)))
                result = CSeq::ReadError;
        }
        else if (!in.Skip(padded))
        {
            result = CSeq::ReadError;
        }
    }
    if (result == CSeq::Ok)
    {
        if (song->GetFileType() == CSeq::MidiFile0)
            song->SetFileType(CSeq::RiffMidi0);
        else if (song->GetFileType() == CSeq::MidiFile1)
            song->SetFileType(CSeq::RiffMidi1);
    }
    return result;
}
}

void ReadSmf(CFile& file, CSeq* song, CSeq::FileResult& result)
{
    LoadSmfOptions();
    CSmfByteReader in(file);
    result = ReadSmfAt(in, song, in.GetEnd());
    in.SyncFile();
}

void ReadSmfKeepingTexts(CFile& file, CSeq* song, CSeq::FileResult& result, std::vector<SmfSongText>* texts)
{
    LoadSmfOptions();
    CSmfByteReader in(file);
    result = ReadSmfAt(in, song, in.GetEnd(), texts);
    in.SyncFile();
}

void ReadRmid(CFile& file, CSeq* song, CSeq::FileResult& result)
{
    LoadSmfOptions();
    // A form without a "data" chunk is an empty song of this type.
    song->SetFileType(CSeq::RiffMidi0);
    CSmfByteReader in(file);
    result = ReadRmidAt(in, song);
    in.SyncFile();
}
