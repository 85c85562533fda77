// A recording case's result for the host-side check (midicsv): when
// VLW_RECORDING_OUT names a folder, the song is written there as a
// format 1 MIDI file named after the running test, beside the notes it
// holds ("division,PPQ", then "tick,channel,key" per note, sorted).
#pragma once

class CSeq;

void SaveRecordingResult(CSeq* song);
