/*
 * Keeps one private song for cut, copy and paste and exchanges it with the Windows clipboard. The
 * formats are offered without data, and a later render request saves the song into a global memory
 * block in the file type asked for. In the other direction, PasteFromClipboard loads another
 * program's data and replaces the private song with it. These steps share ClipboardSong, whose old
 * song is freed before a new one is set.
 */
#include "src32/wnx/shell/clipboard/ClipboardSong.h"

#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/errors/MessageBoxSink.h"
#include "src32/wnx/shell/errors/WaitCursor.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "util/files/MemFile.h"

ClipboardSongRecord ClipboardSong;
unsigned int ClipboardFormats[4] = {};

namespace {

// Both arrays are indexed by ClipboardFormatIndex and must keep its order, which is also the order
// of preference when pasting.
const char* const kFormatNames[ClipFormatCount] = {"CF_NORVANTA_40", "CF_VLWSEQ", "Standard MIDI File"};
const CSeq::FileType kFormatTypes[ClipFormatCount] = {CSeq::WorkFile, CSeq::WorkFileV2, CSeq::MidiFile1};

void freeSong()
{
    if (ClipboardSong.song)
        CSeq::Destroy(ClipboardSong.song);
    ClipboardSong = ClipboardSongRecord();
}

int formatIndex(UINT format)
{
    for (int i = 0; i < ClipFormatCount; ++i)
        if (format == ClipboardFormatId(i))
            return i;
    return -1;
}

// The texts that the older format leaves out, emptied for one save.
class CSongTextsBlanked
{
public:
    // Works through pointers into the song, so the song must outlive this object; the destructor
    // puts the texts back on every way out of the scope.
    explicit CSongTextsBlanked(CSeq* song)
        : m_texts{song->GetTitleString(), song->GetSubTitleString(), song->GetInstructionsString(),
                  song->GetAuthorString(), song->GetCopyrightString(), song->GetKeywordsString()}
    {
        for (int i = 0; i < 6; ++i)
        {
            m_kept[i] = *m_texts[i];
            *m_texts[i] = "";
        }
    }
    ~CSongTextsBlanked()
    {
        for (int i = 0; i < 6; ++i)
            *m_texts[i] = m_kept[i];
    }

private:
    CString* m_texts[6];
    CString m_kept[6];
};

// The clipboard song saved in type into a shareable block; null on failure.
HGLOBAL saveToBlock(CSeq::FileType type)
{
    // A moveable block of zero bytes could not be locked, so it starts with one byte and the
    // memory file grows it.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 1);
    unsigned char* data = block ? static_cast<unsigned char*>(::GlobalLock(block)) : nullptr;
    if (!data)
    {
        if (block)
            ::GlobalFree(block);
        return nullptr;
    }
    CMemFile file(4096);
    file.Open(data, 1);
    CSeq* song = ClipboardSong.song;
    const CSeq::FileType kept = song->GetFileType();
    // The type is changed only around the save and put back whatever the result, so the song keeps
    // its own type.
    song->SetFileType(type);
    const bool saved = song->Save(file) == CSeq::Ok;
    song->SetFileType(kept);
    const long written = file.GetPosition();
    unsigned char* image = nullptr;
    long size = 0;
    const bool closed = file.Close(&image, &size) != 0;
    // Growing may have moved the data, so the handle is looked up again from the final address.
    if (image)
        block = ::GlobalHandle(image);
    ::GlobalUnlock(block);
    if (!saved || !closed || written <= 0)
    {
        ::GlobalFree(block);
        return nullptr;
    }
    // The block ends where the song ends.
    HGLOBAL fitted = ::GlobalReAlloc(block, static_cast<SIZE_T>(written), GMEM_MOVEABLE);
    // A failed shrink leaves the old block valid, so it is handed out at its larger size.
    return fitted ? fitted : block;
}

} // namespace

UINT ClipboardFormatId(int index)
{
    // Zero means not registered yet; a failed registration leaves zero too, so the next call tries
    // again.
    if (!ClipboardFormats[index])
        ClipboardFormats[index] = ::RegisterClipboardFormatA(kFormatNames[index]);
    return ClipboardFormats[index];
}

void ClearClipboardSong()
{
    if (::OpenClipboard(FrameWindow))
    {
        ::EmptyClipboard();
        ::CloseClipboard();
    }
    // Freed even when the clipboard could not be opened.
    freeSong();
}

bool CreateClipboardSong()
{
    freeSong();
    ClipboardSong.song = CSeq::Create();
    if (!ClipboardSong.song)
    {
        ErrorBoxId(IDS_OUT_OF_MEMORY);
        return false;
    }
    if (CurrentSeq)
        ClipboardSong.song->SetPPQ(CurrentSeq->GetPPQ());
    return true;
}

void NoteClipboardSongEnd()
{
    CSeq* song = ClipboardSong.song;
    if (!song)
        return;
    ClipboardSong.lastEventTime = song->GetLastEventStartTime();
    int measure = 0, beat = 0, tick = 0;
    song->GetMeterMap()->Tick2Mbt(ClipboardSong.lastEventTime, &measure, &beat, &tick);
    // A last event exactly on a bar line counts to the measure before it: 5:1:0 gives 4, while
    // 5:1:1 and 5:2:0 give 5.
    ClipboardSong.lastMeasure = (beat == 1 && tick == 0) ? measure - 1 : measure;
}

void OfferClipboardFormats()
{
    if (!::OpenClipboard(FrameWindow))
        return;
    ::EmptyClipboard();
    // Null data means delayed rendering: Windows sends WM_RENDERFORMAT to the owner, which
    // EmptyClipboard has just made the frame, once the data is wanted.
    for (int i = 0; i < ClipFormatCount; ++i)
        ::SetClipboardData(ClipboardFormatId(i), nullptr);
    ::CloseClipboard();
}

bool IsClipboardSongAvailable()
{
    if (ClipboardSong.song)
        return true;
    for (int i = 0; i < ClipFormatCount; ++i)
        if (::IsClipboardFormatAvailable(ClipboardFormatId(i)))
            return true;
    return false;
}

bool PasteFromClipboard()
{
    bool offered = false;
    for (int i = 0; i < ClipFormatCount; ++i)
        offered = offered || ::IsClipboardFormatAvailable(ClipboardFormatId(i));
    // With the frame as owner, the private song already is the clipboard's content; with no known
    // format there is nothing to read. Both count as success and leave the song alone.
    if ((FrameWindow && ::GetClipboardOwner() == FrameWindow) || !offered)
        return true;
    if (!::OpenClipboard(FrameWindow))
    {
        ErrorBoxId(IDS_CLIPBOARD_UNREADABLE);
        return false;
    }
    HGLOBAL data = nullptr;
    for (int i = 0; i < ClipFormatCount && !data; ++i)
        data = ::GetClipboardData(ClipboardFormatId(i));
    if (data)
    {
        const SIZE_T size = ::GlobalSize(data);
        unsigned char* bytes = static_cast<unsigned char*>(::GlobalLock(data));
        // Freed before the load, so after a failure the song is null, which is what the test below
        // reports.
        freeSong();
        CSeq* song = bytes ? CSeq::Create() : nullptr;
        if (song)
        {
            // The memory file only reads: it never grows the clipboard's block.
            CMemFile file(256);
            file.Open(bytes, static_cast<long>(size));
            if (song->Load(file, nullptr) == CSeq::Ok)
            {
                ClipboardSong.song = song;
                ClipboardSong.hasTempoChanges = ClipboardSong.hasMeterChanges = true;
            }
            else
                CSeq::Destroy(song);
            // The bytes belong to the clipboard, so the pointer that Close hands back is not freed
            // here.
            unsigned char* block = nullptr;
            long length = 0;
            file.Close(&block, &length);
        }
        if (bytes)
            ::GlobalUnlock(data);
    }
    ::CloseClipboard();
    if (!ClipboardSong.song)
    {
        ErrorBoxId(IDS_CLIPBOARD_UNREADABLE);
        return false;
    }
    NoteClipboardSongEnd();
    return true;
}

bool ClipboardSongHasAudio(CSeq* song)
{
    if (!song)
        return false;
    CIntToTrackPtrDict* tracks = song->GetTracks();
    for (int t = 0; t < tracks->GetCount(); ++t)
    {
        CStreamPtrArray* streams = tracks->GetAt(t)->GetStreams();
        for (int s = 0; s < streams->GetCount(); ++s)
            if (streams->GetAt(s)->GetAudEventCount() > 0)
                return true;
    }
    return false;
}

void RenderClipboardFormat(UINT format)
{
    const int index = formatIndex(format);
    if (index < 0)
        return;
    if (!ClipboardSong.song)
    {
        ::SetClipboardData(format, nullptr);
        return;
    }
    // Only the older work format asks first, and only for a song with audio; a refusal answers the
    // request with null data.
    if (index == ClipOldWorkFile && ClipboardSongHasAudio(ClipboardSong.song))
    {
        ::MessageBeep(MB_ICONHAND);
        if (ShellMessageBox(nullptr, LoadProgramString(IDS_LONG_PASTE).c_str(), kFrameCaption,
                            MB_OKCANCEL | MB_ICONHAND | MB_SYSTEMMODAL) != IDOK)
        {
            ::SetClipboardData(format, nullptr);
            return;
        }
    }
    CWaitCursor wait;
    HGLOBAL block;
    if (index == ClipOldWorkFile)
    {
        // Lives only for this block, so the song has its texts back before the data is handed
        // over.
        CSongTextsBlanked blanked(ClipboardSong.song);
        block = saveToBlock(kFormatTypes[index]);
    }
    else
        block = saveToBlock(kFormatTypes[index]);
    // Once SetClipboardData succeeds the system owns the block, so it is freed here only when that
    // call failed.
    if (!block || !::SetClipboardData(format, block))
    {
        if (block)
            ::GlobalFree(block);
        ::SetClipboardData(format, nullptr);
    }
}
