// The audition's message loop: the windows keep working while the passage
// plays, and the thread sleeps between the transport's polls instead of
// spinning.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "src32/wnx/edit/command/AuditionLoop.h"

namespace {

ULONGLONG ThreadCpuMilliseconds()
{
    FILETIME created, exited, kernel, user;
    ::GetThreadTimes(::GetCurrentThread(), &created, &exited, &kernel, &user);
    const ULONGLONG k = (static_cast<ULONGLONG>(kernel.dwHighDateTime) << 32) | kernel.dwLowDateTime;
    const ULONGLONG u = (static_cast<ULONGLONG>(user.dwHighDateTime) << 32) | user.dwLowDateTime;
    return (k + u) / 10000;
}

// "Playback" lasts for a span of the wall clock; the loop must not burn it.
TEST(AuditionLoop, WaitsForMessagesOrThePollInsteadOfSpinning)
{
    const DWORD span = 400;
    const DWORD start = ::GetTickCount();
    int polls = 0;
    const ULONGLONG cpuBefore = ThreadCpuMilliseconds();
    EXPECT_TRUE(RunAuditionLoop([&] { return ::GetTickCount() - start < span; }, [&] { ++polls; }));
    const ULONGLONG cpu = ThreadCpuMilliseconds() - cpuBefore;
    // A spinning loop polls many thousand times and uses the whole span.
    EXPECT_LT(cpu, span / 8);
    EXPECT_GT(polls, 0);
    EXPECT_LT(polls, static_cast<int>(span / AuditionPollMilliseconds) * 2 + 10);
}

LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_APP + 40)
    {
        ++*reinterpret_cast<int*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
        return 0;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

TEST(AuditionLoop, DispatchesTheThreadsMessagesWhilePlaying)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = CountingProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "AuditionLoopTarget";
    ::RegisterClassA(&wc);
    HWND window = ::CreateWindowA(wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    int received = 0;
    ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&received));
    ::PostMessageA(window, WM_APP + 40, 0, 0);
    ::PostMessageA(window, WM_APP + 40, 0, 0);
    // Playback ends once both messages arrived.
    EXPECT_TRUE(RunAuditionLoop([&] { return received < 2; }, [] {}));
    EXPECT_EQ(received, 2);
    ::DestroyWindow(window);
}

TEST(AuditionLoop, AQuitEndsTheLoopAndStaysForTheThreadsOwnLoop)
{
    ::PostQuitMessage(7);
    EXPECT_FALSE(RunAuditionLoop([] { return true; }, [] {}));
    MSG msg;
    ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
}

} // namespace
