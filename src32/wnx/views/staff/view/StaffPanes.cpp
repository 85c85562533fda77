// The staff pane ("SV.2"), where the page is drawn, and the ruler ("SV.3")
// with the numbers of the shown measures. Both find their view through the
// parent view window.
#include <cstdio>

#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/views/staff/view/StaffView.h"

LRESULT StaffPaneWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CStaffView* view = StaffViewOf(::GetParent(window));
    if (view && message == WM_PAINT)
    {
        view->PaintPane(window);
        return 0;
    }
    if (view)
        switch (message)
        {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP:
        case WM_CANCELMODE:
        case WM_CAPTURECHANGED:
        case WM_TIMER:
        case WM_RBUTTONDOWN: return view->OnPaneMouse(window, message, wParam, lParam);
        default: break;
        }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

LRESULT StaffRulerWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CStaffView* view = StaffViewOf(::GetParent(window));
    if (!view)
        return ::DefWindowProcA(window, message, wParam, lParam);
    if (message != WM_PAINT)
        return view->OnRulerMessage(window, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(window, &ps);
    const StaffLayoutView& layout = view->Layout();
    const int firstMeasure = layout.song ? layout.song->GetMeterMap()->Tick2Meas(layout.firstTime) : 1;
    ::SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    const int y = StaffSizes.rulerMarkerHeight;
    ::MoveToEx(dc, ps.rcPaint.left, y, nullptr);
    ::LineTo(dc, ps.rcPaint.right, y);
    for (int slot = 0; slot <= layout.page.lastSlot && slot < StaffMeasureSlots; ++slot)
    {
        const int x = layout.page.measures[slot].x - layout.originX;
        char number[16];
        const int n = std::snprintf(number, sizeof number, "%d", firstMeasure + slot);
        ::MoveToEx(dc, x, y, nullptr);
        ::LineTo(dc, x, StaffSizes.rulerHeight);
        ::TextOutA(dc, x + 2, y + 1, number, n);
    }
    ::SelectObject(dc, oldFont);
    view->InvertRulerSelection(dc);
    ::EndPaint(window, &ps);
    return 0;
}
