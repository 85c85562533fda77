// The clips pane's right-button menu: a right press on a clip offers the
// clip commands in their order, each enabled as the frame would run it,
// and Select All Siblings from it selects the clips linked with the
// pressed one.
#include "src32/wnx/views/tests/trackclips/TrackClipsFixture.h"

#include <ostream>
#include <string>
#include <vector>

#include "src32/wnx/edit/appselection/AppSelection.h"

namespace {

struct ClipMenuItem
{
    UINT id; // 0 for a separator
    std::string text;
    int enabled; // -1: either (the view types registered decide it)
    bool operator==(const ClipMenuItem& other) const
    {
        return id == other.id && text == other.text &&
               (enabled < 0 || other.enabled < 0 || enabled == other.enabled);
    }
};

std::ostream& operator<<(std::ostream& out, const ClipMenuItem& item)
{
    return out << item.id << " \"" << item.text << "\"" << (item.enabled == 0 ? " grey" : "");
}

// What the menu that shows during the right press holds, read by a thread
// timer inside the menu's own loop, which then closes the menu.
std::vector<ClipMenuItem> g_shownClipMenu;

BOOL CALLBACK findShownMenu(HWND window, LPARAM found)
{
    char name[16] = "";
    ::GetClassNameA(window, name, sizeof name);
    if (::IsWindowVisible(window) && std::string(name) == "#32768")
    {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK readShownClipMenu(HWND, UINT, UINT_PTR, DWORD)
{
    HWND popup = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), findShownMenu, reinterpret_cast<LPARAM>(&popup));
    HMENU menu = popup ? reinterpret_cast<HMENU>(::SendMessageA(popup, MN_GETHMENU, 0, 0)) : nullptr;
    if (!menu || !g_shownClipMenu.empty())
        return;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i)
    {
        char text[64] = "";
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = sizeof text;
        ::GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info);
        if (info.fType & MFT_SEPARATOR)
            g_shownClipMenu.push_back({0, "", -1});
        else
            g_shownClipMenu.push_back({info.wID, text, (info.fState & MFS_GRAYED) ? 0 : 1});
    }
    ::EndMenu();
}

class ClipMenuTest : public TrackClipsFixture
{
};

TEST_F(ClipMenuTest, ARightPressOnAClipOffersTheClipCommandsAndSelectsTheLinkedClips)
{
    CStream* first = AddClip(0, {0, 240});
    CStream* sibling = first->CreateCopy(first->GetParentTrack(), CStream::CopyEventsLink, CStream::CopyPropsAll);
    ASSERT_NE(nullptr, sibling);
    sibling->SetStartTime(1920);
    CStream* other = AddClip(1, {0});
    CTrackView* view = Open();
    ASSERT_NE(nullptr, view);

    g_shownClipMenu.clear();
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, readShownClipMenu);
    ::SendMessageA(view->m_hwndClips, WM_RBUTTONDOWN, MK_RBUTTON,
                   MAKELPARAM(view->XOfTime(120), RowMiddle(view, 0)));
    ::KillTimer(nullptr, timer);
    Pump();

    // The pressed clip is selected: every clip command may run on it; the
    // clipboard is empty, so Paste is grey.
    const std::vector<ClipMenuItem> expected = {
        {303, "P&iano Roll", -1},
        {302, "&Event List", -1},
        {304, "Sta&ff", -1},
        {314, "&Lyrics", -1},
        {321, "A&udio", -1},
        {324, "Pa&nel", -1},
        {0, "", -1},
        {872, "&Split...", 1},
        {873, "C&ombine", 1},
        {271, "C&reate Clips", 1},
        {879, "Select All Si&blings", 1},
        {877, "Unlin&k...", 1},
        {0, "", -1},
        {255, "Cu&t...", 1},
        {254, "Cop&y...", 1},
        {256, "P&aste...", 0},
        {270, "&Delete...", 1},
        {0, "", -1},
        {878, "&View Options...", -1},
        {874, "Dra&g && Drop Options...", 1},
        {0, "", -1},
        {876, "&Properties...", 1},
    };
    EXPECT_EQ(expected, g_shownClipMenu);
    ASSERT_TRUE(GetAppSelection()->IsStreamSelected(first));
    EXPECT_FALSE(GetAppSelection()->IsStreamSelected(sibling));

    // The menu's choice reaches the view's window, which hands it on.
    ::SendMessageA(view->GetHwnd(), WM_COMMAND, 879, 0);
    EXPECT_TRUE(GetAppSelection()->IsStreamSelected(first));
    EXPECT_TRUE(GetAppSelection()->IsStreamSelected(sibling));
    EXPECT_FALSE(GetAppSelection()->IsStreamSelected(other));
}

} // namespace
