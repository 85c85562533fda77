#include "src32/wnx/shell/transport/TransportCommands.h"

int g_bPlaying = 0;
int g_bRecording = 0;
int g_bPlayAndExit = 0;
int g_bRewindAtEnd = 1;
int g_bNoPatchCache = 0;

// Not part of the program yet: nothing starts, nothing is sent.
int PlaySong() { return g_bPlaying; }
int StartPlayback(long*) { return 0; }
int StopPlayback() { return 0; }
int PlayStop() { return g_bPlaying ? StopPlayback() : PlaySong(); }
void RewindCommand() {}
void RejectLoopTake() {}
void UpdatePatchCache() {}
void Panic() {}
