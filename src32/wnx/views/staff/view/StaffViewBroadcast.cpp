#include "src32/wnx/views/staff/view/StaffViewBroadcast.h"

#include <cstring>

#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/views/staff/view/StaffView.h"

namespace
{
// Each staff view window of the MDI client: the children of class "SV.1"
// that no window owns (an owned one is an icon title).
template <typename Visit> void forEachStaffView(Visit visit)
{
    if (!MdiClientWindow)
        return;
    for (HWND child = ::GetWindow(MdiClientWindow, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    {
        char name[16] = "";
        ::GetClassNameA(child, name, sizeof name);
        if (std::strcmp(name, "SV.1") == 0 && !::GetWindow(child, GW_OWNER))
            visit(child);
    }
}
} // namespace

void NotifyStaffViewsTransport(int code)
{
    forEachStaffView([code](HWND window) {
        const CStaffView* view = StaffViewOf(window);
        ::PostMessageA(window, WM_USER, static_cast<WPARAM>(code), view ? view->NowTime() : 0);
    });
}

void PostToStaffViews(HWND except, UINT message, WPARAM wParam, LPARAM lParam)
{
    forEachStaffView([&](HWND window) {
        if (window != except)
            ::PostMessageA(window, message, wParam, lParam);
    });
}
