// The work-file records of tracks: properties (36 current, 1 and the single
// properties of the older version), the bank-select method, the percussion
// layout, loop counts and the older version's event kind names. Each
// record's reader and writer.
#pragma once

class CTrack;
class CWorkWriter;
struct CWorkLoad;

void ReadTrackPropsRecord(CWorkLoad& load);
void ReadBankSelMethodRecord(CWorkLoad& load);
void ReadPercLayoutRecord(CWorkLoad& load);
void WriteTrackPropsRecord(CWorkWriter& out, const CTrack* track);
void WriteBankSelMethodRecord(CWorkWriter& out, const CTrack* track);
// Nothing for a track without a layout.
void WritePercLayoutRecord(CWorkWriter& out, const CTrack* track);

// The older version.
void ReadTrackPropsOldRecord(CWorkLoad& load);
void ReadTrackNameRecord(CWorkLoad& load);
void ReadTimeOffset16Record(CWorkLoad& load);
void ReadTimeOffset32Record(CWorkLoad& load);
void ReadTrackPatchRecord(CWorkLoad& load);
void ReadTrackBankRecord(CWorkLoad& load);
void ReadTrackVolumePanRecord(CWorkLoad& load);
void ReadTrackStaffRecord(CWorkLoad& load);
void ReadLoopCountRecord(CWorkLoad& load);
void ReadKindNamesRecord(CWorkLoad& load);
// Records 1 and 24: what the older version writes before a track's events.
void WriteTrackPropsOldRecords(CWorkWriter& out, const CTrack* track);
// Records 30, 14, 9, 27, 19 and 29 as the track needs them: what the older
// version writes after a track's events.
void WriteTrackSettingsOldRecords(CWorkWriter& out, const CTrack* track);
void WriteKindNamesRecord(CWorkWriter& out);
