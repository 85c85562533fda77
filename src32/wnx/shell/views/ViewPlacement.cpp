// Showing a view window and restoring a saved placement so that the window
// can always be reached inside the MDI client.
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/views/AppView.h"
#include "src32/wnx/shell/views/AppViewFactory.h"
#include "util/files/File.h"

// The structure is written to and read from files as raw bytes, so its size is part of the saved
// format.
static_assert(sizeof(WINDOWPLACEMENT) == 44, "a saved placement is 44 bytes");

void CAppView::ShowViewWindow(int mode)
{
    HWND window = GetHwnd();
    HWND client = ::GetParent(window);
    switch (mode)
    {
    case 1:
        ::SendMessageA(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(window), 0);
        ::SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(window), 0);
        break;
    // SW_SHOWMINIMIZED also makes a hidden window visible, which is why the visibility step below
    // leaves mode 2 out.
    case 2:
        ::ShowWindow(window, SW_SHOWMINIMIZED);
        ::SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(window), 0);
        break;
    case 3:
        ::SendMessageA(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(window), 0);
        break;
    default:
        ::SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(window), 0);
        break;
    }
    // A hidden child stays hidden through the MDI messages above.
    if (mode != 2 && !::IsWindowVisible(window))
        ::ShowWindow(window, mode == 3 ? SW_SHOWMAXIMIZED : SW_SHOW);
    ::SendMessageA(client, WM_MDIREFRESHMENU, 0, 0);
    // WM_MDIREFRESHMENU does not repaint the menu bar; the frame has to redraw it for the change
    // to show.
    if (FrameWindow)
        ::DrawMenuBar(FrameWindow);
}

void CAppView::RestorePlacement(const WINDOWPLACEMENT* saved)
{
    WINDOWPLACEMENT placement = *saved;
    // SetWindowPlacement needs the right length here, so the saved value is never relied on.
    placement.length = sizeof placement;
    HWND window = GetHwnd();
    RECT client = {};
    ::GetClientRect(::GetParent(window), &client);
    const int fx = ::GetSystemMetrics(SM_CXFRAME);
    const int fy = ::GetSystemMetrics(SM_CYFRAME);
    const int h = ::GetSystemMetrics(SM_CYCAPTION);
    RECT& r = placement.rcNormalPosition;

    // Another view of the type at the same place: step down and right so
    // both captions can be seen.
    CAppViewFactory* factory = GetFactory();
    CAppView* other = factory ? factory->FindOtherView(this) : nullptr;
    if (other)
    {
        WINDOWPLACEMENT theirs = {};
        theirs.length = sizeof theirs;
        ::GetWindowPlacement(other->GetHwnd(), &theirs);
        // Only the top left corner counts; two windows of different size at one corner still hide
        // each other's caption. With a caption of 23 and a frame of 4, a window at 100,100 moves
        // to 127,127.
        if (theirs.rcNormalPosition.left == r.left && theirs.rcNormalPosition.top == r.top)
        {
            ::OffsetRect(&r, h + fx, h + fy);
            RECT overlap = {}, inside = {};
            // The union equals the client only when the window lies wholly inside it. So a stepped
            // window that overlaps the client but sticks out goes to the top left corner: in an
            // 800 by 600 client, 507,327 to 807,527 becomes 0,0 to 300,200.
            if (::IntersectRect(&overlap, &r, &client) && !(::UnionRect(&inside, &r, &client) && ::EqualRect(&inside, &client)))
                ::OffsetRect(&r, client.left - r.left, client.top - r.top);
        }
    }

    // The title strip must meet the client, or the window cannot be moved.
    RECT strip = r;
    ::InflateRect(&strip, -fy, -fy);
    // The strip is the caption without the frame around it. If it misses the client, the window
    // moves until the strip starts at the client's origin: with a frame of 4 the window itself
    // then lies at -4,-4.
    strip.bottom = strip.top + h;
    RECT meet = {};
    if (!::IntersectRect(&meet, &strip, &client))
        ::OffsetRect(&r, -strip.left, -strip.top);

    const POINT minimised = placement.ptMinPosition;
    // An icon position outside the client is replaced by the lower left corner, one minimised
    // window's height above the bottom edge.
    if (!::PtInRect(&client, minimised))
    {
        placement.ptMinPosition.x = 0;
        placement.ptMinPosition.y = client.bottom - ::GetSystemMetrics(SM_CYMINIMIZED);
    }
    // Maximising goes through the MDI client's own message first; the placement set afterwards
    // supplies the normal rectangle to return to.
    if (placement.showCmd == SW_SHOWMAXIMIZED)
        ShowViewWindow(3);
    ::SetWindowPlacement(window, &placement);
}

int CAppView::SavePlacementState(CFile* file)
{
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    ::GetWindowPlacement(GetHwnd(), &placement);
    return file->Write(&placement, sizeof placement) == static_cast<long>(sizeof placement);
}

int CAppView::LoadPlacementState(CFile* file, long length)
{
    WINDOWPLACEMENT placement = {};
    // The length is tested first, so a record of, say, 40 bytes is refused without reading from
    // the file.
    if (length != static_cast<long>(sizeof placement) ||
        file->Read(&placement, sizeof placement) != static_cast<long>(sizeof placement))
        return 0;
    RestorePlacement(&placement);
    return 1;
}
