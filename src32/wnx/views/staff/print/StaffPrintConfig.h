// The print rastral size: the setting "RastralSizePrint" of the registry key
// "Staff View", and the dialog that chooses it.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// The rastral size printing uses (read from the registry on first use).
int GetRastralSizePrint();
// Stores the size (0..8) and writes it to the registry.
void SetRastralSizePrint(int index);
// Runs the "StaffPrintConfig" dialog; 1 when the rastral size was changed.
int DoStaffPrintConfig(HWND window);
