// The work file's record ids and their readers. Each reader is entered with
// the file just after the record's length (CWorkReader::BeginRecord) and may
// stop anywhere inside the record: the record loop moves to its end.
#pragma once

struct CWorkLoad;

typedef void (*WorkRecordReader)(CWorkLoad& load);

// The reader of a record id; null for ids that are skipped by their length.
WorkRecordReader FindWorkRecordReader(int id);
