/*
 * Gives the view types their common means of matching a saved record to a type, creating a window
 * and finding a second view. Creation and search both work on children of the MDI client, return
 * null without one, and get from window to view object through GetAppView.
 */
#include "src32/wnx/shell/views/AppViewFactory.h"

#include <cstring>

#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/views/AppView.h"
#include "src32/wnx/shell/views/AppViews.h"

int CAppViewFactory::IsClassGuid(const GUID* guid, long)
{
    // The length is the record's data length: any type's data may be any
    // size, so only the GUID decides.
    if (!guid)
        return 0;
    GUID own = {};
    GetClassGuid(&own);
    return std::memcmp(&own, guid, sizeof own) == 0;
}

CAppView* CAppViewFactory::CreateViewWindow(const char* className, const char* title, LPARAM param, int x, int y,
                                            int width, int height, DWORD style)
{
    if (!MdiClientWindow)
        return nullptr;
    if (ActiveChildIsMaximised())
        style = (style | WS_MAXIMIZE) & ~WS_MINIMIZE;
    // Views show themselves through ShowViewWindow.
    style = ((style & 0x00FFFFFF) | WS_OVERLAPPEDWINDOW | WS_CHILD) & ~WS_VISIBLE;
    HWND window = ::CreateMDIWindowA(className, title, style, x, y, width, height, MdiClientWindow,
                                     reinterpret_cast<HINSTANCE>(::GetWindowLongPtrA(MdiClientWindow, GWLP_HINSTANCE)),
                                     param);
    // A failed creation needs no test of its own: GetAppView turns a null window into a null view.
    return GetAppView(window);
}

CAppView* CAppViewFactory::FindOtherView(CAppView* view)
{
    if (!MdiClientWindow)
        return nullptr;
    for (HWND child = ::GetWindow(MdiClientWindow, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    {
        // Children that answer with no view are passed over. A type has a single factory object,
        // so comparing factory addresses compares types.
        CAppView* other = GetAppView(child);
        if (other && other != view && other->GetFactory() == this)
            return other;
    }
    return nullptr;
}
