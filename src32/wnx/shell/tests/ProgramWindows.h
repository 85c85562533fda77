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

// What a box or dialog shows: its caption and the texts of its controls, in
// their order, on one line.
inline BOOL CALLBACK AppendProgramBoxText(HWND window, LPARAM text)
{
    char part[512] = "";
    ::GetWindowTextA(window, part, sizeof part);
    if (part[0])
        *reinterpret_cast<std::string*>(text) += std::string(" ") + part;
    return TRUE;
}

inline std::string ProgramBoxText(HWND box)
{
    char caption[128] = "";
    ::GetWindowTextA(box, caption, sizeof caption);
    std::string text = caption;
    ::EnumChildWindows(box, AppendProgramBoxText, reinterpret_cast<LPARAM>(&text));
    return text;
}

struct VisibleChildSearch
{
    const char* className;
    HWND found;
};

inline BOOL CALLBACK FindVisibleChildOfClass(HWND window, LPARAM data)
{
    auto* s = reinterpret_cast<VisibleChildSearch*>(data);
    char cls[64] = "";
    ::GetClassNameA(window, cls, sizeof cls);
    if (!::IsWindowVisible(window) || lstrcmpA(cls, s->className) != 0)
        return TRUE;
    s->found = window;
    return FALSE;
}

// A visible window of that class among the descendants of parent, or null.
inline HWND VisibleChildOfClass(HWND parent, const char* className)
{
    VisibleChildSearch search{className, nullptr};
    ::EnumChildWindows(parent, FindVisibleChildOfClass, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

inline bool HasAnswered(const std::vector<std::string>& answered, const char* caption)
{
    for (const std::string& c : answered)
        if (c == caption)
            return true;
    return false;
}

// Answers each box and dialog of the started program with OK until its
// frame is up, the last of them (Quick Start) has been answered and nothing
// else shows; adds their captions to answered (and, when texts is given,
// what each shows to texts). The frame, or null when the program ended or
// 60 s passed (so that a broken start fails instead of hanging; nothing is
// timed).
inline HWND AnswerStartUntilFrame(const PROCESS_INFORMATION& program, std::vector<std::string>& answered,
                                  std::vector<std::string>* texts = nullptr)
{
    const DWORD begin = ::GetTickCount();
    int quietTurns = 0;
    while (::GetTickCount() - begin < 60000)
    {
        if (::WaitForSingleObject(program.hProcess, 100) == WAIT_OBJECT_0)
            return nullptr;
        const ProgramWindows found = FindProgramWindows(program.dwProcessId);
        for (HWND dialog : found.dialogs)
        {
            char caption[128] = "";
            ::GetWindowTextA(dialog, caption, sizeof caption);
            answered.push_back(caption);
            // A box still up at the next look is answered again, but its
            // text is kept once.
            if (texts && !::GetPropA(dialog, "ProgramBoxTextKept"))
            {
                ::SetPropA(dialog, "ProgramBoxTextKept", reinterpret_cast<HANDLE>(1));
                texts->push_back(ProgramBoxText(dialog));
            }
            ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        }
        const bool done = found.frame && found.dialogs.empty() && HasAnswered(answered, "Norvanta Quick Start");
        quietTurns = done ? quietTurns + 1 : 0;
        if (quietTurns >= 3)
            return found.frame;
    }
    return nullptr;
}
