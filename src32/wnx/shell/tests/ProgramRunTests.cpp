// NORVBRIX.EXE itself, started from the test in safe mode (registry reads
// give their defaults and writes are dropped, so the prefix's product key
// is left as it was): it opens the real engines, shows its frame and ends
// with exit code 0 after File > Exit and after WM_CLOSE. The messages and
// dialogs of its first minute are answered as a user would.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <vector>

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/nxinit/ProgramGlobals.h"
#include "src32/wnx/shell/tests/PortSectionsKept.h"
#include "src32/wnx/shell/tests/ProgramWindows.h"
#include "tests/support/shots/WindowShot.h"

namespace {

class ProgramRun : public testing::Test
{
protected:
    // Starts the program and answers its boxes and dialogs until its frame
    // is up, the last of them (Quick Start) has been answered and nothing
    // else shows (bounded at 60 s so that a broken start fails instead of
    // hanging; nothing is timed).
    HWND start()
    {
        std::string line = "\"" + ProgramFile("NORVBRIX.EXE") + "\" /SAFEMODE";
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        if (!::CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &m_process))
            return nullptr;
        const DWORD begin = ::GetTickCount();
        int quietTurns = 0;
        while (::GetTickCount() - begin < 60000)
        {
            if (::WaitForSingleObject(m_process.hProcess, 100) == WAIT_OBJECT_0)
                return nullptr;
            const ProgramWindows found = FindProgramWindows(m_process.dwProcessId);
            for (HWND dialog : found.dialogs)
            {
                char caption[128] = "";
                ::GetWindowTextA(dialog, caption, sizeof caption);
                m_answered.push_back(caption);
                ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
            }
            const bool done = found.frame && found.dialogs.empty() && answered("Norvanta Quick Start");
            quietTurns = done ? quietTurns + 1 : 0;
            if (quietTurns >= 3)
                return found.frame;
        }
        return nullptr;
    }

    DWORD waitForExit()
    {
        DWORD code = 0xFFFFFFFF;
        if (::WaitForSingleObject(m_process.hProcess, 60000) == WAIT_OBJECT_0)
            ::GetExitCodeProcess(m_process.hProcess, &code);
        return code;
    }

    void TearDown() override
    {
        if (m_process.hProcess)
        {
            if (::WaitForSingleObject(m_process.hProcess, 0) != WAIT_OBJECT_0)
                ::TerminateProcess(m_process.hProcess, 3);
            ::CloseHandle(m_process.hProcess);
            ::CloseHandle(m_process.hThread);
        }
    }

    bool answered(const char* caption) const
    {
        for (const std::string& c : m_answered)
            if (c == caption)
                return true;
        return false;
    }

    PortSectionsKept m_ports;
    PROCESS_INFORMATION m_process = {};
    std::vector<std::string> m_answered;
};

TEST_F(ProgramRun, StartsShowsItsFrameAndEndsFromFileExitAndFromWmClose)
{
    for (UINT closing : {static_cast<UINT>(WM_COMMAND), static_cast<UINT>(WM_CLOSE)})
    {
        HWND frame = start();
        ASSERT_NE(nullptr, frame);
        char caption[64] = "";
        ::GetWindowTextA(frame, caption, sizeof caption);
        // The untitled song's name, a blank for "not modified", the program.
        EXPECT_STREQ("(Untitled)  - Norvanta Zelta Brix", caption);
        // Without a song on the command line the first start offers the tip
        // of the day and Quick Start (safe mode: their settings are at their
        // defaults).
        EXPECT_TRUE(answered("Tip of the Day"));
        EXPECT_TRUE(answered("Norvanta Quick Start"));
        // Every box of the start says whose it is (Wine reports several
        // processors, so the processor warning is among them).
        EXPECT_FALSE(answered(""));
        if (closing == WM_COMMAND)
        {
            EXPECT_FALSE(vlwtest::SaveWindowShot(frame, L"norvbrix-started").empty());
            ::PostMessageA(frame, WM_COMMAND, CMD_FILE_EXIT, 0);
        }
        else
            ::PostMessageA(frame, WM_CLOSE, 0, 0);
        EXPECT_EQ(0u, waitForExit());
        TearDown();
        m_process = {};
        m_answered.clear();
    }
}

} // namespace
