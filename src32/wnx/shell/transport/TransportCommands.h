// The shell's side of the transport: whether the program plays, records or
// plays a song and then exits, and the Realtime commands.
#pragma once

extern int g_bPlaying;
extern int g_bRecording;
extern int g_bPlayAndExit;
extern int g_bRewindAtEnd;
extern int g_bNoPatchCache;

// Each returns the new g_bPlaying where it gives a value.
int PlaySong();
int StartPlayback(long* startTime);
int StopPlayback();
int PlayStop();
void RewindCommand();
void RejectLoopTake();
void UpdatePatchCache();
void Panic();
