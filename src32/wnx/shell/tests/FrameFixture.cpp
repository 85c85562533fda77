/*
 * Raises the program's real frame inside the test process and reads back what its status bar
 * shows. SetUp builds on the sandbox by making the GDI objects and then the window classes.
 * ShowFrame creates the window from them, and the status readers query the program's own global
 * handles. TearDown goes the other way: the frame first, then its leftover messages, then the GDI
 * objects and last the sandbox.
 */
#include "src32/wnx/shell/tests/FrameFixture.h"

#include <commctrl.h>

#include "src32/wnx/shell/frame/FrameWindow.h"
#include "src32/wnx/shell/frame/StatusBar.h"
#include "src32/wnx/shell/nxinit/GdiObjects.h"
#include "src32/wnx/shell/nxinit/WindowClasses.h"

void FrameFixture::SetUp()
{
    ShellSandbox::SetUp();
    // A failed assertion here makes googletest skip the test body, but TearDown still runs, so it
    // has to cope with a frame that was never created.
    ASSERT_EQ(1, CreateGdiObjects());
    ASSERT_EQ(1, RegisterWindowClasses());
    s_boxes.clear();
}

void FrameFixture::TearDown()
{
    // The program's global is asked rather than m_frame, which keeps its old handle when a test
    // has closed the frame itself.
    if (FrameWindow)
        ::DestroyWindow(FrameWindow);
    Drain();
    DeleteGdiObjects();
    ShellSandbox::TearDown();
}

HWND FrameFixture::ShowFrame()
{
    m_frame = CreateFrameWindow(SW_SHOWNORMAL, 40, 40, 800, 560);
    if (m_frame)
    {
        ::ShowWindow(m_frame, SW_SHOWNORMAL);
        ::UpdateWindow(m_frame);
    }
    return m_frame;
}

std::string FrameFixture::StatusText()
{
    if (!StatusBarWindow)
        return "(no status bar)";
    // In simple mode part 0 reads the simple text.
    char text[512] = "";
    ::SendMessageA(StatusBarWindow, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
    return text;
}

bool FrameFixture::StatusSimple()
{
    return StatusBarWindow && ::SendMessageA(StatusBarWindow, SB_ISSIMPLE, 0, 0) != 0;
}

void FrameFixture::Drain()
{
    MSG msg;
    // Messages are dropped without being dispatched. A WM_QUIT is removed like the rest, so one
    // posted by a closing frame does not end a message loop of the next test.
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ;
}
