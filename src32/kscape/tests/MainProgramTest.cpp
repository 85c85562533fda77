// The keyboard program beside the main program: NORVBRIX.EXE, started in
// safe mode from the test's folder, starts KSCAPE32.EXE from that folder by
// its keyboard command, and Ctrl+K pressed in the keyboard brings the main
// program's frame to the front.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif

#include "src32/kscape/tests/RealInputFixture.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/tests/PortSectionsKept.h"
#include "src32/wnx/shell/tests/ProgramWindows.h"

#include <algorithm>
#include <cctype>

using namespace kscape_test;

namespace {

std::string Lowered(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The path of the program a process runs, or "".
std::string ImageOf(DWORD processId)
{
    std::string path;
    if (HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId)) {
        char name[MAX_PATH] = "";
        DWORD size = MAX_PATH;
        if (::QueryFullProcessImageNameA(process, 0, name, &size))
            path = name;
        ::CloseHandle(process);
    }
    return path;
}

std::string ClassOf(HWND window)
{
    char name[64] = "";
    ::GetClassNameA(window, name, sizeof name);
    return name;
}

// Whether the first window stands above the second among the top-level
// windows (the main program's control bar stays above both).
bool IsAbove(HWND first, HWND second)
{
    for (HWND window = ::GetTopWindow(nullptr); window; window = ::GetWindow(window, GW_HWNDNEXT)) {
        if (window == first)
            return true;
        if (window == second)
            return false;
    }
    return false;
}

// Waits (bounded) until the first window stands above the second.
bool ComesAbove(HWND first, HWND second)
{
    for (int turn = 0; turn < 200; ++turn) {
        Pump();
        if (IsAbove(first, second))
            return true;
        ::Sleep(50);
    }
    return false;
}

// Waits (bounded) until the window is the foreground window: the program
// that raised it activates it by a call of its own, which another process
// may see a moment after the window has come to the top.
bool BecomesForeground(HWND window)
{
    for (int turn = 0; turn < 200; ++turn) {
        Pump();
        if (::GetForegroundWindow() == window)
            return true;
        ::Sleep(50);
    }
    return false;
}

// Waits (bounded) until no keyboard program's window is left.
bool NoKeyboardRuns()
{
    for (int turn = 0; turn < 200; ++turn) {
        if (!::FindWindowA("VelmoraWorksKeyboard", nullptr))
            return true;
        ::Sleep(50);
    }
    return false;
}

class RealInputFromTheMainProgram : public ::testing::Test {
protected:
    void SetUp() override { ::DeleteFileA(BesideTheTest("kscape.ini").c_str()); }
    void TearDown() override
    {
        if (m_keyboard) {
            ::PostMessageA(m_keyboard, WM_CLOSE, 0, 0);
            if (HANDLE process = ::OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, m_keyboardProcess)) {
                if (::WaitForSingleObject(process, 30000) != WAIT_OBJECT_0)
                    ::TerminateProcess(process, 3);
                ::CloseHandle(process);
            }
        }
        if (m_main.hProcess) {
            if (::WaitForSingleObject(m_main.hProcess, 0) != WAIT_OBJECT_0)
                ::TerminateProcess(m_main.hProcess, 3);
            ::WaitForSingleObject(m_main.hProcess, 5000);
            ::CloseHandle(m_main.hProcess);
            ::CloseHandle(m_main.hThread);
        }
        ::DeleteFileA(BesideTheTest("kscape.ini").c_str());
    }

    // Starts the main program in safe mode and answers its start-up boxes
    // and dialogs until its frame shows alone.
    HWND StartMainProgram()
    {
        std::string line = "\"" + BesideTheTest("NORVBRIX.EXE") + "\" /SAFEMODE";
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        if (!::CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &m_main))
            return nullptr;
        std::vector<std::string> answered;
        return AnswerStartUntilFrame(m_main, answered);
    }

    // The keyboard program's main window once its process shows it
    // (bounded wait).
    HWND WaitForKeyboard()
    {
        for (int turn = 0; turn < 600; ++turn) {
            if (HWND keyboard = ::FindWindowA("VelmoraWorksKeyboard", nullptr)) {
                if (::IsWindowVisible(keyboard)) {
                    ::GetWindowThreadProcessId(keyboard, &m_keyboardProcess);
                    return keyboard;
                }
            }
            ::Sleep(50);
        }
        return nullptr;
    }

    PortSectionsKept m_ports;
    PROCESS_INFORMATION m_main = {};
    HWND m_keyboard = nullptr;
    DWORD m_keyboardProcess = 0;
};

TEST_F(RealInputFromTheMainProgram, ItsCommandStartsTheKeyboardWhoseCtrlKRaisesTheFrame)
{
    // A keyboard program of a test program run just before may still be
    // ending (the job of that test program ends it).
    ASSERT_TRUE(NoKeyboardRuns()) << "a keyboard program already runs";
    HWND frame = StartMainProgram();
    ASSERT_NE(frame, nullptr);

    ::PostMessageA(frame, WM_COMMAND, CMD_KEYBOARD, 0);
    m_keyboard = WaitForKeyboard();
    ASSERT_NE(m_keyboard, nullptr) << "the command did not start the keyboard program";
    EXPECT_EQ(Lowered(ImageOf(m_keyboardProcess)), Lowered(BesideTheTest("KSCAPE32.EXE")));
    HWND keys = ::FindWindowExA(m_keyboard, nullptr, "VLWIvory", nullptr);
    ASSERT_NE(keys, nullptr);
    // Once the keyboard answers a message its start is over.
    DWORD_PTR answer = 0;
    ASSERT_TRUE(::SendMessageTimeoutA(m_keyboard, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &answer));

    // Started, the keyboard is the active window, above the frame.
    ASSERT_TRUE(ComesAbove(m_keyboard, frame));
    ASSERT_TRUE(BecomesForeground(m_keyboard)) << "the foreground window is " << ClassOf(::GetForegroundWindow());
    // Typed once the X focus is on the keyboard's window, where Wine's
    // activation puts it.
    ASSERT_TRUE(Xdo(FocusOn(m_keyboard) + "key ctrl+k"));
    EXPECT_TRUE(ComesAbove(frame, m_keyboard)) << "the foreground window is " << ClassOf(::GetForegroundWindow());
}

// Whether two screen rectangles share a pixel.
bool Overlap(const RECT& a, const RECT& b)
{
    RECT common = {};
    return ::IntersectRect(&common, &a, &b) != 0;
}

// Started by the main program with no settings of its own, the keyboard
// opens below the main window, never over its menu or its control bar.
TEST_F(RealInputFromTheMainProgram, WithoutSettingsTheKeyboardOpensBelowTheMainWindow)
{
    HWND frame = StartMainProgram();
    ASSERT_NE(frame, nullptr);
    HWND bar = FindProgramWindows(m_main.dwProcessId).controlBar;
    ASSERT_NE(bar, nullptr);
    ::PostMessageA(frame, WM_COMMAND, CMD_KEYBOARD, 0);
    m_keyboard = WaitForKeyboard();
    ASSERT_NE(m_keyboard, nullptr);
    DWORD_PTR answer = 0;
    ASSERT_TRUE(::SendMessageTimeoutA(m_keyboard, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &answer));

    RECT keyboard = {}, main = {}, client = {}, barRect = {};
    ::GetWindowRect(m_keyboard, &keyboard);
    ::GetWindowRect(frame, &main);
    ::GetWindowRect(bar, &barRect);
    // The frame's caption and menu: from its top to its client area.
    ::GetClientRect(frame, &client);
    ::MapWindowPoints(frame, nullptr, reinterpret_cast<POINT*>(&client), 2);
    const RECT menu = {main.left, main.top, main.right, client.top};
    EXPECT_FALSE(Overlap(keyboard, menu)) << "the keyboard at " << keyboard.left << "," << keyboard.top
                                          << " covers the main window's menu (to " << client.top << ")";
    EXPECT_FALSE(Overlap(keyboard, barRect)) << "the keyboard at " << keyboard.left << "," << keyboard.top
                                             << " covers the control bar (to " << barRect.bottom << ")";
    // Right below the main window where the screen has room for it, else
    // at the screen's bottom.
    const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    if (main.bottom + (keyboard.bottom - keyboard.top) <= screenHeight)
        EXPECT_EQ(main.bottom, keyboard.top);
    else
        EXPECT_EQ(screenHeight, keyboard.bottom);
    EXPECT_EQ(std::max(0L, main.left), keyboard.left);
}

// A placement in its settings puts the keyboard there, beside the main
// program too.
TEST_F(RealInputFromTheMainProgram, TheKeyboardOpensWhereItsSettingsPlaceIt)
{
    ASSERT_TRUE(::WritePrivateProfileStringA("Options", "Placement", "1 40 300 600 250",
                                             BesideTheTest("kscape.ini").c_str()));
    HWND frame = StartMainProgram();
    ASSERT_NE(frame, nullptr);
    ::PostMessageA(frame, WM_COMMAND, CMD_KEYBOARD, 0);
    m_keyboard = WaitForKeyboard();
    ASSERT_NE(m_keyboard, nullptr);
    DWORD_PTR answer = 0;
    ASSERT_TRUE(::SendMessageTimeoutA(m_keyboard, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &answer));
    RECT keyboard = {};
    ::GetWindowRect(m_keyboard, &keyboard);
    EXPECT_EQ(40, keyboard.left);
    EXPECT_EQ(300, keyboard.top);
    EXPECT_EQ(600, keyboard.right - keyboard.left);
    EXPECT_EQ(250, keyboard.bottom - keyboard.top);
}

} // namespace
