// What the view benches share: the program's start-up for views, a message
// pump for the windows they open and a message box that prints its text
// instead of waiting for a user.
#pragma once

#include <windows.h>

#include <cstdio>

#include "src32/wnx/shell/errors/MessageBoxSink.h"
#include "src32/wnx/shell/nxinit/GdiObjects.h"
#include "src32/wnx/shell/nxinit/WindowClasses.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/views/AppViewFactory.h"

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

// The program's instance, fonts and window classes, and those of the view
// type when one is given, with boxes printed; false, said on the output,
// when they cannot be made.
inline bool StartViewBench(CAppViewFactory* factory = nullptr)
{
    g_hInstance = ::GetModuleHandleA(nullptr);
    SetShellMessageBoxFunction(PrintBox);
    if (CreateGdiObjects() && RegisterWindowClasses() && (!factory || (factory->RegisterClasses() && factory->Init())))
        return true;
    std::printf("the program's fonts or window classes could not be made\n");
    return false;
}
