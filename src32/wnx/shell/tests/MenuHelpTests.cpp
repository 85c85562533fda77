// The status bar's help line for the highlighted menu item, the menu-text
// helpers, and help topics, whose help file this program does not have.
#include "src32/wnx/shell/tests/FrameFixture.h"

#include <cstring>

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/frame/FrameWindow.h"
#include "src32/wnx/shell/loop/MessageLoop.h"
#include "src32/wnx/shell/menuhelp/HelpTopics.h"
#include "src32/wnx/shell/menuhelp/MenuText.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/IniSettings.h"
#include "tests/support/shots/WindowShot.h"

namespace {

using MenuHelp = FrameFixture;

// WM_MENUSELECT is sent straight to the frame, so no menu has to open. While an item is
// highlighted the status bar must be in its simple mode, even when the item has no help line; the
// closing message must bring the normal bar and its text back.
TEST_F(MenuHelp, TheStatusBarShowsTheHelpLineOfTheHighlightedItem)
{
    ASSERT_NE(nullptr, ShowFrame());
    HMENU bar = ::GetMenu(m_frame);
    HMENU file = ::GetSubMenu(bar, 0);
    HMENU window = ::GetSubMenu(bar, kWindowMenuPosition);
    EXPECT_FALSE(StatusSimple());
    EXPECT_EQ("Norvanta Music Software", StatusText());

    struct Case
    {
        const char* what;
        HMENU menu;
        // With MF_POPUP the item is a position in the bar, otherwise it is a command id, because
        // the low word of WM_MENUSELECT carries either one depending on the flags.
        UINT item, flags;
        std::string line;
    };
    const Case cases[] = {
        {"File pop-up", bar, 0, MF_POPUP, "Open or save files"},
        {"Realtime pop-up", bar, 4, MF_POPUP, "Control play and recording"},
        {"Help pop-up", bar, 10, MF_POPUP, "Get various kinds of help and information"},
        {"Open", file, CMD_FILE_OPEN, 0, "Open an existing song"},
        {"Exit", file, CMD_FILE_EXIT, 0, "Quit Norvanta"},
        {"a separator", file, 0, MF_SEPARATOR, ""},
        {"a view in the window list", window, CMD_FIRST_MDI_CHILD + 3, 0, ""},
        {"an item without a line", file, 9999, 0, ""},
        {"a system menu item", ::GetSystemMenu(m_frame, FALSE), SC_CLOSE, MF_SYSMENU, ""},
    };
    for (const Case& c : cases)
    {
        ::SendMessageA(m_frame, WM_MENUSELECT, MAKEWPARAM(c.item, c.flags), reinterpret_cast<LPARAM>(c.menu));
        EXPECT_TRUE(StatusSimple()) << c.what;
        EXPECT_EQ(c.line, StatusText()) << c.what;
    }

    ::SendMessageA(m_frame, WM_MENUSELECT, MAKEWPARAM(CMD_FILE_NEW, 0), reinterpret_cast<LPARAM>(file));
    ::UpdateWindow(m_frame);
    EXPECT_FALSE(vlwtest::SaveWindowShot(m_frame, L"frame-menu-help").empty());

    // The menu closed: the normal status bar.
    ::SendMessageA(m_frame, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    // Flags of 0xFFFF together with a null menu are how Windows reports that the menu has closed.
    EXPECT_FALSE(StatusSimple());
    EXPECT_EQ("Norvanta Music Software", StatusText());
}

TEST_F(MenuHelp, MenuTextsLoseTheirKeysEllipsesAndMarks)
{
    struct Case
    {
        const char* text;
        const char* stripped;
    };
    // The first text is cut at \b, then loses its trailing blanks, its dots and its mark, which
    // leaves "Open". A doubled ampersand vanishes completely and does not become a single one.
    const Case cases[] = {
        {"&Open...    \bCtrl+O", "Open"},
        {"Undo\tCtrl+Z", "Undo"},
        {"Save &As...\tF12", "Save As"},
        {"Right\bF2", "Right"},
        {"&&Both", "Both"},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        // The literal is copied so that the helper gets a writable array. strcpy checks no length,
        // so a new case must fit in 64 bytes with its terminator.
        char text[64];
        std::strcpy(text, c.text);
        EXPECT_STREQ(c.stripped, StripMenuText(text)) << c.text;
    }

    ASSERT_NE(nullptr, ShowFrame());
    EXPECT_STREQ("Save As", GetCommandMenuText(CMD_FILE_SAVEAS));
    // No item has the id 9999, so this result depends on the call just before it; the order of
    // these four lines matters.
    EXPECT_STREQ("Save As", GetCommandMenuText(9999)); // keeps the last text
    EXPECT_STREQ("Cascade", GetCommandMenuTitle(CMD_WINDOW_CASCADE));
    EXPECT_STREQ("Save As", GetCommandMenuText(9999)); // a buffer of its own
}

TEST_F(MenuHelp, ATopicReportsTheMissingHelpFileByName)
{
    ASSERT_NE(nullptr, ShowFrame());
    // The previous context is kept here and put back in the last line, since the context outlives
    // the test.
    const unsigned long before = SetHelpContext(CMD_FILE_OPEN);
    EXPECT_EQ(static_cast<unsigned long>(CMD_FILE_OPEN), GetHelpContext());

    const std::string file = HelpFileForTopic(CMD_FILE_OPEN);
    // The test only makes sense while the help file is absent, so that is established before the
    // topic is asked for.
    ASSERT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(file.c_str()));
    // Set beforehand to show that a failed request clears it too.
    MenuHelpPending = 1;
    EXPECT_EQ(0, ShowHelpTopic(CMD_FILE_OPEN));
    EXPECT_EQ(0, MenuHelpPending);
    ASSERT_EQ(1u, s_boxes.size());
    EXPECT_NE(std::string::npos, s_boxes[0].text.find("NORVZL.HLP")) << s_boxes[0].text;
    EXPECT_NE(std::string::npos, s_boxes[0].text.find("is missing")) << s_boxes[0].text;

    // The Window menu's list has no topic and says nothing.
    s_boxes.clear();
    EXPECT_EQ(0, ShowHelpTopic(CMD_FIRST_MDI_CHILD + 1));
    EXPECT_TRUE(s_boxes.empty());

    // The frame's help message and the common dialogs' help button.
    ::SendMessageA(m_frame, WM_SHOWHELP, CMD_FILE_SAVE, 0);
    ::SendMessageA(m_frame, ::RegisterWindowMessageA("commdlg_help"), 0, 0);
    EXPECT_EQ(2u, s_boxes.size());

    // The audio options have the driver's own help file.
    PutIniString(nullptr, "AudExtDLL", "C:\\Norvanta\\Drivers.v2\\VLWAUDMM.DLL");
    // Only a dot in the file name starts an extension: the one in Drivers.v2 stays, and .DLL
    // becomes .HLP. The second path has no extension after its last backslash, so .HLP is
    // appended.
    EXPECT_EQ("C:\\Norvanta\\Drivers.v2\\VLWAUDMM.HLP", HelpFileForTopic(HelpTopicAudioOptions));
    PutIniString(nullptr, "AudExtDLL", "C:\\Norvanta.v2\\AUDIO");
    EXPECT_EQ("C:\\Norvanta.v2\\AUDIO.HLP", HelpFileForTopic(HelpTopicAudioOptions));
    SetHelpContext(before);
}

} // namespace
