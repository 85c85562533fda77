/*
 * Keeps the program-wide window handles of the views and gets from a handle to its view object by
 * sending WM_GETAPPVIEW. The handles are resolved anew on each call, so no view pointer is cached
 * that could outlive its window. Closing works on LiveViews instead and depends on views leaving
 * that set as they are destroyed.
 */
#include "src32/wnx/shell/views/AppViews.h"

#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/views/AppView.h"

HWND ActiveViewWindow = nullptr;
HWND MouseViewWindow = nullptr;
HWND TrackViewWindow = nullptr;
void (*SelectAllSongTracks)(int select) = nullptr;
int ClosingAllViews = 0;

CAppView* GetAppView(HWND window)
{
    // A window that no longer exists answers nothing.
    if (!window || !::IsWindow(window))
        return nullptr;
    return reinterpret_cast<CAppView*>(::SendMessageA(window, WM_GETAPPVIEW, 0, 0));
}

CAppView* GetActiveAppView()
{
    return GetAppView(ActiveViewWindow);
}

CAppView* GetTrackAppView()
{
    return GetAppView(TrackViewWindow);
}

CTrkEvtSelection* GetActiveSelection()
{
    if (CAppView* active = GetActiveAppView())
        if (CTrkEvtSelection* own = active->GetSelection())
            return own;
    if (CAppView* trackView = GetTrackAppView())
        if (CTrkEvtSelection* own = trackView->GetSelection())
            return own;
    // No view has one: the document's selection.
    return GetAppSelection();
}

CAppView* ActivateAppView(HWND window)
{
    // Activating alone would leave a minimised child as an icon, so that case is sent a restore
    // instead.
    if (::IsIconic(window))
        ::SendMessageA(::GetParent(window), WM_MDIRESTORE, reinterpret_cast<WPARAM>(window), 0);
    else
        ::SendMessageA(::GetParent(window), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(window), 0);
    return GetAppView(window);
}

bool ActiveChildIsMaximised()
{
    // WM_MDIGETACTIVE writes the maximised flag through lParam; without an MDI client the flag
    // stays FALSE.
    BOOL maximised = FALSE;
    if (MdiClientWindow)
        ::SendMessageA(MdiClientWindow, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximised));
    return maximised != FALSE;
}

void CloseClosableViews()
{
    ClosingAllViews = 1;
    // Each destroyed view leaves LiveViews: start over after each.
    for (bool again = true; again;)
    {
        again = false;
        // With A refusing and B and C allowing it, the first pass skips A and destroys B, the
        // second skips A and destroys C, and the third finds nothing and ends the loop. This
        // relies on the view having left LiveViews by the time WM_MDIDESTROY returns.
        for (int i = 0; i < LiveViews.GetCount(); ++i)
        {
            CAppView* view = LiveViews.GetAt(i);
            if (view->CanCloseAll())
            {
                HWND window = view->GetHwnd();
                ::SendMessageA(::GetParent(window), WM_MDIDESTROY, reinterpret_cast<WPARAM>(window), 0);
                again = true;
                break;
            }
        }
    }
    ClosingAllViews = 0;
}
