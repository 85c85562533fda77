// The shell's recording passes: arming and punching in and out (the Record
// command), the record track following the current track, and the end of
// a take, which names the takes, splits them by channel, wipes what they
// replace and leaves the undo steps.
#pragma once

class CStream;
class CStreamPtrList;

// Command 152 (key R, the control bar's Record button).
void RecordCommand();
// Arms recording into the track and starts playing when stopped; 1 when
// recording, else 0.
int StartRecording(int recordTrack);
// Closes the current overwrite segment; with stop also ends the engine's
// recording.
void EndRecordingPass(int stop);
// EndRecordingPass with stop, while recording.
void StopRecording();
// The current track changed (track view, track insertion): recording
// follows it.
void SetRecordTrack(int trackNumber);
// The end of a take: run by the stop of playback, by the idle poll when
// playback ended, and when a start fails.
void FinishRecording();

// The running take number of the song: the last one used. Reset when a
// song is opened or made from a template.
int GetTakeCounter();
void ResetTakeCounter();
