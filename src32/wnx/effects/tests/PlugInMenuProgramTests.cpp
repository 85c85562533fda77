// NORVBRIX.EXE itself, started in safe mode with the effect module
// registered: it builds its plug-in list and menu at start-up, releases the
// filters and COM at the end, and ends with exit code 0. (The menu's items
// are checked in-process by the plug-in list's tests: another process's
// menus are out of reach here.)
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <vector>

#include "plugins/effectrix/tests/EffectrixRegistration.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/tests/PortSectionsKept.h"
#include "src32/wnx/shell/tests/ProgramWindows.h"

TEST(PlugInMenuProgram, TheProgramStartsWithTheEffectModuleRegisteredAndEnds)
{
    ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
    {
        CEffectrixRegistration registration;
        ASSERT_EQ(S_OK, registration.GetResult());
        // The first run's port set-up is written to the shared options file.
        PortSectionsKept ports;
        std::string line = "\"" + ProgramFile("NORVBRIX.EXE") + "\" /SAFEMODE";
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION program = {};
        ASSERT_TRUE(::CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                     &program));
        std::vector<std::string> answered;
        HWND frame = AnswerStartUntilFrame(program, answered);
        if (frame)
            ::PostMessageA(frame, WM_CLOSE, 0, 0);
        DWORD code = 0xFFFFFFFF;
        if (::WaitForSingleObject(program.hProcess, 60000) == WAIT_OBJECT_0)
            ::GetExitCodeProcess(program.hProcess, &code);
        else
            ::TerminateProcess(program.hProcess, 3);
        ::CloseHandle(program.hProcess);
        ::CloseHandle(program.hThread);

        ASSERT_NE(nullptr, frame);
        EXPECT_EQ(0u, code);
    }
    ::CoUninitialize();
}
