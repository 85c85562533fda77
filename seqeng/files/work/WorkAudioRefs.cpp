// CSeq::GetAudioFileReferences: the wave files a work file's audio chunk
// refers to, found without loading the song (for the host's bundle writer
// and its cleaner of the audio folder).
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "audio/engine/archive/AudArchive.h"
#include "audio/engine/settings/StringPtrArray.h"
#include "seqeng/files/work/WorkAudioStatus.h"
#include "seqeng/files/work/WorkFileFormat.h"
#include "seqeng/files/work/WorkFileLoad.h"
#include "seqeng/files/work/WorkReader.h"
#include "util/strings/String.h"

namespace
{
// Appends a lower-case copy of text; false when memory is short.
bool AppendLowerCase(CSeq::CStringPtrArray& paths, const CString* text)
{
    CString* copy = new CString(text ? static_cast<const char*>(*text) : "");
    if (!copy)
        return false;
    if (copy->GetLength() > 0)
        CharLowerA(&(*copy)[0]);
    if (paths.InsertAt(-1, copy))
        return true;
    delete copy;
    return false;
}

void FreeStrings(CSeq::CStringPtrArray& strings)
{
    for (int i = 0; i < strings.GetCount(); ++i)
        delete strings.GetAt(i);
    strings.RemoveAll();
}

// The audio chunk's references: each one's stored name (when asked for) and
// its resolved path.
void AppendChunkReferences(CWorkReader& in, CSeq::CStringPtrArray& paths, int withNames,
                           CSeq::FileResult& result)
{
    CSeq::CStringPtrArray resolved, names;
    CAudArchive::GetFileRefs(in.GetFile(), resolved, names);
    MapAudioStatus(result, nullptr);
    for (int i = 0; i < resolved.GetCount() && result == CSeq::Ok; ++i)
    {
        if ((withNames && !AppendLowerCase(paths, names.GetAt(i))) || !AppendLowerCase(paths, resolved.GetAt(i)))
            result = CSeq::OutOfMemory;
    }
    FreeStrings(resolved);
    FreeStrings(names);
    in.Resync();
}
}

CSeq::FileResult CSeq::GetAudioFileReferences(CFile& file, CStringPtrArray& paths, int withNames)
{
    ClearAudioStatus();
    FileResult result = Ok;
    const int version = ReadWorkFileHeader(file, result);
    if (result != Ok)
        return result;
    // The older version embeds its audio.
    if (version == WorkFile::VersionOlder)
        return Ok;
    if (version != WorkFile::VersionCurrent)
        return BadFormat;

    CWorkReader in(file, result);
    if (!in.Begin())
        return result;
    while (in.IsOk())
    {
        const uint8_t id = in.U8();
        if (!in.IsOk() || id == WorkFile::RecEnd)
            break;
        if (!in.BeginRecord())
            break;
        if (id == WorkFile::RecAudioChunk)
        {
            AppendChunkReferences(in, paths, withNames, result);
            in.EndRecord();
            break;
        }
        in.EndRecord();
    }
    return result;
}
