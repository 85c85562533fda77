/*
 * Keeps a 16-byte record of a song's creation time, editing time and revision in a named bag
 * inside the song. UpdateFileStats adds the time since the last update to the record, or creates
 * the bag if the song has none; saving goes through it by way of PrepareSongForSave. The time mark
 * is shared by all songs, so each update starts the count for whichever song is updated next.
 * ShowFileStats does not update first and shows the values last stored.
 */
#include "src32/wnx/shell/file/FileStats.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/views/SongViewHooks.h"
#include "src32/wnx/shell/ui/MessageBoxes.h"

const char kFileStatsBag[] = "FILESTATS";

namespace {

DWORD systemClock()
{
    return ::GetTickCount();
}

// The tick count of the last update of any song.
DWORD s_mark = 0;

CSeqBag* statsBag(CSeq* song)
{
    CSeqBag* bag = nullptr;
    if (!song || !song->GetBags()->Find(kFileStatsBag, &bag))
        return nullptr;
    return bag;
}

bool writeRecord(CSeqBag* bag, const FileStatsRecord& record)
{
    unsigned char bytes[16];
    // The fields are stored low byte first by shifting, whatever the machine's byte order: 16
    // becomes 10 00 00 00 in hex.
    const uint32_t fields[4] = {record.size, static_cast<uint32_t>(record.created), record.editingSeconds,
                                record.revision};
    for (int i = 0; i < 4; ++i)
        for (int b = 0; b < 4; ++b)
            bytes[i * 4 + b] = static_cast<unsigned char>(fields[i] >> (8 * b));
    return bag->SetData(bytes, sizeof bytes) != 0;
}

} // namespace

// Editing time is measured through this pointer, so another clock can be put in; it must count
// milliseconds.
DWORD (*FileStatsClock)() = systemClock;

bool ReadFileStats(CSeq* song, FileStatsRecord* record)
{
    CSeqBag* bag = statsBag(song);
    // A longer bag is accepted and its first 16 bytes are read; a shorter one counts as
    // unreadable.
    if (!bag || bag->GetDataLength() < 16 || !bag->GetDataPtr())
        return false;
    const unsigned char* bytes = bag->GetDataPtr();
    uint32_t fields[4];
    for (int i = 0; i < 4; ++i)
    {
        fields[i] = 0;
        for (int b = 0; b < 4; ++b)
            fields[i] |= static_cast<uint32_t>(bytes[i * 4 + b]) << (8 * b);
    }
    record->size = fields[0];
    // Read as signed, so a stored value with its top bit set comes out negative, which is what
    // CheckFileCreationDate looks for.
    record->created = static_cast<int32_t>(fields[1]);
    record->editingSeconds = fields[2];
    record->revision = fields[3];
    return true;
}

void UpdateFileStats(CSeq* song, bool countRevision)
{
    const DWORD now = FileStatsClock();
    CSeqBag* bag = statsBag(song);
    FileStatsRecord record;
    if (bag && ReadFileStats(song, &record))
    {
        // Unsigned subtraction stays right when the tick count wraps: from FFFFFC18 to 000003E8
        // hex is 2000 ms, so 2 seconds are added.
        record.editingSeconds += (now - s_mark) / 1000;
        // A save with no change counted since leaves the revision alone.
        if (countRevision && ChangeCounter)
            ++record.revision;
        writeRecord(bag, record);
    }
    else if (song && !bag)
    {
        // Reached only when the song has no bag; one too short to read is left as it is. If the
        // record cannot be stored or the song does not take the bag, it is destroyed here.
        CSeqBag* fresh = CSeqBag::Create();
        if (fresh)
        {
            fresh->SetName(kFileStatsBag);
            record = {16, static_cast<int32_t>(std::time(nullptr)), 0, 1};
            if (!writeRecord(fresh, record) || !song->GetBags()->Add(fresh))
                CSeqBag::Destroy(fresh);
        }
    }
    // Moves even without a song, so that time is not charged to the next one.
    s_mark = now;
}

void CheckFileCreationDate(CSeq* song)
{
    FileStatsRecord record;
    if (!ReadFileStats(song, &record) || record.created >= 0)
        return;
    record.created = static_cast<int32_t>(std::time(nullptr));
    writeRecord(statsBag(song), record);
    ErrorBoxId(IDS_BAD_CREATION_DATE);
}

void PrepareSongForSave()
{
    UpdateFileStats(CurrentSeq, true);
    // The views hand what they hold of the song to it, and the open views
    // are kept with it.
    ViewsBeforeSave();
}

unsigned long CountSongEvents()
{
    unsigned long count = 0;
    if (!CurrentSeq)
        return 0;
    CIntToTrackPtrDict* tracks = CurrentSeq->GetTracks();
    for (int t = 0; t < tracks->GetCount(); ++t)
    {
        CStreamPtrArray* streams = tracks->GetAt(t)->GetStreams();
        for (int s = 0; s < streams->GetCount(); ++s)
            count += static_cast<unsigned long>(streams->GetAt(s)->GetLength());
    }
    return count;
}

void ShowFileStats(HWND owner)
{
    CSeqBag* bag = statsBag(CurrentSeq);
    if (!bag)
        return;
    FileStatsRecord record;
    if (!ReadFileStats(CurrentSeq, &record))
    {
        ::MessageBeep(MB_OK);
        return;
    }
    const time_t created = record.created;
    const char* when = std::ctime(&created);
    char text[512];
    // The resource's format must take a string, three ints and two unsigned longs, in that order.
    // 3725 seconds show as 1, 2 and 5.
    std::snprintf(text, sizeof text, LoadProgramString(IDS_FILE_STATS).c_str(), when ? when : "\n",
                  static_cast<int>(record.editingSeconds / 3600), static_cast<int>(record.editingSeconds / 60 % 60),
                  static_cast<int>(record.editingSeconds % 60), static_cast<unsigned long>(record.revision),
                  CountSongEvents());
    CustomMessageBox(owner, text, LoadProgramString(IDS_FILE_STATS_CAPTION).c_str(), MB_OK, 0, 0);
    if (owner)
        ::SetFocus(owner);
}
