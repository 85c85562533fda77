// The records of the song's maps: tempo (15, and 4 in whole beats per
// minute), meter and key (23, and 5 of the older version) and markers (21).
#include "seqeng/files/work/WorkSongRecords.h"

#include "seqeng/files/work/WorkBytes.h"
#include "seqeng/files/work/WorkFileFormat.h"
#include "seqeng/files/work/WorkLoadContext.h"
#include "seqeng/files/work/WorkReader.h"
#include "seqeng/files/work/WorkWriter.h"
#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "util/strings/String.h"

using namespace WorkBytes;
using namespace WorkFile;

namespace
{
// Entry sizes in bytes as they stand in the file. A tempo is 4 of time, 4 unused, 2 of tempo and 8
// unused; a meter is 2 of measure and 1 each of top, bottom and key. The older meter has 4 unused
// bytes before the measure and 4 after the bottom. Readers and writers both rely on these sums.
enum
{
    TempoEntrySize = 18,
    MeterEntrySize = 5,
    MeterOldEntrySize = 12,
    // The default a tempo map is cleared to: 100.00 beats per minute.
    DefaultTempo = 10000
};

// Both tempo records: tempo × scale gives hundredths of beats per minute.
void ReadTempoEntries(CWorkLoad& load, int scale)
{
    CTempoMap* map = load.m_pSong->GetTempoMap();
    const unsigned count = load.m_in.U16();
    if (!map)
        load.m_in.Fail(CSeq::OutOfMemory);
    if (!load.m_in.IsOk())
        return;
    // Cleared only once the count has been read, so a record without even a count leaves the map
    // alone. Entries added before a later failure stay in it.
    map->Clear(CTempo(0, DefaultTempo));
    for (unsigned i = 0; i < count; ++i)
    {
        uint8_t b[TempoEntrySize];
        if (!load.m_in.Read(b, TempoEntrySize))
            return;
        // The time is in bytes 0 to 3 and the tempo in bytes 8 and 9. A stored 120 at scale 100
        // becomes 12000, and a stored 12050 at scale 1 stays 120.50 beats per minute. The largest
        // product, 65535 × 100, still fits an int.
        const CTempo tempo(static_cast<int32_t>(Get32(b)), static_cast<int>(Get16(b + 8)) * scale);
        // The map refuses a tempo below 2 and a negative time: values no
        // song holds.
        if (tempo.GetBPM() < 2 || tempo.GetTime() < 0)
        {
            load.m_in.Fail(CSeq::BadData);
            return;
        }
        if (!map->Add(tempo))
        {
            load.m_in.Fail(CSeq::OutOfMemory);
            return;
        }
    }
    // Runs once, after the last entry; the early returns above skip it, with the result already a
    // failure.
    map->Recalc(0);
}

// Both meter records; the older entries carry no key, which comes from the
// settings record instead.
void ReadMeterEntries(CWorkLoad& load, bool older)
{
    CMeterMap* map = load.m_pSong->GetMeterMap();
    const unsigned count = load.m_in.U16();
    if (!map)
        load.m_in.Fail(CSeq::OutOfMemory);
    if (!load.m_in.IsOk())
        return;
    for (unsigned i = 0; i < count; ++i)
    {
        // Sized for the older entry, the larger of the two, so it holds either form.
        uint8_t b[MeterOldEntrySize];
        if (!load.m_in.Read(b, older ? MeterOldEntrySize : MeterEntrySize))
            return;
        // Stepping over the older form's 4 leading bytes puts measure, top and bottom at the same
        // offsets in both forms.
        const uint8_t* entry = older ? b + 4 : b;
        // The older key is taken as the context holds it at this moment, so the settings must have
        // been read before this record for their key to count here.
        const int keySig = older ? load.m_context.m_nKeySig : static_cast<int8_t>(entry[4]);
        const CMeterKey key(Get16(entry), entry[2], static_cast<CMeterKey::MeterBottom>(entry[3]), keySig);
        // The bottom was cast from a raw byte unchecked, so this test has to come before the entry
        // is added.
        if (!key.IsValid())
        {
            load.m_in.Fail(CSeq::BadData);
            return;
        }
        if (!map->Add(key))
        {
            load.m_in.Fail(CSeq::OutOfMemory);
            return;
        }
    }
    map->Recalc(0);
}

// Both meter writers: the count and the entries of the map.
void WriteMeterEntries(CWorkWriter& out, CSeq* song, bool older)
{
    const CMeterMap* map = song->GetMeterMap();
    const int count = map ? map->GetLength() : 0;
    // The length is known beforehand because entries have a fixed size: 3 entries take 2 + 3 × 5 =
    // 17 bytes, or 2 + 3 × 12 = 38 in the older form. A song without a meter map gets a record
    // with a count of 0.
    out.Record(older ? RecMeterOld : RecMeterKey, 2 + count * (older ? MeterOldEntrySize : MeterEntrySize));
    out.U16(static_cast<unsigned>(count));
    for (int i = 0; i < count; ++i)
    {
        const CMeterKey key = map->GetAt(i);
        if (older)
            out.Zeros(4);
        out.U16(static_cast<unsigned>(key.GetMeasure()));
        out.U8(static_cast<unsigned>(key.GetTop()));
        out.U8(static_cast<unsigned>(key.GetBottom()));
        if (older)
            out.Zeros(4);
        else
            out.I8(key.GetKeySig());
    }
}
}

void ReadTempoRecord(CWorkLoad& load)
{
    ReadTempoEntries(load, 1);
}

void ReadTempoWholeBpmRecord(CWorkLoad& load)
{
    // Whole beats become hundredths.
    ReadTempoEntries(load, 100);
}

void WriteTempoRecord(CWorkWriter& out, CSeq* song)
{
    const CTempoMap* map = song->GetTempoMap();
    // A missing tempo map fails the save, whereas a missing meter map is written as an empty one.
    if (!map)
    {
        out.Fail(CSeq::OutOfMemory);
        return;
    }
    const int count = map->GetLength();
    out.Record(RecTempo, 2 + count * TempoEntrySize);
    out.U16(static_cast<unsigned>(count));
    for (int i = 0; i < count; ++i)
    {
        const CTempo tempo = map->GetAt(i);
        out.I32(static_cast<int32_t>(tempo.GetTime()));
        out.Zeros(4);
        out.U16(static_cast<unsigned>(tempo.GetBPM()));
        out.Zeros(8);
    }
}

void ReadMeterKeyRecord(CWorkLoad& load)
{
    ReadMeterEntries(load, false);
}

void ReadMeterOldRecord(CWorkLoad& load)
{
    ReadMeterEntries(load, true);
}

void WriteMeterKeyRecord(CWorkWriter& out, CSeq* song)
{
    WriteMeterEntries(out, song, false);
}

void WriteMeterOldRecord(CWorkWriter& out, CSeq* song)
{
    WriteMeterEntries(out, song, true);
}

void ReadMarkersRecord(CWorkLoad& load)
{
    CMarkerMap* map = load.m_pSong->GetMarkerMap();
    const uint32_t count = load.m_in.U32();
    if (!map)
        load.m_in.Fail(CSeq::OutOfMemory);
    // The count comes straight from the file and may be damaged, so the loop also stops at the
    // first failure rather than running through billions of rounds.
    for (uint32_t i = 0; i < count && load.m_in.IsOk(); ++i)
    {
        const unsigned locked = load.m_in.U16();
        const int32_t tick = load.m_in.I32();
        // The outcome needs no check here: ShortString returns false when anything before it has
        // failed, so the tick is not used either.
        load.m_in.Skip(4);
        CString name;
        if (!load.m_in.ShortString(name))
            return;
        // As for tempos: a marker before tick 0 is a time no song holds.
        if (tick < 0)
        {
            load.m_in.Fail(CSeq::BadData);
            return;
        }
        CMarker marker;
        marker.SetIsLocked(locked != 0);
        map->SetTickTime(marker, tick);
        marker.SetName(name);
        if (!map->Add(marker))
            load.m_in.Fail(CSeq::OutOfMemory);
    }
}

void WriteMarkersRecord(CWorkWriter& out, CSeq* song)
{
    const CMarkerMap* map = song->GetMarkerMap();
    // No markers, no record.
    if (!map || map->GetLength() == 0)
        return;
    // Names vary in length, so the record's length is filled in at the end. A marker named "Intro"
    // takes 2 + 4 + 4 + 1 + 5 = 16 bytes.
    const long lengthAt = out.BeginRecord(RecMarkers);
    out.U32(static_cast<uint32_t>(map->GetLength()));
    for (int i = 0; i < map->GetLength(); ++i)
    {
        const CMarker& marker = map->GetAt(i);
        out.U16(marker.GetIsLocked() ? 1 : 0);
        out.I32(static_cast<int32_t>(map->GetTickTime(marker)));
        out.Zeros(4);
        out.ShortString(marker.GetName());
    }
    out.PatchRecordLength(lengthAt);
}
