// The message box and beep the engine gives when the user configures its
// driver, in a program without a display or sound: MessageBoxA shows nothing
// and fails (0, as the platform's does when it cannot show the box), and
// MessageBeep plays nothing (FALSE). The layer makes no windows.
#pragma once

#include "compat/CompatTypes.h"

#define MB_OK 0x00000000U
#define MB_ICONINFORMATION 0x00000040U

int MessageBoxA(HWND parent, LPCSTR text, LPCSTR caption, UINT type);
BOOL MessageBeep(UINT type);
