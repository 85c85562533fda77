// A test program that ends abruptly (a crash, a timeout) leaves none of the
// programs its tests started running. Three processes of this program: the
// test starts one that starts a third, which would wait a minute, writes
// the third's id down and ends without any clean-up; the third must end
// with it.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/process/PumpedProcess.h"
#include "tests/support/process/ThisProgram.h"

namespace {

const char kIdFileVariable[] = "VLW_CHILD_JOB_ID_FILE";

// This program run with only the named (disabled) test, not waited for.
PROCESS_INFORMATION StartThisProgramWith(const std::string& test)
{
    std::string line = vlwtest::ThisProgramRunning(test);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return PROCESS_INFORMATION{};
    return process;
}

TEST(ChildProcesses, DISABLED_Sleeper)
{
    ::Sleep(60000);
}

TEST(ChildProcesses, DISABLED_StartsASleeperAndEndsAbruptly)
{
    const char* idFile = std::getenv(kIdFileVariable);
    ASSERT_NE(nullptr, idFile);
    const PROCESS_INFORMATION sleeper = StartThisProgramWith("ChildProcesses.DISABLED_Sleeper");
    ASSERT_NE(nullptr, sleeper.hProcess);
    std::ofstream(idFile) << sleeper.dwProcessId;
    // As a crash would: no destructor runs and no handle is closed here.
    ::TerminateProcess(::GetCurrentProcess(), 3);
}

TEST(ChildProcesses, EndWithTheTestProgramThatStartedThem)
{
    char temp[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, temp);
    const std::string idFile = std::string(temp) + "vlw-child-job-" + std::to_string(::GetCurrentProcessId()) + ".txt";
    ::DeleteFileA(idFile.c_str());
    ::SetEnvironmentVariableA(kIdFileVariable, idFile.c_str());
    const vlwtest::PumpedProcessResult middle =
        vlwtest::RunPumpingMessages(vlwtest::ThisProgramRunning("ChildProcesses.DISABLED_StartsASleeperAndEndsAbruptly"), 60000);
    ::SetEnvironmentVariableA(kIdFileVariable, nullptr);
    ASSERT_TRUE(middle.started);
    EXPECT_TRUE(middle.ended);
    EXPECT_EQ(3u, middle.exitCode) << "the middle process did not end as a crash would";

    DWORD sleeperId = 0;
    std::ifstream(idFile) >> sleeperId;
    ::DeleteFileA(idFile.c_str());
    ASSERT_NE(0u, sleeperId) << "the middle process started no sleeper";
    HANDLE sleeper = ::OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, sleeperId);
    if (!sleeper)
        return; // already gone
    const DWORD waited = ::WaitForSingleObject(sleeper, 20000);
    if (waited != WAIT_OBJECT_0)
        ::TerminateProcess(sleeper, 1);
    ::CloseHandle(sleeper);
    EXPECT_EQ(WAIT_OBJECT_0, waited) << "the sleeper outlived the program that started it";
}

} // namespace
