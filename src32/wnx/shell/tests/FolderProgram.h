// A program of the folder started by a test of the step user-run.sh (the
// programs as a person meets them), its start-up boxes answered as a person
// answers them, until it ends (ended at the latest by the destructor).
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <vector>

#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/tests/ProgramWindows.h"

class FolderProgram
{
public:
    ~FolderProgram()
    {
        if (!m_process.hProcess)
            return;
        if (::WaitForSingleObject(m_process.hProcess, 0) != WAIT_OBJECT_0)
            ::TerminateProcess(m_process.hProcess, 3);
        ::CloseHandle(m_process.hProcess);
        ::CloseHandle(m_process.hThread);
    }
    bool Start(const std::string& commandLine)
    {
        std::string line = commandLine;
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        return ::CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                &m_process) != 0;
    }
    DWORD Id() const { return m_process.dwProcessId; }

    // Starts the folder's main program on song (a full path; none: the
    // program's own first song) and answers its boxes until its frame shows
    // the track view: the frame, or null when it did not come.
    HWND StartMainProgram(const std::string& song = std::string())
    {
        std::string line = "\"" + ProgramFile("NORVBRIX.EXE") + "\"";
        if (!song.empty())
            line += " \"" + song + "\"";
        if (!Start(line))
            return nullptr;
        HWND frame = nullptr;
        if (!AnswerUntil([&](const ProgramWindows& found) {
                frame = found.frame;
                return frame && VisibleChildOfClass(frame, "TV.1");
            }))
            return nullptr;
        return frame;
    }

    // Answers the program's boxes (No where a box offers it, else OK),
    // keeping their texts, until ready() has held for a few turns with no
    // box showing; false when the program ended or a minute passed (bounded
    // so that a broken start fails instead of hanging; nothing is timed).
    template <typename Ready>
    bool AnswerUntil(Ready ready)
    {
        return AnswerUntil(ready, [](HWND) { return false; });
    }
    // The same, but the boxes for which leave(box) holds (a file dialog the
    // test fills, say) are neither answered nor kept; ready() sees them.
    template <typename Ready, typename Leave>
    bool AnswerUntil(Ready ready, Leave leave)
    {
        int quietTurns = 0;
        const DWORD begin = ::GetTickCount();
        while (::GetTickCount() - begin < 60000)
        {
            if (::WaitForSingleObject(m_process.hProcess, 100) == WAIT_OBJECT_0)
                return false;
            const ProgramWindows found = FindProgramWindows(m_process.dwProcessId);
            bool answered = false;
            for (HWND box : found.dialogs)
            {
                if (leave(box))
                    continue;
                if (!::GetPropA(box, kSeen))
                {
                    ::SetPropA(box, kSeen, reinterpret_cast<HANDLE>(1));
                    m_boxes.push_back(ProgramBoxText(box));
                }
                ::PostMessageA(box, WM_COMMAND, ::GetDlgItem(box, IDNO) ? IDNO : IDOK, 0);
                answered = true;
            }
            quietTurns = !answered && ready(found) ? quietTurns + 1 : 0;
            if (quietTurns >= 3)
                return true;
        }
        return false;
    }
    // Every box met so far: its caption and texts, on one line.
    const std::vector<std::string>& Boxes() const { return m_boxes; }
    std::string BoxesSeen() const
    {
        std::string all;
        for (const std::string& box : m_boxes)
            all += "[" + box + "] ";
        return all;
    }
    // The exit code once the program has ended (its boxes answered), or
    // STILL_ACTIVE after a minute.
    DWORD WaitForExit()
    {
        AnswerUntil([](const ProgramWindows&) { return false; });
        DWORD code = STILL_ACTIVE;
        ::GetExitCodeProcess(m_process.hProcess, &code);
        return code;
    }

private:
    static constexpr const char* kSeen = "UserRunBoxSeen";
    PROCESS_INFORMATION m_process = {};
    std::vector<std::string> m_boxes;
};
