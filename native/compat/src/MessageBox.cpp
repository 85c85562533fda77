// No display, no sound: the message box and the beep do nothing and fail.
#include "CompatInternal.h"

int MessageBoxA(HWND, LPCSTR, LPCSTR, UINT)
{
    return 0;
}

BOOL MessageBeep(UINT)
{
    return FALSE;
}
