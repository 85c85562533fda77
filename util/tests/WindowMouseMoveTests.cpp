// The mouse-move generator for dragging past a view's edge. The left button
// is pressed and released through SendInput, which sets the button state
// that GetAsyncKeyState reports.
#include <gtest/gtest.h>

#include "util/tests/WindowTestSupport.h"
#include "util/window/MouseMoveGenerator.h"

namespace {

void sendLeftButton(DWORD flags)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof(input));
}

class WindowMouseMove : public testing::Test
{
protected:
    void SetUp() override
    {
        // The button state belongs to the whole display, which the test
        // programs running beside this one share: one mouse test at a time.
        m_mouse = CreateMutexA(nullptr, FALSE, "VlwUtilTests.Mouse");
        ASSERT_NE(nullptr, m_mouse);
        const DWORD waited = WaitForSingleObject(m_mouse, 60000);
        ASSERT_TRUE(waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED);
        m_ownsMouse = true;
        ASSERT_NE(nullptr, m_window.Handle());
        ASSERT_FALSE(IsLeftButtonDown()) << "nobody holds the button here";
        // Handle a message, so that the delay counts from now.
        PostMessageA(m_window.Handle(), WM_USER, 0, 0);
        MSG msg;
        ASSERT_TRUE(GetMessageA(&msg, m_window.Handle(), WM_USER, WM_USER));
    }
    void TearDown() override
    {
        if (IsLeftButtonDown())
            sendLeftButton(MOUSEEVENTF_LEFTUP);
        if (m_ownsMouse)
            ReleaseMutex(m_mouse);
        if (m_mouse)
            CloseHandle(m_mouse);
    }

    static bool IsLeftButtonDown() { return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0; }

    bool TakeMouseMove(MSG* msg)
    {
        return PeekMessageA(msg, m_window.Handle(), WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE) != 0;
    }

    CTestWindow m_window{10, 10, 200, 100};
    HANDLE m_mouse = nullptr;
    bool m_ownsMouse = false;
};

TEST_F(WindowMouseMove, ReturnsWithoutPostingWhileTheLeftButtonIsUp)
{
    // Were the button taken as down, this would wait 2 s and then post.
    GenerateMouseMoveWhileLButtonIsDown(m_window.Handle(), m_window.Handle(), 2000);
    MSG msg;
    EXPECT_FALSE(TakeMouseMove(&msg));

    // Also when the delay has already passed.
    GenerateMouseMoveWhileLButtonIsDown(m_window.Handle(), nullptr, -100000);
    EXPECT_FALSE(TakeMouseMove(&msg));
}

TEST_F(WindowMouseMove, PostsOneMoveAtTheCursorWhileTheButtonIsHeld)
{
    ASSERT_TRUE(SetCursorPos(60, 50));
    sendLeftButton(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(IsLeftButtonDown());

    GenerateMouseMoveWhileLButtonIsDown(m_window.Handle(), nullptr, 0);

    MSG msg;
    ASSERT_TRUE(TakeMouseMove(&msg));
    EXPECT_EQ(static_cast<WPARAM>(MK_LBUTTON), msg.wParam);
    POINT cursor = {60, 50};
    ScreenToClient(m_window.Handle(), &cursor);
    EXPECT_EQ(cursor.x, static_cast<short>(LOWORD(msg.lParam)));
    EXPECT_EQ(cursor.y, static_cast<short>(HIWORD(msg.lParam)));
    EXPECT_FALSE(TakeMouseMove(&msg)) << "only one";
}

// Another thread lets the button go while the generator waits out a long
// delay: it returns without posting (at once, not after the delay).
TEST_F(WindowMouseMove, ReturnsWithoutPostingWhenTheButtonIsReleasedDuringTheDelay)
{
    sendLeftButton(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(IsLeftButtonDown());
    struct Releaser
    {
        static DWORD WINAPI Run(void*)
        {
            sendLeftButton(MOUSEEVENTF_LEFTUP);
            return 0;
        }
    };
    HANDLE releaser = CreateThread(nullptr, 0, Releaser::Run, nullptr, 0, nullptr);
    ASSERT_NE(nullptr, releaser);

    GenerateMouseMoveWhileLButtonIsDown(m_window.Handle(), nullptr, 10000);

    MSG msg;
    EXPECT_FALSE(TakeMouseMove(&msg));
    WaitForSingleObject(releaser, INFINITE);
    CloseHandle(releaser);
}

} // namespace
