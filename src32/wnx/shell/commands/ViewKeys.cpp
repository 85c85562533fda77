/*
 * Brings one kind of MDI view to the front and closes the others. Both entry points activate or
 * open the wanted view first and then sweep the unwanted kinds away through CloseViewsOfKind,
 * which asks FirstViewOfKind for a new window each round.
 */
#include "src32/wnx/shell/commands/ViewKeys.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/views/AppView.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/shell/views/ViewRegistry.h"

namespace {

// The first unowned MDI child, from the top, whose view is of kind.
HWND FirstViewOfKind(int kind)
{
    if (!MdiClientWindow)
        return nullptr;
    for (HWND child = ::GetWindow(MdiClientWindow, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    {
        // Owned children are skipped, because the MDI client also keeps the title windows of
        // minimised views among its children.
        if (::GetWindow(child, GW_OWNER))
            continue;
        CAppView* view = GetAppView(child);
        if (view && view->IsViewKind(kind))
            return child;
    }
    return nullptr;
}

void CloseViewsOfKind(int kind)
{
    // The search starts afresh each time, since a destroyed window cannot lead to its next
    // sibling.
    while (HWND window = FirstViewOfKind(kind))
    {
        ::SendMessageA(MdiClientWindow, WM_MDIDESTROY, reinterpret_cast<WPARAM>(window), 0);
        // A window that refused to go would hold the loop for ever.
        if (::IsWindow(window))
            break;
    }
}

void RestoreAndFocus(HWND window)
{
    ActivateAppView(window);
    ::SetFocus(window);
}

} // namespace

void ShowTrackViewOnly()
{
    if (TrackViewWindow && ::IsWindow(TrackViewWindow))
        RestoreAndFocus(TrackViewWindow);
    CloseViewsOfKind(0);
    CloseViewsOfKind(1);
}

void ShowOnlyViewOfKind(int kind, int openId)
{
    if (HWND window = FirstViewOfKind(kind))
        RestoreAndFocus(window);
    else
        OpenAppView(openId);
    CloseViewsOfKind(kind == 0 ? 1 : 0);
}
