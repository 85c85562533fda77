// The older version's track records: properties (1), name (24), time offset
// (9, 27), patch (14), bank (30), volume and pan (19), staff (29), the read
// only loop count (12) and the event kind names (22).
#include "seqeng/files/work/WorkTrackRecords.h"

#include <cstring>

#include "seqeng/files/work/WorkFileFormat.h"
#include "seqeng/files/work/WorkLoadContext.h"
#include "seqeng/files/work/WorkReader.h"
#include "seqeng/files/work/WorkTrackSettings.h"
#include "seqeng/files/work/WorkWriter.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "util/strings/String.h"

using namespace WorkFile;

namespace
{
enum
{
    // The two bits of the record's flags byte that are used here; other bits are ignored on
    // reading and written as 0.
    FlagMute = 0x02,
    FlagArchived = 0x10,
    // The older properties record splits the name into two pieces of this
    // length.
    NamePieceLength = 15
};

// A name split by the writer comes back with this joint inside it: twenty letters A to T read as
// "ABCDEFGHIJKLMNO | PQRST". The name record written right behind the properties carries the name
// unsplit.
const char PieceJoint[] = " | ";

// Ties a kind's name to the context member that takes the file's id for it and to the id this
// program writes.
struct KindName
{
    const char* name;
    uint8_t LoadContext::*id;
    uint8_t kind;
};
// Reading and writing both walk this table, so a new row takes effect in both directions.
const KindName g_kindNames[] = {
    {"MCICmd", &LoadContext::m_kindMciCmd, CEvent::MCICmd},
    {"Text", &LoadContext::m_kindText, CEvent::Text},
    {"Lyric", &LoadContext::m_kindLyric, CEvent::Lyric},
    {"Wave", &LoadContext::m_kindWave, CEvent::Wave},
};

// The track a single-property record names (read first), or null.
CTrack* ReadTrack(CWorkLoad& load)
{
    // The number is the first field of these records. It is checked before the lookup so that a
    // record cut off here creates no track.
    const unsigned number = load.m_in.U16();
    return load.m_in.IsOk() ? GetOrCreateTrack(load, static_cast<int>(number)) : nullptr;
}

// The name's two pieces: both joined by " | ", or the one given; nothing
// changes when both are empty. A short piece ends the record.
bool ReadTrackNamePieces(CWorkReader& in, CTrack* track)
{
    CString first, second;
    if (!in.ShortString(first) || !in.ShortString(second))
        return false;
    // "Bass" and "Left" become "Bass | Left"; an empty first piece with "Left" gives just "Left".
    if (!first.IsEmpty() && !second.IsEmpty())
    {
        CString joined = first;
        joined += PieceJoint;
        joined += second;
        track->SetName(joined);
    }
    else if (!first.IsEmpty() || !second.IsEmpty())
    {
        track->SetName(first.IsEmpty() ? second : first);
    }
    return true;
}

// Writes a length byte and at most NamePieceLength bytes of the name, starting at from.
void WriteNamePiece(CWorkWriter& out, const char* name, size_t from)
{
    const size_t length = std::strlen(name);
    const size_t piece = NamePieceLength;
    // The test of length against from comes first because the unsigned difference would wrap. A
    // name of 20 bytes gives 15 from 0 and 5 from 15; one of 10 bytes gives 10 and then 0, which
    // leaves only the length byte.
    const size_t take = length > from ? (length - from < piece ? length - from : piece) : 0;
    out.U8(static_cast<unsigned>(take));
    out.Write(name + from, static_cast<long>(take));
}
}

// Reads the track number, two name pieces, four signed bytes and the flags, in the order
// WriteTrackPropsOldRecords writes them.
void ReadTrackPropsOldRecord(CWorkLoad& load)
{
    CWorkReader& in = load.m_in;
    CTrack* track = ReadTrack(load);
    if (!track || !ReadTrackNamePieces(in, track))
        return;
    const int chan = in.I8();
    const int keyPlus = in.I8();
    const int velPlus = in.I8();
    const int port = in.I8();
    const uint8_t flags = in.U8();
    // One check covers all five bytes, so a short record changes none of these properties. The
    // name has already been set by then and stays.
    if (!in.IsOk())
        return;
    track->SetChan(chan);
    track->SetKeyPlus(keyPlus);
    track->SetVelPlus(velPlus);
    track->SetPort(port);
    track->SetIsMute((flags & FlagMute) != 0);
    track->SetIsArchived((flags & FlagArchived) != 0);
    // Has to come after SetPort and SetChan, since the instrument is looked up by the track's port
    // and channel.
    TakeAssignedBankSelMethod(track);
}

// Writes the properties with the split name, then a second record with the whole name. Both
// lengths depend on the name, so both records start with a placeholder that is patched at the end.
void WriteTrackPropsOldRecords(CWorkWriter& out, const CTrack* track)
{
    const char* name = track->GetName();
    const long lengthAt = out.BeginRecord(RecTrackPropsOld);
    out.U16(static_cast<unsigned>(track->GetTrackNumber()));
    WriteNamePiece(out, name, 0);
    WriteNamePiece(out, name, NamePieceLength);
    out.I8(track->GetChan());
    out.I8(track->GetKeyPlus());
    out.I8(track->GetVelPlus());
    out.I8(OlderVersionPort(track->GetPort()));
    out.U8((track->GetIsMute() ? FlagMute : 0) | (track->GetIsArchived() ? FlagArchived : 0));
    out.PatchRecordLength(lengthAt);

    // Must follow the properties record: the later SetName wins, so the whole name replaces the
    // joined pieces when the records are read in order.
    const long nameAt = out.BeginRecord(RecTrackName);
    out.U16(static_cast<unsigned>(track->GetTrackNumber()));
    out.ShortString(name);
    out.PatchRecordLength(nameAt);
}

void ReadTrackNameRecord(CWorkLoad& load)
{
    CTrack* track = ReadTrack(load);
    CString name;
    // The name is set only when the string was read whole, so a cut-off record keeps the former
    // name.
    if (track && load.m_in.ShortString(name))
        track->SetName(name);
}

void ReadTimeOffset16Record(CWorkLoad& load)
{
    CTrack* track = ReadTrack(load);
    // Read before the track is tested, so that the one IsOk check covers both fields.
    const int offset = load.m_in.I16();
    if (track && load.m_in.IsOk())
        track->SetTimePlus(offset);
}

// Sets the same value as the 16-bit record. The writer puts this one second, so its full offset
// replaces a clamped one.
void ReadTimeOffset32Record(CWorkLoad& load)
{
    CTrack* track = ReadTrack(load);
    const int32_t offset = load.m_in.I32();
    if (track && load.m_in.IsOk())
        track->SetTimePlus(offset);
}

void ReadTrackPatchRecord(CWorkLoad& load)
{
    CTrack* track = ReadTrack(load);
    const int patch = load.m_in.I16();
    if (track && load.m_in.IsOk())
        track->SetPatch(patch);
}

void ReadTrackBankRecord(CWorkLoad& load)
{
    CTrack* track = ReadTrack(load);
    const int bank = load.m_in.I16();
    if (track && load.m_in.IsOk())
        track->SetBank(bank);
}

void ReadTrackVolumePanRecord(CWorkLoad& load)
{
    CTrack* track = ReadTrack(load);
    // Either value may be -1, meaning none, because the record is written as soon as one of the
    // two is set.
    const int volume = load.m_in.I16();
    const int pan = load.m_in.I16();
    if (!track || !load.m_in.IsOk())
        return;
    track->SetVolume(volume);
    track->SetPan(pan);
}

void ReadTrackStaffRecord(CWorkLoad& load)
{
    // Takes four bytes of the payload; the two zero bytes the writer adds behind them are not read
    // here.
    CTrack* track = ReadTrack(load);
    const int splitKey = load.m_in.I8();
    const int clef = load.m_in.I8();
    if (track && load.m_in.IsOk())
        SetTrackStaff(track, splitKey, clef);
}

// Bank, patch, offset and volume with pan are left out while they hold their "none" value (-1, or
// 0 for the offset); the staff is written for every track. The payload sizes are fixed, so the
// lengths are given up front and must match the fields that follow: 4 is a 2-byte track number and
// a 2-byte value.
void WriteTrackSettingsOldRecords(CWorkWriter& out, const CTrack* track)
{
    const unsigned number = static_cast<unsigned>(track->GetTrackNumber());
    if (track->GetBank() != -1)
    {
        out.Record(RecTrackBank, 4);
        out.U16(number);
        out.I16(track->GetBank());
    }
    if (track->GetPatch() != -1)
    {
        out.Record(RecTrackPatch, 4);
        out.U16(number);
        out.I16(track->GetPatch());
    }
    const long offset = track->GetTimePlus();
    if (offset != 0)
    {
        out.Record(RecTimeOffset16, 4);
        out.U16(number);
        // An offset of 40000 is stored here as 32767 and in full in the 32-bit record that
        // follows.
        out.I16(offset < -32768 ? -32768 : offset > 32767 ? 32767 : static_cast<int>(offset));
        out.Record(RecTimeOffset32, 6);
        out.U16(number);
        out.I32(static_cast<int32_t>(offset));
    }
    if (track->GetVolume() != -1 || track->GetPan() != -1)
    {
        out.Record(RecTrackVolumePan, 6);
        out.U16(number);
        out.I16(track->GetVolume());
        out.I16(track->GetPan());
    }
    const CStaveConfig staff = track->GetStaveConfig();
    // The 6 bytes are the number (2), split key (1), clef (1) and two zeros.
    out.Record(RecTrackStaff, 6);
    out.U16(number);
    out.I8(staff.GetSplitKey());
    out.I8(staff.GetClef());
    out.Zeros(2);
}

void ReadLoopCountRecord(CWorkLoad& load)
{
    CTrack* track = ReadTrack(load);
    const int count = load.m_in.I16();
    // A count of 1 or less is not stored, so a track without an entry has no repeat.
    if (!track || !load.m_in.IsOk() || count <= 1)
        return;
    CDict<int, int>& loops = load.m_context.m_loopCounts;
    // Set is tried for a track that already has an entry and Add for a new one; only when both
    // fail is it reported as lack of memory.
    if (!loops.Set(track->GetTrackNumber(), count) && !loops.Add(track->GetTrackNumber(), count))
        load.m_in.Fail(CSeq::OutOfMemory);
}

void ReadKindNamesRecord(CWorkLoad& load)
{
    CWorkReader& in = load.m_in;
    LoadContext& context = load.m_context;
    // Done before anything is read, so no id from an earlier names record survives for a kind this
    // one does not list.
    context.ResetKindIds();
    const unsigned count = in.U16();
    for (unsigned i = 0; i < count && in.IsOk(); ++i)
    {
        CString name;
        in.ShortString(name);
        const uint8_t id = in.U8();
        // Tested before the comparison so that an entry cut off after its name assigns no id.
        if (!in.IsOk())
            return;
        // The comparison is exact, including case. A name that is not in the table is skipped, and
        // reading goes on with the next entry.
        for (const KindName& kind : g_kindNames)
            if (std::strcmp(name, kind.name) == 0)
                context.*kind.id = id;
    }
}

// Writes a count and then a name and id per table row, the ids being this program's own CEvent
// kinds.
void WriteKindNamesRecord(CWorkWriter& out)
{
    const long lengthAt = out.BeginRecord(RecKindNames);
    out.U16(sizeof g_kindNames / sizeof g_kindNames[0]);
    for (const KindName& kind : g_kindNames)
    {
        out.ShortString(kind.name);
        out.U8(kind.kind);
    }
    out.PatchRecordLength(lengthAt);
}
