// The system-exclusive bank view, made through its factory (no command
// opens it): its list of 256 slots, the buttons that follow the selected
// slot, the auto-send flag, deleting a bank and its saved placement.
#include "src32/wnx/views/tests/trackview/TrackViewFixture.h"
#include "src32/wnx/views/tests/PanePixels.h"

#include <string>
#include <vector>

#include "seqeng/model/sysx/SysxBank.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/shell/views/ViewRegistry.h"
#include "src32/wnx/views/track/sysx/SysxIds.h"
#include "src32/wnx/views/track/sysx/SysxView.h"
#include "tests/support/boxes/BoxAnswerer.h"
#include "tests/support/shots/WindowShot.h"
#include "util/tests/GlobalMemFile.h"

namespace {

// Each test starts with CurrentSeq holding two banks: slot 2 flagged for auto-send and slot 5 sent
// by hand. The tests open the view through its factory and drive it with window messages. They
// then read the outcome from the song's banks, the buttons' enabled states, ChangeCounter and the
// pixels drawn. The helpers look up the window or bank afresh on every call, so the view must be
// open before Select, Click or Enabled is used.
class SysxViewTest : public TrackViewFixture
{
protected:
    void SetUp() override
    {
        TrackViewFixture::SetUp();
        ASSERT_EQ(1, GetSysxViewFactory().RegisterClasses());
        const unsigned char bytes[] = {0xF0, 0x41, 0x10, 0xF7};
        // The gap between 2 and 5 matters: the tests use slot 3 as their empty slot.
        for (int number : {2, 5}) {
            CSysxBank* bank = CSysxBank::Create(CurrentSeq, number);
            ASSERT_NE(nullptr, bank);
            bank->SetPort(0);
            ASSERT_TRUE(bank->AppendData(bytes, sizeof bytes));
        }
        // Bank 5 is left without the flag, so the first Auto click on it switches the flag on and
        // the picture shows both states.
        Bank(2)->SetIsAutoSend(1);
    }
    void TearDown() override
    {
        // An MDI child is closed by asking its client window, not by destroying it directly. This
        // runs before the base class tears down, while that client still exists; a test that left
        // no view open skips it.
        if (SysxViewWindow())
            ::SendMessageA(MdiClientWindow, WM_MDIDESTROY, reinterpret_cast<WPARAM>(SysxViewWindow()), 0);
        Pump();
        TrackViewFixture::TearDown();
    }

    // Gives null for an empty slot, which is how the delete test sees that a bank is gone.
    static CSysxBank* Bank(int number)
    {
        CSysxBank* bank = nullptr;
        return CurrentSeq->GetSysxBanks()->Lookup(number, &bank) ? bank : nullptr;
    }
    static HWND Control(int id) { return ::GetDlgItem(SysxViewWindow(), id); }
    // LB_SETCURSEL does not notify the parent, so LBN_SELCHANGE is sent by hand; without it the
    // view would not learn of the new selection. The list index is the bank number.
    static void Select(int number)
    {
        ::SendMessageA(Control(SysxList), LB_SETCURSEL, number, 0);
        ::SendMessageA(SysxViewWindow(), WM_COMMAND, MAKEWPARAM(SysxList, LBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(Control(SysxList)));
    }
    // The message goes straight to the view and returns only when its handler has finished,
    // including any box the handler shows. Whatever answers that box must therefore exist before
    // the call.
    static void Click(int id)
    {
        ::SendMessageA(SysxViewWindow(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Control(id)));
        Pump();
    }
    static std::vector<bool> Enabled()
    {
        std::vector<bool> enabled;
        // Relies on the button ids following one another without gaps; the results come out in id
        // order.
        for (int id = SysxSendButton; id < SysxControlCount; ++id)
            enabled.push_back(::IsWindowEnabled(Control(id)) != 0);
        return enabled;
    }
};

TEST_F(SysxViewTest, OpensOnceWithItsListOf256SlotsAndFiveButtonsButNoCommandOpensIt)
{
    EXPECT_EQ(nullptr, FindViewFactory(CMD_VIEW_SYSX));
    CAppView* view = GetSysxViewFactory().CreateOrActivate();
    ASSERT_NE(nullptr, view);
    Pump();
    EXPECT_EQ(1, GetSysxViewFactory().IsOpen());
    // The same pointer from a second call shows that the open view was reused.
    EXPECT_EQ(view, GetSysxViewFactory().CreateOrActivate());
    char name[32] = "";
    ::GetClassNameA(SysxViewWindow(), name, sizeof name);
    EXPECT_STREQ("SYSX.1", name);
    EXPECT_EQ(256, ::SendMessageA(Control(SysxList), LB_GETCOUNT, 0, 0));
    const UINT captions[] = {IDS_SYSX_SEND_BUTTON, IDS_SYSX_SEND_ALL_BUTTON, IDS_SYSX_AUTO_BUTTON,
                             IDS_SYSX_PORT_BUTTON, IDS_SYSX_DELETE_BUTTON};
    for (int id = SysxSendButton; id < SysxControlCount; ++id) {
        char text[32] = "";
        ::GetWindowTextA(Control(id), text, sizeof text);
        // The id - 1 index fits only while SysxSendButton is 1 and the captions stand in id order.
        EXPECT_EQ(Text(captions[id - 1]), text);
    }
    EXPECT_EQ(view, reinterpret_cast<CAppView*>(::SendMessageA(SysxViewWindow(), WM_GETAPPVIEW, 0, 0)));

    // The saved state is the window's placement, 44 bytes.
    CGlobalMemFile file;
    ASSERT_EQ(1, view->SaveState(&file.File()));
    // A WINDOWPLACEMENT is three 4-byte fields, two 8-byte points and a 16-byte rectangle: 12 + 16
    // + 16 = 44.
    EXPECT_EQ(44, file.File().GetPosition());
}

TEST_F(SysxViewTest, PictureOfTheListWithItsHeadings)
{
    Bank(5)->SetName("Reverb hall, long tail");
    ASSERT_NE(nullptr, GetSysxViewFactory().CreateOrActivate());
    ::ShowWindow(SysxViewWindow(), SW_SHOWNORMAL);
    Select(2);
    Pump();
    const std::wstring shot = vlwtest::SaveWindowShot(SysxViewWindow(), L"sysx-view");
    EXPECT_FALSE(shot.empty());
    const int cw = ShellAveCharWidth(), ch = ShellLineHeight();
    HWND list = Control(SysxList);
    auto row = [list](int number) {
        RECT r = {};
        ::SendMessageA(list, LB_GETITEMRECT, number, reinterpret_cast<LPARAM>(&r));
        return r;
    };
    // The headings over the list, in the button-text colour.
    RECT client = {};
    ::GetClientRect(SysxViewWindow(), &client);
    const RECT headings = {14 * cw, 0, client.right, ch};
    EXPECT_GT(CountWindowPixels(SysxViewWindow(), headings, ::GetSysColor(COLOR_BTNTEXT)), 20);
    // The selected slot on the highlight, its text in the highlight's text
    // colour; the auto-send check of bank 2 and the "--" of bank 5 in the
    // Auto column.
    const RECT two = row(2), five = row(5), three = row(3);
    // Over half of the row's area must be highlight, which leaves room for the text drawn on it.
    EXPECT_GT(CountWindowPixels(list, two, ::GetSysColor(COLOR_HIGHLIGHT)), (two.right - two.left) * (two.bottom - two.top) / 2);
    EXPECT_GT(CountWindowPixels(list, two, ::GetSysColor(COLOR_HIGHLIGHTTEXT)), 10);
    EXPECT_EQ(0, CountWindowPixels(list, five, ::GetSysColor(COLOR_HIGHLIGHT)));
    // Bank 5's name fills more of its name column than the empty slot 3's
    // placeholder does of its own, and the rows stand in the window colour.
    const RECT name5 = {five.left + 5 * cw, five.top, five.left + 41 * cw - 1, five.bottom};
    const RECT name3 = {three.left + 5 * cw, three.top, three.left + 41 * cw - 1, three.bottom};
    const int text5 = CountWindowPixels(list, name5, ::GetSysColor(COLOR_WINDOWTEXT));
    const int text3 = CountWindowPixels(list, name3, ::GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_GT(text5, 0);
    EXPECT_NE(text5, text3);
    // Columns are measured in average character widths from the row's left edge: at 6 pixels a
    // character, this cell runs from 294 to 318.
    const RECT autoTwo = {two.left + 49 * cw, two.top, two.left + 53 * cw, two.bottom};
    const RECT autoFive = {five.left + 49 * cw, five.top, five.left + 53 * cw, five.bottom};
    EXPECT_GT(CountWindowPixels(list, autoFive, ::GetSysColor(COLOR_WINDOWTEXT)), 0) << "the -- of a bank sent by hand";
    // Row 2 is selected, so an Auto cell with nothing drawn in it would be highlight throughout;
    // fewer such pixels than the cell's area means a mark is there.
    EXPECT_LT(CountWindowPixels(list, autoTwo, ::GetSysColor(COLOR_HIGHLIGHT)),
              (autoTwo.right - autoTwo.left) * (autoTwo.bottom - autoTwo.top))
        << "the check mark of an auto-send bank";
}

TEST_F(SysxViewTest, TheButtonsFollowWhetherTheSelectedSlotHoldsABank)
{
    ASSERT_NE(nullptr, GetSysxViewFactory().CreateOrActivate());
    Pump();
    // Send, Send All, Auto, Port, Delete.
    Select(2);
    EXPECT_EQ((std::vector<bool>{true, true, true, true, true}), Enabled());
    Select(3);
    // Only Send All stays enabled on an empty slot, as it does not depend on the selected one.
    EXPECT_EQ((std::vector<bool>{false, true, false, false, false}), Enabled());
    Select(5);
    EXPECT_EQ((std::vector<bool>{true, true, true, true, true}), Enabled());
    EXPECT_EQ(5, SysxViewSelectedBank());
}

TEST_F(SysxViewTest, AutoSwitchesTheFlagAndCountsOneChangeOfTheSong)
{
    ASSERT_NE(nullptr, GetSysxViewFactory().CreateOrActivate());
    Pump();
    Select(5);
    Click(SysxAutoButton);
    EXPECT_TRUE(Bank(5)->GetIsAutoSend());
    EXPECT_EQ(1, ChangeCounter);
    Click(SysxAutoButton);
    EXPECT_FALSE(Bank(5)->GetIsAutoSend());
    // Switching the flag back off counts as another change; the counter does not return to 0.
    EXPECT_EQ(2, ChangeCounter);
    EXPECT_EQ(5, SysxViewSelectedBank());
}

TEST_F(SysxViewTest, DeleteAsksFirstAndTheDeleteKeyDoesTheSame)
{
    ASSERT_NE(nullptr, GetSysxViewFactory().CreateOrActivate());
    Pump();
    Select(2);
    {
        // Created before the click, because the box opens and must be answered inside Click.
        vlwtest::BoxAnswerer answerer({IDCANCEL});
        Click(SysxDeleteButton);
        // Stops the test here if no box came, since the next line reads the first entry.
        ASSERT_EQ(1u, answerer.Seen().size());
        EXPECT_EQ(Text(IDS_SYSX_DELETE_BANK), answerer.Seen()[0].text);
    }
    EXPECT_NE(nullptr, Bank(2));
    // Cancelling must leave both the bank and the change count untouched.
    EXPECT_EQ(0, ChangeCounter);
    {
        vlwtest::BoxAnswerer answerer({IDOK});
        Click(SysxDeleteButton);
        EXPECT_EQ(1u, answerer.Seen().size());
    }
    EXPECT_EQ(nullptr, Bank(2));
    EXPECT_EQ(1, ChangeCounter);
    // Slot 2 is still selected but now empty, so the buttons match those of any empty slot.
    EXPECT_EQ((std::vector<bool>{false, true, false, false, false}), Enabled());

    Select(5);
    {
        // The key goes to the list rather than the view's window, and must lead to the same single
        // question as the button.
        vlwtest::BoxAnswerer answerer({IDOK});
        ::SendMessageA(Control(SysxList), WM_KEYDOWN, VK_DELETE, 1);
        Pump();
        EXPECT_EQ(1u, answerer.Seen().size());
    }
    EXPECT_EQ(nullptr, Bank(5));
}

} // namespace
