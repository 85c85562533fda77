// The frame menu when a pop-up opens: every item's enabled and checked
// state read back after WM_INITMENUPOPUP, the pop-up rule for items with a
// menu of their own, and the Close item of the system menu.
#include "src32/wnx/shell/tests/FrameFixture.h"

#include <map>
#include <set>
#include <vector>

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/commands/FrameCommands.h"
#include "src32/wnx/shell/frame/FrameWindow.h"
#include "src32/wnx/shell/menuhelp/MenuState.h"
#include "src32/wnx/shell/transport/TransportCommands.h"

namespace {

// One command item of the frame menu: its pop-up (bar position), and its
// expected state while stopped and while playing.
struct ItemState
{
    int popup;
    UINT id;
    bool enabledStopped, checkedStopped;
    bool enabledPlaying, checkedPlaying;
    // Only there when WIN.INI says the mail system is installed.
    bool withMail = false;
};

// Every command item of the frame menu. Items the menu gains are added
// here; the test fails for an item of the menu without a row and for a
// row without an item.
const ItemState kMenuStates[] = {
    {0, CMD_FILE_NEW, true, false, false, false},
    {0, CMD_FILE_OPEN, true, false, false, false},
    {0, CMD_FILE_SAVE, true, false, false, false},
    {0, CMD_FILE_SAVEAS, true, false, false, false},
    {0, 121, false, false, false, false, true}, // Send...
    {0, CMD_FILE_EXIT, true, false, false, false},
    {1, CMD_UNDO, false, false, false, false},
    {1, CMD_REDO, false, false, false, false},
    {1, CMD_CUT, false, false, false, false},
    {1, CMD_COPY, false, false, false, false},
    {1, CMD_PASTE, false, false, false, false},
    {1, CMD_SELECT_ALL, false, false, false, false},
    {1, CMD_SELECT_NONE, false, false, false, false},
    {2, 300, true, false, true, false},
    {3, CMD_INSERT_MARKER, false, false, false, false},
    {4, CMD_PLAY, true, false, true, false},
    {4, CMD_RECORD, false, false, false, false},
    {4, CMD_REWIND, true, false, true, false},
    {4, CMD_STEP_RECORD, false, false, false, false},
    {4, CMD_UPDATE_PATCH_CACHE, false, false, false, false},
    {4, CMD_KEYBOARD, true, false, true, false},
    {5, CMD_GOTO_TIME, false, false, false, false},
    {5, CMD_GOTO_FROM, false, false, false, false},
    {5, CMD_GOTO_THRU, false, false, false, false},
    {5, CMD_GOTO_BEGIN, true, false, true, false},
    {5, CMD_GOTO_END, true, false, true, false},
    {5, CMD_SEARCH_NEXT, false, false, false, false},
    // Solo is ticked while Un-solo may run, that is while a solo is on;
    // both wait for the track commands. Commands whose work is not part of
    // the program yet are greyed, the song's file commands while playing.
    {6, CMD_SOLO, false, false, false, false},
    {6, CMD_UNSOLO, false, false, false, false},
    {7, CMD_TOOLS_FIRST, false, false, false, false},
    {8, CMD_SETTINGS_FIRST, true, false, true, false},
    {9, CMD_WINDOW_CASCADE, true, false, true, false},
    {9, CMD_WINDOW_TILE, true, false, true, false},
    {9, CMD_WINDOW_ARRANGE, true, false, true, false},
    {9, CMD_LAYOUTS, true, false, true, false},
    {10, CMD_HELP_ACTIVE_VIEW, true, false, true, false},
    {10, CMD_QUICK_START, true, false, true, false},
    {10, CMD_TIP_OF_THE_DAY, true, false, true, false},
    {10, CMD_HELP_ABOUT, true, false, true, false},
};

struct ReadState
{
    bool enabled, checked;
};

// Opens each pop-up of the bar as the menu loop does and reads every
// command item's state back.
std::map<std::pair<int, UINT>, ReadState> readMenuStates(HWND frame)
{
    std::map<std::pair<int, UINT>, ReadState> states;
    HMENU bar = ::GetMenu(frame);
    for (int position = 0; position < ::GetMenuItemCount(bar); ++position)
    {
        HMENU popup = ::GetSubMenu(bar, position);
        ::SendMessageA(frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(position, FALSE));
        for (int i = 0; i < ::GetMenuItemCount(popup); ++i)
        {
            const UINT id = ::GetMenuItemID(popup, i);
            if (id == 0 || id == static_cast<UINT>(-1))
                continue; // separators and pop-up items
            const UINT state = ::GetMenuState(popup, static_cast<UINT>(i), MF_BYPOSITION);
            states[{position, id}] = {(state & (MF_GRAYED | MF_DISABLED)) == 0, (state & MF_CHECKED) != 0};
        }
    }
    return states;
}

class MenuState : public FrameFixture
{
protected:
    void TearDown() override
    {
        MenuCommandEnabled = IsCommandEnabled;
        g_bPlaying = 0;
        FrameFixture::TearDown();
    }
};

TEST_F(MenuState, EveryItemIsEnabledAndCheckedAsTheTableSaysWhileStoppedAndWhilePlaying)
{
    ASSERT_NE(nullptr, ShowFrame());
    if (::GetProfileIntA("MAIL", "MAPI", 0))
    {
        // With the mail system, File has Send... right before Exit.
        HMENU file = ::GetSubMenu(::GetMenu(m_frame), 0);
        const int count = ::GetMenuItemCount(file);
        EXPECT_EQ(static_cast<UINT>(CMD_FILE_EXIT), ::GetMenuItemID(file, count - 1));
        EXPECT_EQ(121u, ::GetMenuItemID(file, count - 2));
        char text[32] = "";
        ::GetMenuStringA(file, 121, text, sizeof text, MF_BYCOMMAND);
        EXPECT_STREQ("Sen&d...", text);
    }
    for (int playing : {0, 1})
    {
        SCOPED_TRACE(playing ? "playing" : "stopped");
        g_bPlaying = playing;
        auto read = readMenuStates(m_frame);
        const bool mail = ::GetProfileIntA("MAIL", "MAPI", 0) != 0;
        for (const ItemState& row : kMenuStates)
        {
            if (row.withMail && !mail)
                continue;
            SCOPED_TRACE(testing::Message() << "pop-up " << row.popup << ", item " << row.id);
            auto found = read.find({row.popup, row.id});
            ASSERT_NE(read.end(), found) << "the menu has no such item";
            EXPECT_EQ(playing ? row.enabledPlaying : row.enabledStopped, found->second.enabled);
            EXPECT_EQ(playing ? row.checkedPlaying : row.checkedStopped, found->second.checked);
            read.erase(found);
        }
        for (const auto& unlisted : read)
            ADD_FAILURE() << "item " << unlisted.first.second << " of pop-up " << unlisted.first.first
                          << " has no row in the table";
    }
}

TEST_F(MenuState, FollowsTheEnablingAnswerAndGreysAPopupItemOnlyWhenAllItsItemsAreGreyed)
{
    ASSERT_NE(nullptr, ShowFrame());
    static std::set<UINT> greyed;
    MenuCommandEnabled = [](UINT id) { return greyed.count(id) ? 0 : 1; };

    // The frame's own items follow the answer at every opening.
    greyed = {CMD_FILE_SAVE, CMD_UNSOLO, CMD_PLAY};
    auto read = readMenuStates(m_frame);
    for (const ItemState& row : kMenuStates)
        EXPECT_EQ(greyed.count(row.id) == 0, (read[{row.popup, row.id}].enabled)) << row.id;
    EXPECT_FALSE((read[{6, CMD_SOLO}].checked)); // no solo is on
    greyed.clear();
    read = readMenuStates(m_frame);
    EXPECT_TRUE((read[{0, CMD_FILE_SAVE}].enabled));
    EXPECT_TRUE((read[{6, CMD_SOLO}].checked));

    // A pop-up item inside a pop-up, one level deep.
    HMENU menu = ::CreatePopupMenu();
    HMENU audio = ::CreatePopupMenu();
    HMENU deeper = ::CreatePopupMenu();
    ::AppendMenuA(deeper, MF_STRING, 9003, "deeper");
    ::AppendMenuA(audio, MF_STRING, 9001, "one");
    ::AppendMenuA(audio, MF_STRING, 9002, "two");
    ::AppendMenuA(audio, MF_POPUP, reinterpret_cast<UINT_PTR>(deeper), "deeper");
    ::AppendMenuA(menu, MF_STRING, 9000, "plain");
    ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(audio), "Audio");
    struct Case
    {
        std::set<UINT> greyed;
        bool plain, audio;
    };
    const Case cases[] = {
        {{}, true, true},
        {{9000, 9001}, false, true},
        {{9001, 9002}, true, false}, // the deeper item does not count
        {{9002}, true, true},
    };
    for (const Case& c : cases)
    {
        greyed = c.greyed;
        const UINT separator = ::GetMenuState(menu, 1, MF_BYPOSITION);
        EnableMenuCommands(menu);
        EXPECT_EQ(c.plain, !(::GetMenuState(menu, 0, MF_BYPOSITION) & MF_GRAYED));
        EXPECT_EQ(separator, ::GetMenuState(menu, 1, MF_BYPOSITION)); // left alone
        EXPECT_EQ(c.audio, !(::GetMenuState(menu, 2, MF_BYPOSITION) & MF_GRAYED));
    }
    ::DestroyMenu(menu);
}

TEST_F(MenuState, TheSystemMenuGreysCloseWhilePlaying)
{
    ASSERT_NE(nullptr, ShowFrame());
    HMENU system = ::GetSystemMenu(m_frame, FALSE);
    ASSERT_NE(nullptr, system);
    for (int playing : {1, 0})
    {
        g_bPlaying = playing;
        ::SendMessageA(m_frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(system), MAKELPARAM(0, TRUE));
        EXPECT_EQ(playing != 0, (::GetMenuState(system, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED) != 0);
    }
}

} // namespace
