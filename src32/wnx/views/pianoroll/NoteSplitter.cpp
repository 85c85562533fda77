// The splitter bar ("NV.5") between the note pane and the controller pane:
// a raised bar across the view. Dragging it shows an inverted bar where the
// controller pane's top would go and sets the pane's height (0 to 132
// pixels) at the release; a double click shuts an open pane or opens a
// shut one to its full height.
#include <algorithm>

#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/views/pianoroll/NotePanes.h"
#include "src32/wnx/views/pianoroll/NoteView.h"
#include "src32/wnx/views/pianoroll/NoteViewRecord.h"
#include "util/window/Draw3dRect.h"

namespace {

// The last press or drag point of the splitter that holds the capture, in
// its client coordinates, and whether its bar is drawn; the capture keeps
// them to one splitter at a time.
POINT g_splitterDragPoint = {0, 0};
bool g_splitterDragging = false;

int lineHeight()
{
    return std::max(LineHeight, 8);
}

void paintSplitter(HWND window)
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(window, &ps);
    if (!dc)
        return;
    RECT client;
    ::GetClientRect(window, &client);
    // The strip under the scroll-bar column is black; the rest is the bar.
    const int c = ::GetSystemMetrics(SM_CXVSCROLL);
    RECT bar = client;
    bar.right = std::max<LONG>(client.left, client.right - c);
    Draw3dRectOutset(dc, bar);
    RECT corner = {bar.right, client.top, client.right, client.bottom};
    ::FillRect(dc, &corner, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    ::EndPaint(window, &ps);
}

// Inverts the bar where a release at the drag point would put the splitter,
// on the view window; a second call at the same point erases it. A point
// past what the pane can take is pulled back to it first.
void invertSplitterBar(CNoteView* view)
{
    const int H = lineHeight();
    const int b = 2 * ::GetSystemMetrics(SM_CYBORDER);
    RECT r;
    ::GetClientRect(view->GetHwnd(), &r);
    int h = view->m_nCtrlPaneHeight - g_splitterDragPoint.y;
    if (h < 0)
    {
        h = 0;
        g_splitterDragPoint.y = view->m_nCtrlPaneHeight;
    }
    else if (h <= kNoteMaxCtrlPaneHeight)
    {
        const int room = r.bottom - H * 7 / 2 - CNoteView::s_cyButton;
        if (room - b < h)
        {
            h = std::max(0, room - H / 3 - b);
            g_splitterDragPoint.y = view->m_nCtrlPaneHeight - h;
        }
    }
    else
    {
        h = kNoteMaxCtrlPaneHeight;
        g_splitterDragPoint.y = view->m_nCtrlPaneHeight - kNoteMaxCtrlPaneHeight;
    }
    const int top = r.bottom - (H / 3 + CNoteView::s_cyButton + h);
    RECT band = {r.left, top, r.right, top + H / 3};
    if (HDC dc = ::GetDC(view->GetHwnd()))
    {
        ::InvertRect(dc, &band);
        ::ReleaseDC(view->GetHwnd(), dc);
    }
}

// The pane's new height laid out: a fully open pane shows the kind's whole
// range, and the splitter repaints at its new place.
void applyPaneHeight(CNoteView* view, HWND splitter)
{
    if (view->m_nCtrlPaneHeight == kNoteMaxCtrlPaneHeight)
        view->m_nCtrlTopValue = view->GetControllerMax();
    RECT client;
    ::GetClientRect(view->GetHwnd(), &client);
    view->OnSize(ActiveChildIsMaximised() ? SIZE_MAXIMIZED : SIZE_RESTORED, client.right, client.bottom);
    ::InvalidateRect(splitter, nullptr, TRUE);
}

} // namespace

LRESULT NoteSplitterWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CNoteView* view = GetNoteViewFromWindow(window);
    if (!view)
        return ::DefWindowProcA(window, message, wParam, lParam);
    const POINT p = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    switch (message)
    {
    case WM_PAINT: paintSplitter(window); return 0;
    case WM_LBUTTONDOWN:
        ::SetCapture(window);
        g_splitterDragPoint = p;
        g_splitterDragging = true;
        invertSplitterBar(view);
        return 0;
    case WM_LBUTTONDBLCLK:
        // The first click's drag has ended at its release; the second
        // toggles the pane at once.
        if (::GetCapture() == window)
            ::ReleaseCapture();
        view->m_nCtrlPaneHeight = view->m_nCtrlPaneHeight != 0 ? 0 : kNoteMaxCtrlPaneHeight;
        applyPaneHeight(view, window);
        return 0;
    case WM_MOUSEMOVE:
        if (!g_splitterDragging || ::GetCapture() != window)
            return 0;
        invertSplitterBar(view);
        g_splitterDragPoint = p;
        invertSplitterBar(view);
        return 0;
    case WM_LBUTTONUP:
    {
        if (!g_splitterDragging || ::GetCapture() != window)
            return 0;
        invertSplitterBar(view);
        g_splitterDragging = false;
        ::ReleaseCapture();
        // The release's own point, not the clamped bar, sets the height;
        // the layout shows what the view has room for.
        const int height = view->m_nCtrlPaneHeight - p.y;
        view->m_nCtrlPaneHeight = height > kNoteMaxCtrlPaneHeight - 1 ? kNoteMaxCtrlPaneHeight : std::max(height, 0);
        applyPaneHeight(view, window);
        return 0;
    }
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
        // A drag whose capture is cancelled or taken by another window ends
        // unchanged: the bar is erased and the pane keeps its height.
        if (g_splitterDragging && (message == WM_CANCELMODE || reinterpret_cast<HWND>(lParam) != window))
        {
            invertSplitterBar(view);
            g_splitterDragging = false;
            if (::GetCapture() == window)
                ::ReleaseCapture();
        }
        return 0;
    default: return ::DefWindowProcA(window, message, wParam, lParam);
    }
}
