// Start-up steps with outside effects: the keyboard program is brought
// forward when it runs or reported when it cannot be started. (The song
// named on the command line opens through File Open, tested with it.)
#include "src32/wnx/shell/tests/ShellSandbox.h"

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

TEST_F(StartupSideEffects, TheKeyboardProgramIsReportedWhenItCannotStartAndRaisedWhenItRuns)
{
    // No keyboard program beside the test program: the NT family's message.
    ASSERT_EQ(nullptr, ::FindWindowA(kKeyboardClass, nullptr));
    EXPECT_EQ(0, StartKeyboardProgram());
    ASSERT_EQ(1u, s_boxes.size());
    EXPECT_EQ(Text(IDS_KSCAPE_NT), s_boxes[0].text);

    // A window of its class stands for the running program.
    WNDCLASSA cls = {};
    cls.lpfnWndProc = ::DefWindowProcA;
    cls.hInstance = ::GetModuleHandleA(nullptr);
    cls.lpszClassName = kKeyboardClass;
    ::RegisterClassA(&cls);
    HWND keyboard = ::CreateWindowExA(0, kKeyboardClass, "Keyboard", WS_OVERLAPPED, 0, 0, 100, 50, nullptr, nullptr,
                                      cls.hInstance, nullptr);
    ASSERT_NE(nullptr, keyboard);
    s_boxes.clear();
    EXPECT_EQ(1, StartKeyboardProgram());
    EXPECT_TRUE(s_boxes.empty());
    ::DestroyWindow(keyboard);
}

} // namespace
