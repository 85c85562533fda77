// What the view benches share: a message pump for the windows they open and
// a message box that prints its text instead of waiting for a user.
#pragma once

#include <windows.h>

#include <cstdio>

inline void Pump()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
}

// A box would wait for a user: it is printed and answered with OK.
inline int PrintBox(HWND, const char* text, const char* caption, UINT)
{
    std::printf("box \"%s\": %s\n", caption ? caption : "", text ? text : "");
    return IDOK;
}
