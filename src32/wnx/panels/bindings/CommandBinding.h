// Command bindings of panel actions: a 32-bit word whose low half indexes
// a table of the program's commands (stored in files, so the table never
// changes), or with a global atom in the high half names a script file, a
// window layout or a panel layout to load.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>

constexpr int kCommandBindingCount = 160;
// The command id of a table index, -1 for an index without a command or
// outside the table.
int CommandBindingId(unsigned index);

// 0: the word binds nothing; 1: it binds something that was not carried
// out; 2: carried out.
int ExecuteCommandBinding(HWND window, uint32_t word);
// Runs a binding unless another one is running (then a beep).
void RunCommandBinding(HWND window, uint32_t word);
// Presses a button of the open dialog (owned by the frame); 1 when posted.
int PressDialogButton(int id);
int LoadWindowLayoutByName(const char* name);
int LoadPanelLayoutByName(const char* name);
