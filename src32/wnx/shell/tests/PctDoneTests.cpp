// The percent-done box: its percentage held in 0..100, the owner disabled
// while it is open, a cancel reported once, a box without Cancel that
// Escape does not cancel, and the caption changed by a new buffer.
#include "src32/wnx/shell/tests/ShellSandbox.h"

#include "src32/wnx/shell/errors/PctDone.h"

namespace {

TEST(PctDonePercent, HeldInZeroToHundred)
{
    // 15 of 10 and -5 of 10 are held to 100 and 0. In the last case 2000000000 * 100 does not fit
    // in the 32-bit long of Windows, so a percentage worked out with a plain long product would
    // come out wrong.
    struct Case
    {
        long done, total;
        int percent;
    } cases[] = {{0, 10, 0}, {5, 10, 50}, {10, 10, 100}, {15, 10, 100}, {-5, 10, 0}, {1, 3, 33},
                 {2000000000L, 2000000000L, 100}};
    for (const Case& c : cases)
        EXPECT_EQ(c.percent, PercentOf(c.done, c.total)) << c.done << "/" << c.total;
}

class PctDoneBox : public ShellSandbox
{
protected:
    void SetUp() override
    {
        ShellSandbox::SetUp();
        m_owner = ::CreateWindowExA(0, "STATIC", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300,
                                    nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, m_owner);
    }
    void TearDown() override
    {
        // A total of 0 closes the box. This comes before the owner is destroyed, and it keeps a
        // box left open by one test from being found by the next through PctDoneWindow().
        UpdatePctDone(m_owner, 0, 0, nullptr, 0);
        ::DestroyWindow(m_owner);
        ShellSandbox::TearDown();
    }
    HWND m_owner = nullptr;
};

TEST_F(PctDoneBox, ACancelIsReportedOnceAndTheNextCallOpensANewBox)
{
    static const char caption[] = "Working on it";
    EXPECT_EQ(1, UpdatePctDone(m_owner, 1, 4, caption, 1));
    HWND box = PctDoneWindow();
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(25, PctDonePercent());
    EXPECT_FALSE(::IsWindowEnabled(m_owner));
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(box, IDCANCEL)));
    char text[64] = "";
    ::GetWindowTextA(box, text, sizeof text);
    EXPECT_STREQ(caption, text);

    ::PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
    // The posted cancel waits in the thread's queue until this call pumps messages, so it is this
    // call that returns 0, with the box gone and the owner enabled again.
    EXPECT_EQ(0, UpdatePctDone(m_owner, 2, 4, caption, 1));
    EXPECT_EQ(nullptr, PctDoneWindow());
    EXPECT_TRUE(::IsWindowEnabled(m_owner));

    // The cancel is not remembered: 3 of 4 opens a new box and returns 1.
    EXPECT_EQ(1, UpdatePctDone(m_owner, 3, 4, caption, 1));
    EXPECT_NE(nullptr, PctDoneWindow());
    EXPECT_EQ(1, UpdatePctDone(m_owner, 4, 0, caption, 1));
    EXPECT_EQ(nullptr, PctDoneWindow());
}

TEST_F(PctDoneBox, WithoutCancelTheButtonIsHiddenAndEscapeDoesNotCancel)
{
    EXPECT_EQ(1, UpdatePctDone(m_owner, 1, 2, nullptr, 0));
    HWND box = PctDoneWindow();
    ASSERT_NE(nullptr, box);
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(box, IDCANCEL)));
    ::PostMessageA(box, WM_KEYDOWN, VK_ESCAPE, 0);
    ::PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
    // Both posted messages are handled during this call, which must still return 1 and move on to
    // 100.
    EXPECT_EQ(1, UpdatePctDone(m_owner, 2, 2, nullptr, 0));
    EXPECT_EQ(100, PctDonePercent());
}

TEST_F(PctDoneBox, ANewCaptionBufferChangesTheCaptionAtTheNextPercentage)
{
    char first[] = "First";
    char second[] = "Second";
    UpdatePctDone(m_owner, 1, 10, first, 0);
    HWND box = PctDoneWindow();
    ASSERT_NE(nullptr, box);
    UpdatePctDone(m_owner, 1, 10, second, 1); // same percentage: nothing changes
    char text[64] = "";
    ::GetWindowTextA(box, text, sizeof text);
    EXPECT_STREQ("First", text);
    // 5 of 10 is 50 percent, no longer 10, so the new buffer's text is now shown.
    UpdatePctDone(m_owner, 5, 10, second, 1);
    ::GetWindowTextA(box, text, sizeof text);
    EXPECT_STREQ("Second", text);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(box, IDCANCEL)));
}

TEST_F(PctDoneBox, AQuitMessageTakenByItsPumpIsLeftForTheMainLoop)
{
    ::PostQuitMessage(5);
    // The call may take WM_QUIT from the queue while it pumps; that does not count as a cancel.
    EXPECT_EQ(1, UpdatePctDone(m_owner, 1, 2, nullptr, 1));
    MSG msg;
    // PM_REMOVE also keeps the quit message from reaching the pumps of later calls and tests.
    ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(5u, msg.wParam);
}

} // namespace
