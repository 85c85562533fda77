// The shell's side of the transport: whether the program plays, records or
// plays a song and then exits, and the Realtime commands.
#pragma once

class CTrack;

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

// Reads "RewindAtEnd" (default 1) and "CachePatches" (default 1) into the
// flags; start-up calls it once the INI file is chosen.
void LoadTransportSettings();

// The idle poll: the message loop calls it whenever its queue is empty
// while g_bPlaying is set; so do the frame's menu and dialog idle, the
// percent-done box and command auditions. It notices the end of playback
// and runs auto-rewind, the loop restart and play-and-exit.
void TransportIdle();

// Told when playback stops, by the user or at the song's end; a dialog
// that plays the song while it is open (Mixdown Audio) sets it for that
// time. Null when nobody listens.
extern int (*PlaybackStoppedHook)();
// Told of the transport's starts and stops (the audio meters view; codes
// as UpdateMetersForTransport takes them). Null when nobody listens.
extern void (*TransportMetersHook)(unsigned code);
// Set by the control panels: their widget recordings end when playback
// stops (by the user or by itself).
extern void (*EndPanelRecordingsHook)();
// Told after playback has started (1) and after it has stopped or the song
// has ended (0): the staff views light the notes sounding at Now, or give
// every note its resting colour again. Null when nobody listens.
extern void (*StaffViewsTransportHook)(int started);

// MIDI echo follows the track when the song's echo mode says so.
void SetMidiEchoTrack(CTrack* track);

// The status line of the transport's messages ("Panic: ...", "Zapped last
// Loop Record take."); null text clears it. The frame's status bar takes it
// when it exists; tests watch it.
extern void (*TransportStatusLine)(const char* text);

// The number of the track that recording goes to: the track view's
// current row while a track view is open; otherwise the song's lowest
// track (0 without tracks).
extern int (*CurrentTrackNumber)();
