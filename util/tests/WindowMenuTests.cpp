// Menus and tool tips built at run time, read back through the platform.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "util/tests/WindowTestResourceIds.h"
#include "util/tests/WindowTestSupport.h"

// After <windows.h>, which it needs.
#include <commctrl.h>
#include "util/window/Menu.h"
#include "util/window/ToolTip.h"

namespace {

// Builds menus and tool tips through CMenu and CToolTip, then reads them back with plain Win32
// calls, so the checks don't rest on the wrappers' own answers. The menu tests create a menu
// first, add items and query them by id or position. The tool-tip tests share a fixture that
// supplies an owner window and two child controls, and its helpers question the tip window by
// message. Lifetime is tested by keeping a raw handle past the object's scope and asking the
// platform whether it still exists.
UINT itemState(HMENU menu, UINT id)
{
    MENUITEMINFOA info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STATE;
    if (!GetMenuItemInfoA(menu, id, FALSE, &info))
        return 0xFFFFFFFF;
    return info.fState;
}

TEST(WindowMenu, AddSetsTheItemStatesAsAsked)
{
    struct Case
    {
        int enabled, checkMark, isDefault;
        UINT state;
    };
    // The last row combines disabled, checked and default, so one flag overwriting another would
    // show.
    const Case cases[] = {
        {1, 0, 0, 0},
        {0, 0, 0, MFS_GRAYED | MFS_DISABLED},
        {1, 1, 0, MFS_CHECKED},
        {1, 0, 1, MFS_DEFAULT},
        {0, 1, 1, MFS_GRAYED | MFS_DISABLED | MFS_CHECKED | MFS_DEFAULT},
    };
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopup());
    UINT id = 100;
    for (const Case& c : cases) {
        ASSERT_TRUE(menu.Add(id, "&Item", c.enabled, c.checkMark, c.isDefault, -1));
        // Compares just the bits that Add's arguments control; other state bits are dropped.
        const UINT mask = MFS_GRAYED | MFS_DISABLED | MFS_CHECKED | MFS_DEFAULT;
        EXPECT_EQ(c.state, itemState(menu, id) & mask)
            << "enabled " << c.enabled << " check " << c.checkMark << " default " << c.isDefault;
        // Each case needs its own id, because the lookup by command id could otherwise find an
        // earlier item.
        ++id;
    }
    char text[16] = "";
    GetMenuStringA(menu, 100, text, sizeof(text), MF_BYCOMMAND);
    EXPECT_STREQ("&Item", text);
}

// Traces one menu: appending gives 1, 2; inserting 3 at position 0 gives 3, 1, 2; the separator at
// position 1 gives 3, separator, 1, 2.
TEST(WindowMenu, ItemsGoInByPositionAndMinusOneAppends)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopup());
    ASSERT_TRUE(menu.Add(1, "One", 1, 0, 0, -1));
    ASSERT_TRUE(menu.Add(2, "Two", 1, 0, 0, -1));
    ASSERT_TRUE(menu.Add(3, "Three", 1, 0, 0, 0));
    ASSERT_TRUE(menu.AddSeparator(1));

    ASSERT_EQ(4, GetMenuItemCount(menu));
    EXPECT_EQ(3u, GetMenuItemID(menu, 0));
    EXPECT_EQ(1u, GetMenuItemID(menu, 2));
    EXPECT_EQ(2u, GetMenuItemID(menu, 3));
    MENUITEMINFOA info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE;
    // TRUE makes the lookup go by position, here index 1, rather than by command id.
    ASSERT_TRUE(GetMenuItemInfoA(menu, 1, TRUE, &info));
    EXPECT_TRUE(info.fType & MFT_SEPARATOR);
}

TEST(WindowMenu, TheDestroyFlagDecidesWhetherTheMenuOutlivesTheObject)
{
    HMENU kept;
    {
        CMenu menu(0);
        ASSERT_TRUE(menu.CreatePopup());
        kept = menu;
    }
    EXPECT_TRUE(IsMenu(kept)) << "CMenu(0) leaves its menu alive";
    // The object left the menu alive and it belongs to no window, so the test must destroy it.
    DestroyMenu(kept);

    HMENU owned;
    {
        CMenu menu;
        ASSERT_TRUE(menu.Create());
        owned = menu;
        // Shows that the handle was live inside the scope, so the later failure of IsMenu means
        // that the destructor destroyed it.
        ASSERT_TRUE(IsMenu(owned));
    }
    EXPECT_FALSE(IsMenu(owned));

    CMenu none;
    EXPECT_FALSE(none.Add(1, "x", 1, 0, 0, -1)) << "no menu yet";
}

class WindowToolTip : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, m_owner.Handle());
        for (HWND& control : m_controls) {
            control = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20,
                                      m_owner.Handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
            ASSERT_NE(nullptr, control);
        }
    }

    // The tip text of control, read back from the tool-tip window.
    std::string TipText(HWND tip, HWND control)
    {
        char text[128] = "";
        TOOLINFOA info = {};
        // The older, shorter structure size, which common controls before version 6 also accept.
        info.cbSize = TTTOOLINFOA_V1_SIZE;
        info.hwnd = m_owner.Handle();
        // The tools are registered by window handle, so owner and control handle together identify
        // one.
        info.uId = reinterpret_cast<UINT_PTR>(control);
        info.lpszText = text;
        // If no tool matches, text stays empty and the caller's comparison fails.
        SendMessageA(tip, TTM_GETTEXTA, sizeof(text), reinterpret_cast<LPARAM>(&info));
        return text;
    }

    // The flags of the tool at index, read back from the tool-tip window.
    UINT ToolFlags(HWND tip, int index)
    {
        TOOLINFOA info = {};
        info.cbSize = TTTOOLINFOA_V1_SIZE;
        // Returning 0 for a missing tool makes the callers' flag checks fail.
        if (!SendMessageA(tip, TTM_ENUMTOOLSA, index, reinterpret_cast<LPARAM>(&info)))
            return 0;
        return info.uFlags;
    }

    // Its child controls are destroyed along with this window, so the fixture needs no TearDown.
    CTestWindow m_owner{20, 20, 200, 100};
    HWND m_controls[2] = {};
};

TEST_F(WindowToolTip, CreateMakesAnOwnedTipWindowThatTakesToolsByTextAndStringId)
{
    CToolTip tip;
    EXPECT_FALSE(tip.Add(m_controls[0], "early")) << "no window yet";
    ASSERT_TRUE(tip.Create(m_owner.Handle(), GetModuleHandleA(nullptr), 1));
    HWND window = tip.GetWindow();
    ASSERT_NE(nullptr, window);

    char className[64] = "";
    GetClassNameA(window, className, sizeof(className));
    EXPECT_STREQ("tooltips_class32", className);
    EXPECT_EQ(m_owner.Handle(), GetWindow(window, GW_OWNER));
    EXPECT_TRUE(GetWindowLongA(window, GWL_STYLE) & TTS_ALWAYSTIP);

    EXPECT_TRUE(tip.Add(m_controls[0], "Plain tip"));
    EXPECT_TRUE(tip.Add(m_controls[1], IDS_TEST_TOOLTIP));
    // Also shows that the refused early Add left no tool behind.
    EXPECT_EQ(2, SendMessageA(window, TTM_GETTOOLCOUNT, 0, 0));
    EXPECT_EQ("Plain tip", TipText(window, m_controls[0]));
    EXPECT_EQ("Tip from the string table", TipText(window, m_controls[1]));
    // The control itself is the tool, and the tip watches its mouse messages.
    const UINT flags = TTF_IDISHWND | TTF_SUBCLASS;
    EXPECT_EQ(flags, ToolFlags(window, 0) & flags);
    EXPECT_EQ(flags, ToolFlags(window, 1) & flags);

    tip.Destroy();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(nullptr, tip.GetWindow());
}

TEST_F(WindowToolTip, TheDestructorDestroysTheTipWindow)
{
    HWND window;
    {
        CToolTip tip;
        ASSERT_TRUE(tip.Create(m_owner.Handle(), GetModuleHandleA(nullptr), 0));
        window = tip.GetWindow();
        ASSERT_TRUE(IsWindow(window));
    }
    EXPECT_FALSE(IsWindow(window));
}

} // namespace
