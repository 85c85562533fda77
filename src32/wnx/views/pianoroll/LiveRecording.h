// Where the piano rolls learn which stream the engine records into, so
// that notes are drawn as they arrive.
#pragma once

class CStream;

// The stream being recorded now, or null when the program is not
// recording.
using RecordStreamSource = CStream* (*)();
// Replaces the transport as the source (tests); null puts it back.
void SetRecordStreamSource(RecordStreamSource source);
CStream* CurrentRecordStream();
