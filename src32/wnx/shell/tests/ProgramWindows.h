// The visible top-level windows of a started NORVBRIX.EXE, by their classes:
// its frame, its control bar and its dialogs and message boxes.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <vector>

struct ProgramWindows
{
    HWND frame = nullptr;
    HWND controlBar = nullptr;
    std::vector<HWND> dialogs;
};

struct ProgramWindowSearch
{
    DWORD process;
    ProgramWindows found;
};

// A named callback: the 32-bit system calls it with its own convention.
inline BOOL CALLBACK CollectProgramWindow(HWND window, LPARAM data)
{
    ProgramWindowSearch* s = reinterpret_cast<ProgramWindowSearch*>(data);
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    if (process != s->process || !::IsWindowVisible(window))
        return TRUE;
    char cls[64] = "";
    ::GetClassNameA(window, cls, sizeof cls);
    const std::string name(cls);
    if (name == "NorvantaMDIFrame")
        s->found.frame = window;
    else if (name == "CPL.1")
        s->found.controlBar = window;
    else if (name == "#32770")
        s->found.dialogs.push_back(window);
    return TRUE;
}

inline ProgramWindows FindProgramWindows(DWORD processId)
{
    ProgramWindowSearch search{processId, {}};
    ::EnumWindows(CollectProgramWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}
