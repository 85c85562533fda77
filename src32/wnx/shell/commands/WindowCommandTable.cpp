// Window menu: every command is always enabled. The track view stays: the
// commands that close or minimise windows leave it and bring it to the top.
#include "src32/wnx/shell/commands/CommandRules.h"
#include "src32/wnx/shell/commands/CommandTable.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/views/AppViews.h"

namespace {

void TrackViewToTop()
{
    if (TrackViewWindow && ::IsWindow(TrackViewWindow))
        ::BringWindowToTop(TrackViewWindow);
}

// Tiles with the track view on top, then gives the focus back to the child that was active before,
// since raising the track view can change the active window.
void TileViews(bool rows)
{
    BOOL maximised = FALSE;
    HWND active = reinterpret_cast<HWND>(
        ::SendMessageA(MdiClientWindow, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximised)));
    // A maximised child is restored first, so that tiling starts from normal windows.
    if (active && maximised)
        ::SendMessageA(MdiClientWindow, WM_MDIRESTORE, reinterpret_cast<WPARAM>(active), 0);
    TrackViewToTop();
    ::SendMessageA(MdiClientWindow, WM_MDITILE, rows ? MDITILE_HORIZONTAL : MDITILE_VERTICAL, 0);
    if (active)
        ::SetFocus(active);
}

void TileRows(HWND, UINT) { TileViews(true); }
void TileColumns(HWND, UINT) { TileViews(false); }
void Cascade(HWND, UINT) { ::SendMessageA(MdiClientWindow, WM_MDICASCADE, 0, 0); }
void ArrangeIcons(HWND, UINT) { ::SendMessageA(MdiClientWindow, WM_MDIICONARRANGE, 0, 0); }

// WM_CLOSE is posted, not sent: the children still exist while the loop follows their sibling
// links, and each closes later, when its message is handled.
void CloseAllButTrackView(HWND, UINT)
{
    for (HWND child = ::GetWindow(MdiClientWindow, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (child != TrackViewWindow)
            ::PostMessageA(child, WM_CLOSE, 0, 0);
    TrackViewToTop();
}

// Posts for the same reason as Close All, so the window order does not shift under the loop. Owned
// children are passed over, being title windows of minimised views.
void MinimizeAllButTrackView(HWND, UINT)
{
    for (HWND child = ::GetWindow(MdiClientWindow, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (child != TrackViewWindow && !::GetWindow(child, GW_OWNER))
            ::PostMessageA(child, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    TrackViewToTop();
}

const CommandEntry kWindowCommandTableRows[] = {
    {481, 481, "Tile in Rows", TileRows, EnabledAlways},
    {482, 482, "Tile in Columns", TileColumns, EnabledAlways},
    {483, 483, "Cascade", Cascade, EnabledAlways},
    {484, 484, "Close All", CloseAllButTrackView, EnabledAlways},
    {485, 485, "Arrange Icons", ArrangeIcons, EnabledAlways},
    {486, 486, "Minimize All", MinimizeAllButTrackView, EnabledAlways},
};

} // namespace

COMMAND_GROUP(WindowCommandGroup, kWindowCommandTableRows);
