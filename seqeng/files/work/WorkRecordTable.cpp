/*
 * Finds the function that reads a record's payload from the record's id. The pairs stand in one
 * constant table, and the lookup walks it from the front, so supporting another record takes only
 * a new entry there. Several ids may share a reader, as the three clip-event records do.
 */
#include "seqeng/files/work/WorkRecordTable.h"

#include "seqeng/files/work/WorkEventRecords.h"
#include "seqeng/files/work/WorkFileFormat.h"
#include "seqeng/files/work/WorkSongRecords.h"
#include "seqeng/files/work/WorkTrackRecords.h"

using namespace WorkFile;

namespace
{
// Pairs one record id with its reader. The reader must not be null, since the lookup's caller
// takes null to mean that the id has no reader.
struct Entry
{
    int id;
    WorkRecordReader reader;
};

// Every id not listed here (7, 13, 32, 34, 37 to 42 and 53 among them) is
// skipped by its length.
const Entry g_readers[] = {
    {RecTrackPropsOld, ReadTrackPropsOldRecord},
    {RecPackedEvents, ReadPackedEventsRecord},
    {RecSettings, ReadSettingsRecord},
    {RecTempoWholeBpm, ReadTempoWholeBpmRecord},
    {RecMeterOld, ReadMeterOldRecord},
    {RecSysxBankShort, ReadSysxBankShortRecord},
    {RecComments, ReadCommentsRecord},
    {RecTimeOffset16, ReadTimeOffset16Record},
    {RecPpq, ReadPpqRecord},
    {RecSmpte, ReadSmpteRecord},
    {RecLoopCount, ReadLoopCountRecord},
    {RecTrackPatch, ReadTrackPatchRecord},
    {RecTempo, ReadTempoRecord},
    {RecMidiEcho, ReadMidiEchoRecord},
    {RecMetronomeOld, ReadMetronomeOldRecord},
    {RecTrackEvents, ReadTrackEventsRecord},
    {RecTrackVolumePan, ReadTrackVolumePanRecord},
    {RecSysxBankLong, ReadSysxBankLongRecord},
    {RecMarkers, ReadMarkersRecord},
    {RecKindNames, ReadKindNamesRecord},
    {RecMeterKey, ReadMeterKeyRecord},
    {RecTrackName, ReadTrackNameRecord},
    {RecFaderBag, ReadFaderBagRecord},
    {RecNamedBag, ReadNamedBagRecord},
    {RecTimeOffset32, ReadTimeOffset32Record},
    {RecMarkMidi, ReadMarkMidiRecord},
    {RecTrackStaff, ReadTrackStaffRecord},
    {RecTrackBank, ReadTrackBankRecord},
    {RecOutputProps, ReadOutputPropsRecord},
    {RecAudioChunk, ReadAudioChunkRecord},
    {RecClipEvents35, ReadClipEventsRecord},
    {RecTrackProps, ReadTrackPropsRecord},
    {RecMetronomeFull, ReadMetronomeFullRecord},
    {RecSysxBank, ReadSysxBankRecord},
    {RecClipEvents, ReadClipEventsRecord},
    {RecSyncPort, ReadSyncPortRecord},
    {RecMetronome, ReadMetronomeRecord},
    {RecClipEvents48, ReadClipEventsRecord},
    {RecLinkedClip, ReadLinkedClipRecord},
    {RecPercLayout, ReadPercLayoutRecord},
    {RecFxState, ReadFxStateRecord},
    {RecWaveVelocityScale, ReadWaveVelocityScaleRecord},
    {RecBankSelMethod, ReadBankSelMethodRecord},
    {RecSoundFont, ReadSoundFontRecord},
};
}

// The id may be any number a damaged file holds, negative ones included: it is only compared, not
// used as an index.
WorkRecordReader FindWorkRecordReader(int id)
{
    // The first match wins, so a second entry with the same id would not be reached; otherwise the
    // order of entries does not matter.
    for (const Entry& entry : g_readers)
        if (entry.id == id)
            return entry.reader;
    return nullptr;
}
