// The main program's message loop: polling while the transport plays (so
// the transport's idle work runs between messages), blocking while it is
// stopped; every message passes the thread-message objects, the
// accelerator tables, the modeless dialogs and finally its window.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

struct AcceleratorTables
{
    HACCEL basic = nullptr;
    HACCEL nonText = nullptr;
    HACCEL dosView = nullptr;
};
extern AcceleratorTables Accelerators;

// Loads "BasicAccelerators", "NonTextAccelerators" and
// "DosViewAccelerators"; 0 when one is missing.
int LoadAcceleratorTables(HINSTANCE instance);

// "DosViewKeys": the F6 view-key table is active.
extern int DosViewKeys;
// Whether the active view takes plain keys (its WantsPlainKeys): then the
// non-text table is skipped, as it is for typing into the focused control
// (FocusTakesTyping). 0 without an active view.
int ActiveViewWantsPlainKeys();

// Modeless dialogs whose keys go through IsDialogMessage.
void AddModelessDialog(HWND dialog);
void RemoveModelessDialog(HWND dialog);
int IsModelessDialogMessage(MSG* msg);

// The whole routing of one message.
void DispatchOneMessage(MSG* msg);
// Runs until WM_QUIT; returns its exit code.
int RunMessageLoop();

// g_bPlaying: while it is set the loop polls and calls TransportIdle.
int TransportPlaying();

// The frame's WM_ENTERIDLE: playback goes on while a menu (reason 2) or a
// modal dialog (reason 0) owns the loop.
void OnFrameEnterIdle(WPARAM reason);

// The message filter hook that keeps F1, Ctrl+K and Ctrl+U working inside
// modal dialogs; installed and removed by the frame.
void InstallKeyFilterHook();
void RemoveKeyFilterHook();

// WM_APP + 2, wParam the help context: the frame opens help at it.
const UINT WM_SHOWHELP = 0x8002;
// The current help topic (0 none).
extern unsigned long HelpContext;
extern int MenuHelpPending;
