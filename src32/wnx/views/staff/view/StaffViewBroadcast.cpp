#include "src32/wnx/views/staff/view/StaffViewBroadcast.h"

#include <cstring>

#include "src32/wnx/shell/program/FrameHandles.h"

void PostToStaffViews(HWND except, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!MdiClientWindow)
        return;
    for (HWND child = ::GetWindow(MdiClientWindow, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    {
        char name[16] = "";
        ::GetClassNameA(child, name, sizeof name);
        // Owned windows (an icon title) are not views.
        if (child != except && std::strcmp(name, "SV.1") == 0 && !::GetWindow(child, GW_OWNER))
            ::PostMessageA(child, message, wParam, lParam);
    }
}
