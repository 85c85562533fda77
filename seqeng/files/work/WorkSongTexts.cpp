// The records of the song's texts and named data: comments (8), the
// file-information strings and bags (26), the fader bag (25) and the
// SoundFont bank names (55).
#include "seqeng/files/work/WorkSongRecords.h"

#include <cstring>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "seqeng/files/work/WorkFileFormat.h"
#include "seqeng/files/work/WorkLoadContext.h"
#include "seqeng/files/work/WorkReader.h"
#include "seqeng/files/work/WorkWriter.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/song/SeqBagSet.h"
#include "util/memory/UtilHeap.h"
#include "util/strings/String.h"

using namespace WorkFile;

namespace
{
enum
{
    CommentsMaxBytes = 65535,
    SoundFontSlots = 128
};
const char PopupMark = '@';
// A new song's title: a song saved without a title record reads back with
// it, so it is not written.
const char DefaultTitle[] = "untitled";

struct InfoString
{
    const char* name;
    CString* (CSeq::*get)();
};
// In the order they are written.
const InfoString g_infoStrings[] = {
    {"Title", &CSeq::GetTitleString},         {"Subtitle", &CSeq::GetSubTitleString},
    {"Instructions", &CSeq::GetInstructionsString}, {"Author", &CSeq::GetAuthorString},
    {"Copyright", &CSeq::GetCopyrightString}, {"Keywords", &CSeq::GetKeywordsString},
};

// A bag of the name holding the bytes left in the record; none for no
// bytes. A second bag of one name is a value the song cannot hold.
void ReadBag(CWorkLoad& load, const char* name)
{
    CWorkReader& in = load.m_in;
    const long length = in.BytesLeft();
    if (!in.IsOk() || length <= 0)
        return;
    CSeqBagSet* bags = load.m_pSong->GetBags();
    if (bags->Find(name, nullptr))
    {
        in.Fail(CSeq::BadData);
        return;
    }
    CSeqBag* bag = CSeqBag::Create();
    if (!bag)
    {
        in.Fail(CSeq::OutOfMemory);
        return;
    }
    bag->SetName(name);
    const int read = bag->ReadFromFile(in.GetFile(), length);
    in.Resync();
    // Appended, so that the bags keep the order in which they were saved.
    if (!read || !bags->InsertAt(-1, bag))
    {
        CSeqBag::Destroy(bag);
        in.Fail(CSeq::OutOfMemory);
    }
}

// Each CR LF pair becomes LF, in place.
void JoinLineEnds(char* text)
{
    char* to = text;
    for (const char* from = text; *from; ++from)
        if (!(from[0] == '\r' && from[1] == '\n'))
            *to++ = *from;
    *to = '\0';
}
}

void ReadCommentsRecord(CWorkLoad& load)
{
    CWorkReader& in = load.m_in;
    const unsigned n = in.U16();
    if (!in.IsOk())
        return;
    if (!in.CanHold(n, 1))
    {
        in.Fail(CSeq::ReadError);
        return;
    }
    char* stored = static_cast<char*>(UtilAlloc(n + 1));
    // Each LF may become CR LF.
    char* text = static_cast<char*>(UtilAlloc(2 * n + 1));
    if (stored && text && in.Read(stored, static_cast<long>(n)))
    {
        stored[n] = '\0';
        const char* from = stored;
        if (*from == PopupMark)
        {
            load.m_pSong->SetCommentsPopupOnFileOpen(1);
            ++from;
        }
        char* to = text;
        for (; *from; ++from)
        {
            if (*from == '\n')
                *to++ = '\r';
            *to++ = *from;
        }
        *to = '\0';
        OemToCharA(text, text);
        *load.m_pSong->GetCommentsString() = text;
    }
    else if (in.IsOk())
    {
        in.Fail(CSeq::OutOfMemory);
    }
    UtilFree(stored);
    UtilFree(text);
}

void WriteCommentsRecord(CWorkWriter& out, CSeq* song)
{
    const CString& comments = *song->GetCommentsString();
    const int popup = song->GetCommentsPopupOnFileOpen() ? 1 : 0;
    if (comments.IsEmpty() && !popup)
        return;
    // n counts the at sign, the text before its line ends are joined and a
    // terminator; a longer text is cut.
    long length = comments.GetLength();
    if (length + popup + 1 > CommentsMaxBytes)
        length = CommentsMaxBytes - popup - 1;
    const long n = length + popup + 1;
    char* bytes = static_cast<char*>(UtilAlloc(static_cast<size_t>(n)));
    if (!bytes)
    {
        out.Fail(CSeq::OutOfMemory);
        return;
    }
    std::memset(bytes, 0, static_cast<size_t>(n));
    if (popup)
        bytes[0] = PopupMark;
    std::memcpy(bytes + popup, static_cast<const char*>(comments), static_cast<size_t>(length));
    CharToOemA(bytes, bytes);
    JoinLineEnds(bytes);
    out.Record(RecComments, n + 2);
    out.U16(static_cast<unsigned>(n));
    out.Write(bytes, n);
    UtilFree(bytes);
}

void ReadNamedBagRecord(CWorkLoad& load)
{
    char name[CSeqBag::NameSize + 1];
    if (!load.m_in.Read(name, CSeqBag::NameSize))
        return;
    name[CSeqBag::NameSize] = '\0';
    for (const InfoString& info : g_infoStrings)
    {
        if (std::strcmp(name, info.name) == 0)
        {
            CString text;
            if (load.m_in.Text(static_cast<uint32_t>(load.m_in.BytesLeft()), text))
                *(load.m_pSong->*info.get)() = text;
            return;
        }
    }
    ReadBag(load, name);
}

void ReadFaderBagRecord(CWorkLoad& load)
{
    ReadBag(load, CSeqBagSet::FaderBagName);
}

void WriteInfoAndBagRecords(CWorkWriter& out, CSeq* song)
{
    for (const InfoString& info : g_infoStrings)
    {
        const CString& text = *(song->*info.get)();
        if (text.IsEmpty() || (info.get == &CSeq::GetTitleString && std::strcmp(text, DefaultTitle) == 0))
            continue;
        char name[CSeqBag::NameSize] = {};
        std::strncpy(name, info.name, CSeqBag::NameSize - 1);
        out.Record(RecNamedBag, CSeqBag::NameSize + text.GetLength());
        out.Write(name, CSeqBag::NameSize);
        out.Write(static_cast<const char*>(text), text.GetLength());
    }
    if (out.IsOk() && !song->GetBags()->WriteAllToFile(out.GetFile()))
        out.Fail(CSeq::WriteError);
}

void ReadSoundFontRecord(CWorkLoad& load)
{
    const int32_t slot = load.m_in.I32();
    CString name;
    if (load.m_in.ShortString(name))
        load.m_pSong->SetSoundFontFileName(slot, name);
}

void WriteSoundFontRecords(CWorkWriter& out, CSeq* song)
{
    for (int slot = 0; slot < SoundFontSlots && out.IsOk(); ++slot)
    {
        const char* name = nullptr;
        if (!song->GetSoundFontFileName(slot, &name) || !name || !*name)
            continue;
        const size_t length = std::strlen(name);
        const size_t stored = length > static_cast<size_t>(ShortStringMax) ? static_cast<size_t>(ShortStringMax) : length;
        out.Record(RecSoundFont, 4 + 1 + static_cast<long>(stored));
        out.I32(slot);
        out.ShortString(name);
    }
}
