/*
 * Sends mouse messages to the ChkBit, SemiStatic and SpinCtrl window classes and checks what their
 * host window receives in return; a table test covers StripMnemonicPairs. The host from
 * uitest::CreateHost records its messages, and the helpers here pump, filter and then clear that
 * record, so a check sees what came since the one before. SpinCtrl repeats its steps inside the
 * button-down message, so its fixture swaps in FakeInput's clock and mouse and puts the former
 * environment back afterwards.
 */
#include <gtest/gtest.h>
#include <vector>
#include "src32/wnx/shell/tests/ui/UiTestSupport.h"
#include "src32/wnx/shell/ui/ControlClasses.h"
#include "src32/wnx/shell/ui/SpinCtrl.h"

namespace {

using uitest::Recorded;

std::vector<int> notifications(HWND host)
{
    // Pumping first lets posted messages reach the host. The codes come back in order of arrival,
    // 0 being BN_CLICKED and 5 BN_DOUBLECLICKED, and the whole record is cleared, other messages
    // included.
    uitest::Pump();
    std::vector<int> codes;
    for (const auto& m : Recorded(host))
        if (m.message == WM_COMMAND)
            codes.push_back(HIWORD(m.wParam));
    Recorded(host).clear();
    return codes;
}

class ChkBitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host = uitest::CreateHost("ChkBit", 260, 120);
        button = CreateWindowExA(0, "ChkBit", "Loop", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 20, 20, 90, 30, host,
                                 reinterpret_cast<HMENU>(77), GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(button, nullptr);
        SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 1);
    }
    void TearDown() override { DestroyWindow(host); }

    void Send(UINT message) { SendMessageA(button, message, message == WM_RBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(10, 10)); }
    bool Checked() { return SendMessageA(button, BM_GETCHECK, 0, 0) != 0; }

    HWND host = nullptr, button = nullptr;
};

TEST_F(ChkBitTest, AClickTogglesAndTellsTheParent)
{
    Send(WM_LBUTTONDOWN);
    Send(WM_LBUTTONUP);
    EXPECT_TRUE(Checked());
    EXPECT_EQ(notifications(host), std::vector<int>{0});
    uitest::Shot(host, "chkbit_checked");
    Send(WM_LBUTTONDOWN);
    Send(WM_LBUTTONUP);
    EXPECT_FALSE(Checked());
    EXPECT_EQ(notifications(host), std::vector<int>{0});
    uitest::Shot(host, "chkbit_unchecked");
}

TEST_F(ChkBitTest, ADoubleClickNotifiesBothAndStaysChecked)
{
    Send(WM_LBUTTONDOWN);
    Send(WM_LBUTTONUP);
    // The first click checks the button and sends 0. The second press arrives as WM_LBUTTONDBLCLK
    // and sends 5 without toggling; a toggle there would leave the button unchecked.
    Send(WM_LBUTTONDBLCLK);
    Send(WM_LBUTTONUP);
    EXPECT_TRUE(Checked());
    EXPECT_EQ(notifications(host), (std::vector<int>{0, 5}));
}

TEST_F(ChkBitTest, CancelModeWhileHeldRestoresWithoutNotification)
{
    Send(WM_LBUTTONDOWN);
    ASSERT_EQ(GetCapture(), button);
    SendMessageA(button, WM_CANCELMODE, 0, 0);
    EXPECT_NE(GetCapture(), button);
    // The press took the capture and WM_CANCELMODE gave it up, so this late release must neither
    // toggle nor notify.
    Send(WM_LBUTTONUP);
    EXPECT_FALSE(Checked());
    EXPECT_TRUE(notifications(host).empty());
}

TEST_F(ChkBitTest, RightClickAndSetCheck)
{
    Send(WM_RBUTTONDOWN);
    Send(WM_RBUTTONUP);
    EXPECT_EQ(notifications(host), std::vector<int>{8});
    EXPECT_FALSE(Checked());
    SendMessageA(button, BM_SETCHECK, 1, 0);
    EXPECT_TRUE(Checked());
    EXPECT_EQ(SendMessageA(button, WM_GETDLGCODE, 0, 0), DLGC_RADIOBUTTON);
    EXPECT_TRUE(notifications(host).empty());
}

TEST(SemiStatic, AClickInsideIsACommandOutsideIsNot)
{
    HWND host = uitest::CreateHost("SemiStatic", 260, 100);
    HWND text = CreateWindowExA(0, "SemiStatic", "4:01:000", WS_CHILD | WS_VISIBLE | WS_BORDER | 1, 20, 20, 120, 24,
                                host, reinterpret_cast<HMENU>(12), GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(text, nullptr);
    SendMessageA(text, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(text, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(notifications(host), std::vector<int>{0});
    SendMessageA(text, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // The window is 120 wide, so a release at x 500 falls outside and cancels the click.
    SendMessageA(text, WM_LBUTTONUP, 0, MAKELPARAM(500, 5));
    EXPECT_TRUE(notifications(host).empty());
    EXPECT_EQ(SendMessageA(text, WM_GETDLGCODE, 0, 0), DLGC_UNDEFPUSHBUTTON);
    uitest::Shot(host, "semistatic");
    DestroyWindow(host);
}

// The return value counts the closing 0: A&&B loses the pair && and gives AB and 3. A last & with
// nothing after it stays, so END& gives 5.
TEST(StripMnemonicPairs, DropsEachAmpersandWithItsCharacter)
{
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {{"SNAPTO&n", "SNAPTO"}, {"A&&B", "AB"}, {"END&", "END&"}, {"&Loop", "oop"}, {"", ""}};
    for (const auto& c : cases)
    {
        char out[32];
        EXPECT_EQ(StripMnemonicPairs(c.in, out, sizeof out), static_cast<int>(strlen(c.out)) + 1) << c.in;
        EXPECT_STREQ(out, c.out) << c.in;
    }
}

// The spin control's press loop against a clock and a mouse of the test.
struct FakeInput
{
    static DWORD time;
    static DWORD releaseAt;
    static POINT at;
    static std::vector<POINT> path; // cursor positions the drag visits, one per look
    static DWORD now() { return time; }
    // The button counts as held while the clock is short of releaseAt; the argument is ignored, so
    // left and right behave alike.
    static bool down(bool) { return time < releaseAt; }
    static POINT cursor()
    {
        if (!path.empty())
        {
            at = path.front();
            path.erase(path.begin());
        }
        return at;
    }
    static void setCursor(POINT p) { at = p; }
    // A wait of 0 still moves the clock by 1 ms; otherwise a loop that waits 0 would never reach
    // releaseAt.
    static void wait(DWORD ms) { time += ms ? ms : 1; }
};
DWORD FakeInput::time = 0;
DWORD FakeInput::releaseAt = 0;
POINT FakeInput::at = {0, 0};
std::vector<POINT> FakeInput::path;

class SpinCtrlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host = uitest::CreateHost("SpinCtrl", 200, 120);
        spin = CreateWindowExA(0, "SpinCtrl", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 20, 20, 16, 40, host, nullptr,
                               GetModuleHandleA(nullptr), host);
        ASSERT_NE(spin, nullptr);
        const SpinEnvironment fake = {FakeInput::now, FakeInput::down, FakeInput::cursor, FakeInput::setCursor,
                                      FakeInput::wait};
        previous = SetSpinEnvironment(&fake);
        FakeInput::time = 1000;
        FakeInput::path.clear();
    }
    void TearDown() override
    {
        SetSpinEnvironment(&previous);
        DestroyWindow(host);
    }

    // Presses at a client point until the fake clock reaches the release.
    std::vector<std::pair<DWORD, int>> Press(POINT client, bool right, DWORD holdFor)
    {
        POINT screen = client;
        ClientToScreen(spin, &screen);
        // The fake cursor is in screen coordinates, the message in client ones. Cursor and
        // releaseAt are set before the message is sent, since the control stays in its press loop
        // until the fake button is up.
        FakeInput::at = screen;
        FakeInput::releaseAt = FakeInput::time + holdFor;
        SendMessageA(spin, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, 0, MAKELPARAM(client.x, client.y));
        uitest::Pump();
        std::vector<std::pair<DWORD, int>> got;
        for (const auto& m : Recorded(host))
            if (m.message == WM_VSCROLL)
                got.push_back({0, LOWORD(m.wParam)});
        Recorded(host).clear();
        return got;
    }

    HWND host = nullptr, spin = nullptr;
    SpinEnvironment previous{};
};

// Records the fake time of every step the host (the buddy) receives.
std::vector<DWORD>* stepTimes = nullptr;
WNDPROC hostProc = nullptr;
LRESULT CALLBACK timedBuddy(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    if (m == WM_VSCROLL && stepTimes)
        stepTimes->push_back(FakeInput::time);
    // Passing the message on keeps the host's own record working, which Press reads.
    return CallWindowProcA(hostProc, w, m, wp, lp);
}

TEST_F(SpinCtrlTest, HoldingTheUpperPartStepsTwelveTimesInTheFirstSecond)
{
    std::vector<DWORD> times;
    stepTimes = &times;
    hostProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(host, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(timedBuddy)));
    // The clock runs from 1000 and the button is up at 2001, so it is still down at 2000. Steps
    // come at 0 and 500 and then every 50 ms from 550 to 1000: 2 + 10 = 12.
    const auto got = Press({8, 3}, false, 1001);
    SetWindowLongPtrA(host, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(hostProc));
    stepTimes = nullptr;
    ASSERT_EQ(got.size(), 12u);
    for (const auto& s : got)
        EXPECT_EQ(s.second, SB_LINEUP);
    std::vector<DWORD> expected = {0, 500};
    for (DWORD t = 550; t <= 1000; t += 50)
        expected.push_back(t);
    for (DWORD& t : times)
        t -= 1000;
    EXPECT_EQ(times, expected);
    EXPECT_NE(GetCapture(), spin);
}

TEST_F(SpinCtrlTest, RightButtonOnTheLowerPartPagesDown)
{
    // The hold of 10 ms ends before the first repeat at 500 ms, so one step comes; the right
    // button makes it a page.
    const auto got = Press({8, 36}, true, 10);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].second, SB_PAGEDOWN);
}

TEST_F(SpinCtrlTest, LeavingThePressedPartStopsTheRepeat)
{
    POINT outside = {8, 20};
    ClientToScreen(spin, &outside);
    FakeInput::path = {};
    POINT upper = {8, 3};
    ClientToScreen(spin, &upper);
    // The second look finds the cursor off the upper part, which ends the stepping long before the
    // 5000 ms are over.
    FakeInput::path = {upper, outside};
    const auto got = Press({8, 3}, false, 5000);
    EXPECT_EQ(got.size(), 1u);
}

TEST_F(SpinCtrlTest, DraggingTheMiddlePartStepsOncePerMovement)
{
    POINT press = {8, 20};
    POINT screen = press;
    ClientToScreen(spin, &screen);
    // 4 pixels up gives one SB_LINEUP and 9 pixels down one SB_LINEDOWN: the distance does not
    // count, and the looks at the press point give nothing.
    FakeInput::path = {{screen.x, screen.y - 4}, {screen.x, screen.y}, {screen.x, screen.y + 9}, {screen.x, screen.y}};
    const auto got = Press(press, false, 500);
    std::vector<int> codes;
    for (const auto& s : got)
        codes.push_back(s.second);
    EXPECT_EQ(codes, (std::vector<int>{SB_LINEUP, SB_LINEDOWN}));
}

TEST_F(SpinCtrlTest, ADisabledBuddyIgnoresPresses)
{
    EnableWindow(host, FALSE);
    // SendMessage reaches the control although its parent is disabled, so it is the control itself
    // that must refuse the press.
    const auto got = Press({8, 3}, false, 1000);
    EnableWindow(host, TRUE);
    EXPECT_TRUE(got.empty());
    uitest::Shot(host, "spinctrl");
}

} // namespace
