// The visible dialog box of this thread (the one a modal loop is running),
// found among the thread's own windows, so that tests running side by side
// on one desktop never see each other's dialogs.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstring>

inline BOOL CALLBACK FindVisibleDialog(HWND window, LPARAM data)
{
    char cls[16] = "";
    if (::IsWindowVisible(window) && ::GetClassNameA(window, cls, sizeof cls) && std::strcmp(cls, "#32770") == 0)
    {
        *reinterpret_cast<HWND*>(data) = window;
        return FALSE;
    }
    return TRUE;
}

inline HWND VisibleThreadDialog()
{
    HWND found = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindVisibleDialog, reinterpret_cast<LPARAM>(&found));
    return found;
}
