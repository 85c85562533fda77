// Finding the modal dialog a thread shows (a property frame, a message
// box) from another thread while the first one waits inside it.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cwchar>

namespace vlwtest {

inline BOOL CALLBACK FindVisibleDialog(HWND window, LPARAM found)
{
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (IsWindowVisible(window) && wcscmp(name, L"#32770") == 0) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// The thread's visible dialog window, waited for up to ten seconds; null
// when none came.
inline HWND WaitForThreadDialog(DWORD thread)
{
    HWND dialog = nullptr;
    for (int i = 0; i < 400 && !dialog; ++i) {
        EnumThreadWindows(thread, FindVisibleDialog, reinterpret_cast<LPARAM>(&dialog));
        if (!dialog)
            Sleep(25);
    }
    return dialog;
}

}  // namespace vlwtest
