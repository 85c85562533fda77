// A second process started by a test whose own thread must keep answering
// messages meanwhile (a DDE server, a clipboard owner asked to render): the
// thread's messages are dispatched until the process ends.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

namespace vlwtest {

struct PumpedProcessResult
{
    bool started = false;
    bool ended = false; // false: it was still running at the deadline and was ended
    DWORD exitCode = 1;
};

// Runs commandLine and pumps this thread's messages until it ends, at most
// timeoutMs; a process still running then is terminated.
inline PumpedProcessResult RunPumpingMessages(std::string commandLine, DWORD timeoutMs)
{
    PumpedProcessResult result;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return result;
    result.started = true;
    const DWORD start = ::GetTickCount();
    while (!result.ended && ::GetTickCount() - start < timeoutMs)
    {
        result.ended = ::MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, 1000, QS_ALLINPUT) == WAIT_OBJECT_0;
        MSG message;
        while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        {
            ::TranslateMessage(&message);
            ::DispatchMessageA(&message);
        }
    }
    if (!result.ended)
        ::TerminateProcess(process.hProcess, 1);
    ::GetExitCodeProcess(process.hProcess, &result.exitCode);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return result;
}

} // namespace vlwtest
