/*
 * Checks the shell's message boxes: which buttons they show, which one is the default and which id
 * comes back. A box returns only when it is closed, so each test first queues a click or key with
 * OnDialog and then compares the returned id. The fixture replaces the showHelp hook with one that
 * records the topic numbers and restores the hooks afterwards.
 */
#include <gtest/gtest.h>
#include <vector>
#include "src32/wnx/shell/tests/ui/UiTestSupport.h"
#include "src32/wnx/shell/ui/MessageBoxes.h"
#include "src32/wnx/shell/ui/ShellHooks.h"

namespace {

std::vector<int> helpShown;

class MessageBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        uitest::RegisterClassesOnce();
        saved = GetShellHooks();
        helpShown.clear();
        GetShellHooks().showHelp = [](int context) { helpShown.push_back(context); };
    }
    void TearDown() override { GetShellHooks() = saved; }
    ShellHooks saved;
};

TEST_F(MessageBoxTest, EachButtonOfTheYesToAllSetReturnsItsId)
{
    for (int id : std::vector<int>{IDYES, IdYesToAll, IDNO, IdNoToAll})
    {
        std::vector<int> present;
        uitest::OnDialog([&](HWND d) {
            // Asks for all seven ids, so the result also shows that Help, OK and Cancel are absent
            // when the options are 0.
            for (int b : std::vector<int>{IDYES, IdYesToAll, IDNO, IdNoToAll, IdBoxHelp, IDOK, IDCANCEL})
                if (GetDlgItem(d, b))
                    present.push_back(b);
            if (id == IdYesToAll)
                uitest::Shot(d, "message_box_yes_to_all");
            uitest::Click(d, id);
        });
        EXPECT_EQ(CustomMessageBox(nullptr, "Replace the file \"SONG.WRK\"?", "Save", MB_YESNOYESTOALL | MB_ICONEXCLAMATION, 0, 0), id);
        EXPECT_EQ(present, (std::vector<int>{IDYES, IdYesToAll, IDNO, IdNoToAll}));
    }
}

TEST_F(MessageBoxTest, TheDefaultButtonFollowsTheType)
{
    // Without a default flag the first button is the default. The fourth button is chosen through
    // the options, not through the type like the second and third.
    struct Case
    {
        UINT type, options;
        int expectedDefault;
    } cases[] = {{MB_YESNO | MB_DEFBUTTON2, 0, IDNO},
                 {MB_YESNO, 0, IDYES},
                 {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, 0, IDIGNORE},
                 {MB_YESNOYESTOALL, BoxFourthDefault, IdNoToAll}};
    for (const Case& c : cases)
    {
        int focused = 0, styled = 0;
        uitest::OnDialog([&](HWND d) {
            // The default has to show both as the keyboard focus and as the button style. Clicking
            // the focused button makes the returned id a third check.
            focused = GetDlgCtrlID(GetFocus());
            // The low four bits of a button's style are its type, so the mask removes the other
            // style bits before the comparison.
            for (HWND b = GetWindow(d, GW_CHILD); b; b = GetWindow(b, GW_HWNDNEXT))
                if ((GetWindowLongA(b, GWL_STYLE) & 0xF) == BS_DEFPUSHBUTTON)
                    styled = GetDlgCtrlID(b);
            uitest::Click(d, focused);
        });
        EXPECT_EQ(CustomMessageBox(nullptr, "Text", "Caption", c.type, c.options, 0), c.expectedDefault);
        EXPECT_EQ(focused, c.expectedDefault);
        EXPECT_EQ(styled, c.expectedDefault);
    }
}

TEST_F(MessageBoxTest, HelpAsksForTheTopicAndTheBoxStaysOpen)
{
    bool open = false;
    uitest::OnDialog([&](HWND d) {
        uitest::Click(d, IdBoxHelp);
        // Read between the two clicks: Help must have left the box open, or the OK below would
        // have nothing to close.
        open = IsWindowVisible(d) != FALSE;
        uitest::Click(d, IDOK);
    });
    EXPECT_EQ(CustomMessageBox(nullptr, "Text", nullptr, MB_OK, BoxHelpButton, 1234), IDOK);
    EXPECT_TRUE(open);
    EXPECT_EQ(helpShown, std::vector<int>{1234});
}

TEST_F(MessageBoxTest, EscapeGivesCancelEvenWithoutACancelButton)
{
    // The key is posted because a dialog handles Escape in its message loop, which a sent message
    // would bypass. If no control has the focus, the box itself gets the key.
    uitest::OnDialog([&](HWND d) { PostMessageA(GetFocus() ? GetFocus() : d, WM_KEYDOWN, VK_ESCAPE, 1); });
    // A caller of a box with only OK must therefore expect IDCANCEL as well as IDOK.
    EXPECT_EQ(CustomMessageBox(nullptr, "Done.", "Caption", MB_OK, 0, 0), IDCANCEL);
}

TEST_F(MessageBoxTest, AppMessageBoxAddsTheIconTheCaptionAndHelp)
{
    std::string caption;
    bool icon = false, help = false;
    uitest::OnDialog([&](HWND d) {
        caption = uitest::TextOf(d);
        icon = GetDlgItem(d, IdBoxIcon) != nullptr;
        help = GetDlgItem(d, IdBoxHelp) != nullptr;
        uitest::Shot(d, "app_message_box");
        uitest::Click(d, IDNO);
    });
    // The call names no caption, icon or help button, so what the box shows of them is added on
    // the way. Help appears even though both numbers are 0, while CustomMessageBox above shows
    // none with zeros.
    EXPECT_EQ(AskYesNo(nullptr, "Save changes to the song before closing it?", 0, 0), IDNO);
    EXPECT_EQ(caption, AppMessageCaption);
    EXPECT_TRUE(icon);
    EXPECT_TRUE(help);
}

} // namespace
