// The program as a person first meets it, run by the host-side step
// scripts/user-run.sh in a fresh program folder and prefix prepared the way
// tools/run.sh prepares them: NORVBRIX.EXE starts with the example song to
// play, its start-up boxes are answered as a user would (No to profiling
// the audio hardware, OK to the rest), its frame and control bar show on
// the virtual desktop (the bar's Now read-out is read back from the screen
// itself, so a bar that windows report as visible but that the desktop
// does not draw fails), and it ends by itself at the song's end. The step
// checks the notes that the first run's output port received.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/tests/ProgramWindows.h"
#include "tests/support/shots/WindowShot.h"
#include "util/tests/WindowTestSupport.h"

namespace {

// Whether the screen shows the bar's Now read-out (measure:beat:tick, cyan
// on black) where the bar's window is: most of it black, some of it cyan.
bool NowReadOutOnScreen(HWND bar)
{
    HWND now = nullptr;
    for (HWND child = ::GetWindow(bar, GW_CHILD); child && !now; child = ::GetWindow(child, GW_HWNDNEXT))
        if (::GetDlgCtrlID(child) == 0)
            now = child;
    RECT r;
    if (!now || !::GetClientRect(now, &r) || r.right <= 0 || r.bottom <= 0)
        return false;
    ::MapWindowPoints(now, nullptr, reinterpret_cast<POINT*>(&r), 2);
    const int width = r.right - r.left, height = r.bottom - r.top;

    CTestCanvas picture(width, height, RGB(255, 0, 255));
    HDC screen = ::GetDC(nullptr);
    const bool read = picture.IsValid() && ::BitBlt(picture.Dc(), 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    ::ReleaseDC(nullptr, screen);
    if (!read)
        return false;
    int black = 0, cyan = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const COLORREF pixel = picture.At(x, y);
            black += pixel == RGB(0, 0, 0);
            cyan += pixel == RGB(0, 255, 255);
        }
    return black * 2 >= width * height && cyan > 0;
}

TEST(UserRun, HostProgram)
{
    if (!std::getenv("VLW_USER_RUN"))
        GTEST_SKIP() << "VLW_USER_RUN is not set (run by the host-side step user-run.sh)";

    std::string line = "\"" + ProgramFile("NORVBRIX.EXE") + "\" -PLAY " + ProgramFile("Songs\\TwoTracks.mid");
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(::CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));

    // Until it ends by itself at the song's end (bounded so that a program
    // that plays on for ever fails instead of hanging; nothing is timed).
    std::vector<std::string> captions;
    bool sawFrame = false, sawBar = false, sawBarDrawn = false, shot = false;
    const DWORD begin = ::GetTickCount();
    DWORD code = STILL_ACTIVE;
    while (::GetTickCount() - begin < 90000)
    {
        if (::WaitForSingleObject(process.hProcess, 100) == WAIT_OBJECT_0)
        {
            ::GetExitCodeProcess(process.hProcess, &code);
            break;
        }
        const ProgramWindows found = FindProgramWindows(process.dwProcessId);
        for (HWND box : found.dialogs)
        {
            char caption[128] = "";
            ::GetWindowTextA(box, caption, sizeof caption);
            captions.push_back(caption);
            // A Yes/No box (the audio hardware profiling) is answered No.
            ::PostMessageA(box, WM_COMMAND, ::GetDlgItem(box, IDNO) ? IDNO : IDOK, 0);
        }
        if (!found.frame || !found.dialogs.empty())
            continue;
        sawFrame = true;
        if (found.controlBar)
        {
            sawBar = true;
            sawBarDrawn = sawBarDrawn || NowReadOutOnScreen(found.controlBar);
            if (!shot)
                shot = !vlwtest::SaveWindowShot(found.frame, L"user-run-playing").empty();
        }
    }
    if (code == STILL_ACTIVE)
        ::TerminateProcess(process.hProcess, 3);
    ::CloseHandle(process.hProcess);
    ::CloseHandle(process.hThread);

    EXPECT_EQ(0u, code) << "the program did not end by itself at the song's end";
    EXPECT_TRUE(sawFrame);
    EXPECT_TRUE(sawBar) << "no control bar";
    EXPECT_TRUE(sawBarDrawn) << "the control bar's window is there, but the screen does not show it";
    for (const std::string& caption : captions)
        EXPECT_FALSE(caption.empty()) << "a start-up box without a caption";
}

} // namespace
