// Start-up steps with outside effects: the keyboard program is brought
// forward when it runs or reported when it cannot be started. (The song
// named on the command line opens through File Open, tested with it.)
#include "src32/wnx/shell/tests/ShellSandbox.h"

#include <string>

#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/frame/FrameWindow.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/nxinit/WindowClasses.h"
#include "src32/wnx/shell/startup/KeyboardProgram.h"

namespace {

class StartupSideEffects : public ShellSandbox
{
protected:
    void TearDown() override
    {
        if (CurrentSeq)
            CSeq::Destroy(CurrentSeq);
        CurrentSeq = nullptr;
        if (FrameWindow)
            ::DestroyWindow(FrameWindow);
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ;
        ShellSandbox::TearDown();
    }
};

// The keyboard program beside the test program, moved out of the way while
// a test needs it missing (these tests run alone), and put back after.
class KeyboardProgramAway
{
public:
    KeyboardProgramAway()
        : m_path(OnDiskName(ProgramFile("KSCAPE32.EXE"))), m_away(m_path + ".away")
    {
        // A run killed while the program was away left it there.
        if (::GetFileAttributesA(m_path.c_str()) == INVALID_FILE_ATTRIBUTES)
            ::MoveFileExA(m_away.c_str(), m_path.c_str(), 0);
        m_moved = ::MoveFileExA(m_path.c_str(), m_away.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
    }
    ~KeyboardProgramAway()
    {
        if (m_moved)
            ::MoveFileExA(m_away.c_str(), m_path.c_str(), MOVEFILE_REPLACE_EXISTING);
    }

private:
    // The path with the file name as the disk spells it (the build writes
    // "KSCAPE32.exe"), so that putting it back restores that very name.
    static std::string OnDiskName(const std::string& path)
    {
        WIN32_FIND_DATAA found;
        HANDLE search = ::FindFirstFileA(path.c_str(), &found);
        if (search == INVALID_HANDLE_VALUE)
            return path;
        ::FindClose(search);
        return path.substr(0, path.find_last_of('\\') + 1) + found.cFileName;
    }

    std::string m_path, m_away;
    bool m_moved = false;
};

// The keyboard program's window, once its process has made it.
HWND WaitForKeyboardWindow()
{
    for (int i = 0; i < 600; ++i)
    {
        if (HWND keyboard = ::FindWindowA(kKeyboardClass, nullptr))
            return keyboard;
        ::Sleep(50);
    }
    return nullptr;
}

TEST_F(StartupSideEffects, TheKeyboardProgramIsReportedWhenItCannotStart)
{
    ASSERT_EQ(nullptr, ::FindWindowA(kKeyboardClass, nullptr));
    KeyboardProgramAway away;
    EXPECT_EQ(0, StartKeyboardProgram());
    ASSERT_EQ(1u, s_boxes.size());
    EXPECT_EQ(Text(IDS_KSCAPE_NT), s_boxes[0].text);
}

TEST_F(StartupSideEffects, TheKeyboardProgramStartsFromTheProgramsFolderAndIsRaisedWhenItRuns)
{
    ASSERT_EQ(nullptr, ::FindWindowA(kKeyboardClass, nullptr));
    EXPECT_EQ(1, StartKeyboardProgram());
    HWND keyboard = WaitForKeyboardWindow();
    ASSERT_NE(nullptr, keyboard) << "KSCAPE32.EXE beside the program did not show its window";
    DWORD processId = 0;
    ::GetWindowThreadProcessId(keyboard, &processId);
    HANDLE process = ::OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, processId);
    ASSERT_NE(nullptr, process);

    // Running, it is brought forward rather than started again.
    EXPECT_EQ(1, StartKeyboardProgram());
    EXPECT_TRUE(s_boxes.empty());

    ::PostMessageA(keyboard, WM_CLOSE, 0, 0);
    const DWORD closed = ::WaitForSingleObject(process, 30000);
    EXPECT_EQ(WAIT_OBJECT_0, closed) << "the keyboard program did not close";
    if (closed != WAIT_OBJECT_0)
    {
        // Ended here, so that it cannot fail the keyboard tests that follow.
        ::TerminateProcess(process, 3);
        ::WaitForSingleObject(process, 5000);
    }
    ::CloseHandle(process);
}

} // namespace
