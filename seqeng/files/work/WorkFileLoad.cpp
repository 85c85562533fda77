// CSeq::Load: format detection, the work file's record loop and the passes
// that follow it.
#include "seqeng/files/work/WorkFileLoad.h"

#include <cstring>

#include "seqeng/files/smf/SmfReader.h"
#include "seqeng/files/work/WorkAudioStatus.h"
#include "seqeng/files/work/WorkFileFormat.h"
#include "seqeng/files/work/WorkLoadContext.h"
#include "seqeng/files/work/WorkPostLoad.h"
#include "seqeng/files/work/WorkReader.h"
#include "seqeng/files/work/WorkRecordTable.h"
#include "util/files/File.h"

namespace
{
// Reads exactly count bytes; a short read gives ReadError.
bool ReadAll(CFile& file, void* buffer, long count, CSeq::FileResult& result)
{
    if (file.Read(buffer, count) == count)
        return true;
    result = CSeq::ReadError;
    return false;
}

// MIDI files store numbers with the high byte first, unlike the work file: 00 00 00 06 gives 6. Up
// to four bytes fit the result.
uint32_t BigEndian(const uint8_t* bytes, int count)
{
    uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

bool SeekTo(CFile& file, long position)
{
    return file.Seek(position, CFile::FromStart) == position;
}

// Everything but the current version maps to the older type, so callers check the version first.
CSeq::FileType TypeOfVersion(int version)
{
    return version == WorkFile::VersionCurrent ? CSeq::WorkFile : CSeq::WorkFileV2;
}
}

int ReadWorkFileHeader(CFile& file, CSeq::FileResult& result)
{
    char magic[sizeof WorkFile::Magic];
    // Data too short for the magic is simply another kind of file and leaves the result alone, so
    // Load can go on to the other probes.
    if (file.Read(magic, sizeof magic) != static_cast<long>(sizeof magic) ||
        std::memcmp(magic, WorkFile::Magic, sizeof magic) != 0)
        return WorkFile::NoVersion;
    uint8_t end = 0;
    // After the magic a short read is an error, while a wrong byte still just gives NoVersion.
    if (!ReadAll(file, &end, 1, result) || end != WorkFile::MagicEnd)
        return WorkFile::NoVersion;
    uint8_t version[2];
    if (!ReadAll(file, version, 2, result))
        return WorkFile::NoVersion;
    // Low byte first: 00 03 gives 0x0300. An unknown version is returned as it is, for the caller
    // to judge.
    return version[0] | (version[1] << 8);
}

bool IsMidiFile(CFile& file, CSeq::FileResult& result, int* format)
{
    const long start = file.GetPosition();
    uint8_t tag[4], length[4], kind[2];
    // The header chunk must announce at least 6 bytes and a format from 0 to 2. A short read sets
    // ReadError besides answering no; Load replaces it with BadFormat when no other probe matches.
    bool yes = ReadAll(file, tag, 4, result) && std::memcmp(tag, "MThd", 4) == 0 &&
               ReadAll(file, length, 4, result) && BigEndian(length, 4) > 5 && ReadAll(file, kind, 2, result) &&
               result == CSeq::Ok && BigEndian(kind, 2) <= 2;
    if (yes)
        *format = static_cast<int>(BigEndian(kind, 2));
    SeekTo(file, start);
    return yes;
}

bool IsRiffMidiFile(CFile& file, CSeq::FileResult& result)
{
    const long start = file.GetPosition();
    uint8_t tag[4], size[4], form[4];
    // The size is read only to get past it; its value is not checked.
    bool yes = file.Read(tag, 4) == 4 && std::memcmp(tag, "RIFF", 4) == 0 && ReadAll(file, size, 4, result) &&
               file.Read(form, 4) == 4 && std::memcmp(form, "RMID", 4) == 0;
    SeekTo(file, start);
    return yes;
}

void ReadWorkFileRecords(CFile& file, CSeq* song, LoadContext& context, CSeq::FileResult& result)
{
    const int version = ReadWorkFileHeader(file, result);
    if (result != CSeq::Ok)
        return;
    if (version != WorkFile::VersionCurrent && version != WorkFile::VersionOlder)
    {
        result = CSeq::BadFormat;
        return;
    }
    song->SetFileType(TypeOfVersion(version));
    CWorkReader in(file, result);
    CWorkLoad load = {in, song, context};
    if (in.Begin())
    {
        while (in.IsOk())
        {
            const uint8_t id = in.U8();
            // The end record has no length, so the loop has to leave before BeginRecord would try
            // to read one.
            if (!in.IsOk() || id == WorkFile::RecEnd)
                break;
            const WorkRecordReader reader = FindWorkRecordReader(id);
            // BeginRecord stands first in the test so that it runs even for an id without a
            // reader; with EndRecord after it, an unknown record is passed over and the loop goes
            // on.
            if (in.BeginRecord() && reader)
                reader(load);
            in.EndRecord();
        }
    }
    // Clip ids never link across files.
    context.m_linkedClips.RemoveAll();
}

// Probes the data, hands it to the matching reader, then runs the passes that need the whole song.
// Each probe and reader starts from the position the file had on entry, which need not be 0.
CSeq::FileResult CSeq::Load(CFile& file, const char* path)
{
    LoadContext context(path);
    ClearAudioStatus();
    FileResult result = Ok;

    const long start = file.GetPosition();
    if (start < 0)
        return ReadError;
    const int version = ReadWorkFileHeader(file, result);
    if (!SeekTo(file, start))
        result = WriteError;
    if (result == Ok)
    {
        int format = 0;
        if (version == WorkFile::VersionCurrent || version == WorkFile::VersionOlder)
        {
            SetFileType(TypeOfVersion(version));
            ReadWorkFileRecords(file, this, context, result);
        }
        else if (IsMidiFile(file, result, &format))
        {
            SetFileType(format == 0 ? MidiFile0 : MidiFile1);
            if (SeekTo(file, start))
                ReadSmf(file, this, result);
            else
                result = WriteError;
        }
        else if (IsRiffMidiFile(file, result))
        {
            SetFileType(RiffMidi0);
            if (SeekTo(file, start))
                ReadRmid(file, this, result);
            else
                result = WriteError;
        }
        else
        {
            result = BadFormat;
        }
        // Loop counts wait until the records are read, since the copies depend on the meter map,
        // the clips and the last event of the song. This also runs after a failed read;
        // ExpandTrackLoops leaves an earlier failure in place.
        if (!context.m_loopCounts.IsEmpty())
            ExpandTrackLoops(this, context, result);
    }
    // One result has to stand for several warnings, so a failure wins, then missing audio, then
    // shortened loops, then the rate mismatch.
    if (result == Ok)
    {
        if (context.m_bAudioMissing)
            result = AudioMissing;
        else if (context.m_bLoopsTruncated)
            result = LoopsTruncated;
        else if (context.m_bRateMismatch)
            result = ClipboardRateMismatch;
        else if (context.m_lWaveVelocityScale == 0)
            ConvertWaveVelocities(this);
    }
    return result;
}
