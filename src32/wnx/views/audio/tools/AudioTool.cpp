/*
 * Gives the mouse tools mostly empty handlers to override, and two helpers that draw outlines by
 * inverting pixels. Delete goes through the virtual OnCancelMode, so a derived tool ends its own
 * gesture. InvertBand reads the view's time and row scales and therefore needs Attach first.
 */
#include "src32/wnx/views/audio/tools/AudioTool.h"

#include <algorithm>

#include "src32/wnx/views/audio/AudioView.h"

void CAudioTool::OnCancelMode(HWND) {}

bool CAudioTool::Attach(CAudioView* view)
{
    m_view = view;
    return true;
}

void CAudioTool::OnKey(HWND window, int key, bool down, int, int)
{
    // The cancel names the window that holds the capture, which need not be the one that got the
    // key.
    if (key == VK_DELETE && down && ::GetCapture())
        OnCancelMode(::GetCapture());
}

void CAudioTool::OnRightButtonDown(HWND, int, int, int, UINT) {}

void CAudioTool::OnTimer(HWND, UINT) {}

void CAudioTool::OnRowsChanging() {}

void CAudioTool::OnCaptureLost(HWND) {}

void CAudioTool::UpdateCursor()
{
    SetCursor();
}

bool CAudioTool::IsKeyDown(int key) const
{
    return (::GetKeyState(key) & 0x8000) != 0;
}

void CAudioTool::InvertOutline(HWND pane, const RECT& r, int penStyle, int penWidth)
{
    HDC dc = ::GetDC(pane);
    if (!dc)
        return;
    HPEN pen = ::CreatePen(penStyle, penWidth, RGB(0, 0, 0));
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
    // R2_NOT ignores the pen's colour, and the hollow brush leaves the inside untouched.
    const int oldRop = ::SetROP2(dc, R2_NOT);
    ::Rectangle(dc, r.left, r.top, r.right, r.bottom);
    ::SetROP2(dc, oldRop);
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
    ::ReleaseDC(pane, dc);
}

void CAudioTool::InvertBand(HWND pane, long sampleA, long sampleB, long rowUnitA, long rowUnitB) const
{
    const int x1 = m_view->m_time.UnitToPixel(sampleA), x2 = m_view->m_time.UnitToPixel(sampleB);
    const int y1 = m_view->m_rows.UnitToPixel(std::min(rowUnitA, rowUnitB));
    const int y2 = m_view->m_rows.UnitToPixel(std::max(rowUnitA, rowUnitB));
    // Rectangle leaves out its right and bottom edges, hence the added 1. Pixels -500 and 40 give
    // a band from -1 to 41, whose left edge lies just outside the pane.
    InvertOutline(pane, RECT{std::max(-1, std::min(x1, x2)), std::max(-1, y1), std::max(x1, x2) + 1, y2 + 1}, PS_DOT, 1);
}
