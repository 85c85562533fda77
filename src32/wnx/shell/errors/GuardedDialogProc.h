// The dialog procedure of a handler, with C++ exceptions stopped at the
// boundary to Windows (a throw through a Win32 frame ends the program): a
// failed message is reported to the debugger and counts as not handled.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

template <INT_PTR (*Handler)(HWND, UINT, WPARAM, LPARAM)>
INT_PTR CALLBACK GuardedDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    try
    {
        return Handler(dialog, message, wParam, lParam);
    }
    catch (...)
    {
        ::OutputDebugStringA("NORVBRIX: a dialog's message handler failed\n");
        return FALSE;
    }
}
