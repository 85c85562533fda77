// Step recording: the modal "StepRecord" dialog (command 154 and the control
// bar's Step button). The engine enters the notes played on a MIDI input at
// the step time into a new stream of the current track and posts the
// dialog StepRecordMessage after each chord; Keep makes the stream one
// undo step "Step Record", Close/Cancel throws it away.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// The engine's message after each step.
const UINT StepRecordMessage = 0x8064;

// Runs the dialog; its result (1 Keep, 0 otherwise).
INT_PTR StepRecordCommand();

// The dialog's window while it runs (for tests), else null.
HWND GetStepRecordDialog();

// Called while the dialog itself changes the take (Delete, the re-sort at
// Keep), with the engine's step input held off; tests look at the engine
// there. Null by default.
extern void (*StepRecordTakeChanging)();
