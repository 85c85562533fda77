// Beep on the NT family, where a direct access to the speaker's timer ports
// is a privileged instruction that faults. The tone is started and stopped
// on a thread of its own with a fault handler watching that thread: a fault
// ends the thread at once with its own exit code, so the test sees it
// instead of the whole program ending.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "util/module/Speaker.h"

namespace {

const DWORD kFaulted = 0xFA17;

DWORD g_beepThread = 0;
DWORD g_fault = 0;

LONG CALLBACK EndBeepThreadOnFault(EXCEPTION_POINTERS* info)
{
    const DWORD code = info->ExceptionRecord->ExceptionCode;
    const bool fault = code == EXCEPTION_PRIV_INSTRUCTION || code == EXCEPTION_ACCESS_VIOLATION ||
                       code == EXCEPTION_ILLEGAL_INSTRUCTION;
    if (!fault || GetCurrentThreadId() != g_beepThread)
        return EXCEPTION_CONTINUE_SEARCH;
    g_fault = code;
    // The faulting instruction cannot be stepped over.
    ExitThread(kFaulted);
}

DWORD WINAPI StartAndStopTone(void*)
{
    Beep(static_cast<unsigned short>(440));
    Beep(static_cast<unsigned short>(0));
    return 0;
}

TEST(SpeakerTest, BeepLeavesTheSpeakerPortsAlone)
{
    PVOID handler = AddVectoredExceptionHandler(1, EndBeepThreadOnFault);
    ASSERT_NE(nullptr, handler);
    g_fault = 0;
    HANDLE thread = CreateThread(nullptr, 0, StartAndStopTone, nullptr, CREATE_SUSPENDED, &g_beepThread);
    ASSERT_NE(nullptr, thread);
    ResumeThread(thread);
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, INFINITE));
    DWORD exitCode = kFaulted;
    EXPECT_TRUE(GetExitCodeThread(thread, &exitCode));
    CloseHandle(thread);
    RemoveVectoredExceptionHandler(handler);
    EXPECT_EQ(0u, exitCode);
    EXPECT_EQ(0u, g_fault) << "fault 0x" << std::hex << g_fault;
}

}  // namespace
