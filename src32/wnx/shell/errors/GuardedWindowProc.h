// The window procedure of a handler, with C++ exceptions stopped at the
// boundary to Windows (a throw through a Win32 frame ends the program): a
// failed message is reported to the debugger and answers 0.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

template <LRESULT (*Handler)(HWND, UINT, WPARAM, LPARAM)>
LRESULT CALLBACK GuardedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    try
    {
        return Handler(window, message, wParam, lParam);
    }
    catch (...)
    {
        ::OutputDebugStringA("NORVBRIX: a window's message handler failed\n");
        return 0;
    }
}
