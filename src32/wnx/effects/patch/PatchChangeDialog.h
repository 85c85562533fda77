// The bank/patch change dialog "PatchChange" and Insert > Bank/Patch
// Change: a bank, a patch and a bank-select method for one track, chosen by
// the names of the instrument assigned to the track's port and channel.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CEvent;

// Runs the dialog for the track's port and channel (the event's channel
// when the track has none) and writes the chosen bank, patch and method
// into the patch event; 1 on OK, 0 on Cancel or without such a track.
int DoPatchChangeDialog(HWND parent, int trackNumber, CEvent* patch);

// Insert > Bank/Patch Change on the current track at Now: a patch event
// after the song's start, the track's own bank and patch at its start.
// 1 when something was inserted or set.
int InsertBankPatchChange();

// The dialog the program's commands run (the insert command and the event
// list's patch fields): DoPatchChangeDialog unless a test put its own in its
// place. Null puts the dialog back.
typedef int (*PatchChangeDialogProc)(HWND parent, int trackNumber, CEvent* patch);
PatchChangeDialogProc SetPatchChangeDialog(PatchChangeDialogProc dialog);
int RunPatchChangeDialog(HWND parent, int trackNumber, CEvent* patch);
