// The work-file records of song-wide data: each record's reader (entered
// just after the record's length) and its writer (id, length and payload).
#pragma once

class CSeq;
class CWorkWriter;
struct CWorkLoad;

// Ticks per quarter note, song settings, SMPTE, mark MIDI, output properties.
void ReadPpqRecord(CWorkLoad& load);
void ReadSettingsRecord(CWorkLoad& load);
void ReadSmpteRecord(CWorkLoad& load);
void ReadMarkMidiRecord(CWorkLoad& load);
void ReadOutputPropsRecord(CWorkLoad& load);
void ReadSyncPortRecord(CWorkLoad& load);
void WritePpqRecord(CWorkWriter& out, CSeq* song);
void WriteSettingsRecord(CWorkWriter& out, CSeq* song);
void WriteSmpteRecord(CWorkWriter& out, CSeq* song);
void WriteMarkMidiRecord(CWorkWriter& out, CSeq* song);
void WriteOutputPropsRecord(CWorkWriter& out, CSeq* song);
void WriteSyncPortRecord(CWorkWriter& out, CSeq* song);

// Metronome (three forms) and MIDI echo.
void ReadMetronomeRecord(CWorkLoad& load);
void ReadMetronomeFullRecord(CWorkLoad& load);
void ReadMetronomeOldRecord(CWorkLoad& load);
void ReadMidiEchoRecord(CWorkLoad& load);
void WriteMetronomeRecord(CWorkWriter& out, CSeq* song);
void WriteMetronomeOldRecord(CWorkWriter& out, CSeq* song);
// older: ports as the older version keeps them (-1 for none, 0 to 15).
void WriteMidiEchoRecord(CWorkWriter& out, CSeq* song, bool older);

// Tempo, meter and key, markers.
void ReadTempoRecord(CWorkLoad& load);
void ReadTempoWholeBpmRecord(CWorkLoad& load);
void ReadMeterKeyRecord(CWorkLoad& load);
void ReadMeterOldRecord(CWorkLoad& load);
void ReadMarkersRecord(CWorkLoad& load);
void WriteTempoRecord(CWorkWriter& out, CSeq* song);
void WriteMeterKeyRecord(CWorkWriter& out, CSeq* song);
void WriteMeterOldRecord(CWorkWriter& out, CSeq* song);
void WriteMarkersRecord(CWorkWriter& out, CSeq* song);

// System-exclusive banks.
void ReadSysxBankRecord(CWorkLoad& load);
void ReadSysxBankLongRecord(CWorkLoad& load);
void ReadSysxBankShortRecord(CWorkLoad& load);
void WriteSysxBankRecords(CWorkWriter& out, CSeq* song);
void WriteSysxBankRecordsOld(CWorkWriter& out, CSeq* song);

// Comments, file-information strings and bags, SoundFont banks.
void ReadCommentsRecord(CWorkLoad& load);
void ReadNamedBagRecord(CWorkLoad& load);
void ReadFaderBagRecord(CWorkLoad& load);
void ReadSoundFontRecord(CWorkLoad& load);
void WriteCommentsRecord(CWorkWriter& out, CSeq* song);
void WriteInfoAndBagRecords(CWorkWriter& out, CSeq* song);
void WriteSoundFontRecords(CWorkWriter& out, CSeq* song);

// The audio chunk, the effect state and the wave-velocity marker.
void ReadAudioChunkRecord(CWorkLoad& load);
void ReadFxStateRecord(CWorkLoad& load);
void ReadWaveVelocityScaleRecord(CWorkLoad& load);
void WriteAudioChunkRecord(CWorkWriter& out, CSeq* song);
void WriteFxStateRecord(CWorkWriter& out, CSeq* song);
void WriteWaveVelocityScaleRecord(CWorkWriter& out, CSeq* song);
