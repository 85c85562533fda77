// The MIDI activity monitor: a notification-area icon that shows whether
// MIDI input and output are active. A thread of its own polls the engine
// every 20 ms and swaps the icon when the state changes; View > "MIDI
// Activity" (command 323) switches it on and off, and the choice is kept
// in the registry ("MIDI Activity Monitor": "Enabled", "Residue").
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <shellapi.h>

// Engine start, after the engine opened: starts the monitor when "Enabled"
// (default 1) is not 0.
void MidiActivityInit();
// 1 when started, 0 when it ran already or could not start.
int MidiActivityStart();
// 1 when a running monitor was stopped, else 0. A thread that does not end
// within 5 s is left to end by itself on its own stop flag.
int MidiActivityStop();
// Shut-down, before the engine closes: stops the monitor and waits for its
// thread to end, however long that takes.
void MidiActivityShutdown();
// Command 323; writes "Enabled" as the new wish.
void ToggleMidiActivity();
// Whether the monitor runs (the menu item's check).
bool IsMidiActivityOn();

// The state the icon shows now (bit 0 input, bit 1 output), -1 while off.
int GetMidiActivityShownState();
// The residue the running monitor passes to the engine.
unsigned long GetMidiActivityResidue();
// The notification-area call; tests put a recorder in its place.
extern BOOL(WINAPI* MidiActivityNotify)(DWORD message, PNOTIFYICONDATAA data);
