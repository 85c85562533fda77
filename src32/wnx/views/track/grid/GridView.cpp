/*
 * Runs a scrolling grid of values over time: it creates and lays out the child panes, scrolls and
 * zooms them, draws grid, scale, markers and now line, and passes keys and mouse input on to the
 * current tool. Position and zoom live in a few members. Scrolling and zooming copy these into a
 * GridGeometry, let a free function change the copy, and write it back when that reports a change;
 * bars and panes are then refreshed from the members. Pane handles, the tool and the global
 * CurrentSeq can all be null and are tested before use.
 */
#include "src32/wnx/views/track/grid/GridView.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/program/FrameServices.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/ColorTable.h"
#include "src32/wnx/shell/values/ValueKinds.h"
#include "src32/wnx/shell/wndbase/Mnemonics.h"
#include "src32/wnx/shell/wndbase/Tool.h"

int CGridView::s_cxButton = 16;
int CGridView::s_cyButton = 16;
// The reading last shown in a ruler. OnGraphMouseMove compares against it to skip redrawing an
// unchanged one. Being globals, the two are shared by all grid views.
long g_lastReadoutTick = -1;
int g_lastReadoutValue = -1;

namespace {

// The colour elements the grid draws with.
const int kGridViewMarkersElement = 19;
// Edit > Delete, which the frame runs when Delete is pressed with no
// gesture under way.
const UINT kEditDeleteCommand = 270;

HINSTANCE gridViewResourceModule()
{
    // Falls back to the module of the running executable while g_hInstance is not set.
    return g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr);
}

HCURSOR loadCursor(const char* name)
{
    return ::LoadCursorA(gridViewResourceModule(), name);
}

void hLine(HDC dc, int x1, int x2, int y)
{
    ::MoveToEx(dc, x1, y, nullptr);
    ::LineTo(dc, x2, y);
}

void vLine(HDC dc, int x, int y1, int y2)
{
    ::MoveToEx(dc, x, y1, nullptr);
    ::LineTo(dc, x, y2);
}

// "%3d.%02d" of a value in hundredths.
void formatHundredths(char* text, size_t size, int value, const char* tail)
{
    // 1205 gives " 12.05". The value must not be negative, as the remainder would then carry its
    // own minus sign; the callers rule that out beforehand.
    std::snprintf(text, size, "%3d.%02d%s", value / 100, value % 100, tail);
}

} // namespace

CGridView::CGridView()
{
    m_hcurTabletop = loadCursor("TABLETOP");
    m_hcurMarkerDrag = loadCursor("MARKERDRAG");
    m_hcurMarkerCopy = loadCursor("MARKERCOPY");
    m_hcurMarkerMove = loadCursor("MARKERMOVE");
}

CGridView::~CGridView()
{
    // The cursors are shared resources of the module; only the tool is ours.
    delete m_pTool;
    m_pTool = nullptr;
}

GridGeometry CGridView::Geometry() const
{
    GridGeometry g;
    g.tickLeft = m_tickLeft;
    g.zoomTime = m_nZoomTime;
    g.topValue = m_nTopValue;
    g.valuePerPixel = m_nValuePerPixel;
    g.ppq = m_nPPQ;
    return g;
}

// Stores the fields and nothing more: refreshing the scroll bars and repainting the panes is left
// to the caller.
void CGridView::SetGeometry(const GridGeometry& g)
{
    m_tickLeft = g.tickLeft;
    m_nZoomTime = g.zoomTime;
    m_nTopValue = g.topValue;
    m_nValuePerPixel = g.valuePerPixel;
    m_nPPQ = g.ppq;
}

HWND CGridView::createPane(int id, const char* className, DWORD style)
{
    // Panes start with no size and get their place in LayoutPanes, which finds them by the id
    // passed here; for a child window the menu argument carries that id.
    return ::CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, m_hWnd,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), gridViewResourceModule(), nullptr);
}

int CGridView::CreateVertScrollBar(int id)
{
    m_hwndVertScroll = createPane(id, "SCROLLBAR", SBS_VERT);
    return m_hwndVertScroll != nullptr;
}

int CGridView::CreateHorzScrollBar(int id)
{
    m_hwndHorzScroll = createPane(id, "SCROLLBAR", SBS_HORZ);
    return m_hwndHorzScroll != nullptr;
}

int CGridView::CreateRulerPane(int id, const char* className)
{
    m_hwndRuler = createPane(id, className, WS_CLIPCHILDREN);
    return m_hwndRuler != nullptr;
}

int CGridView::CreateScalePane(int id, const char* className)
{
    m_hwndScale = createPane(id, className, WS_BORDER);
    return m_hwndScale != nullptr;
}

int CGridView::CreateGraphPane(int id, const char* className)
{
    m_hwndGraph = createPane(id, className, WS_BORDER);
    return m_hwndGraph != nullptr;
}

int CGridView::graphWidth() const
{
    // Without a graph pane the rectangle stays zero and so does the width. A client rectangle
    // starts at 0, so its right edge is the width.
    RECT r = {};
    if (m_hwndGraph)
        ::GetClientRect(m_hwndGraph, &r);
    return r.right;
}

int CGridView::graphHeight() const
{
    RECT r = {};
    if (m_hwndGraph)
        ::GetClientRect(m_hwndGraph, &r);
    return r.bottom;
}

// Returns 1 only if the view moved. The range tool relies on that to tell whether a drag past the
// edge is still scrolling.
int CGridView::OnHScroll(int code, int position)
{
    if (!CurrentSeq)
        return 0;
    GridGeometry g = Geometry();
    const GridScroll scroll = GridHScroll(g, code, position, graphWidth(), *CurrentSeq->GetMeterMap());
    if (!scroll.moved)
        return 0;
    SetGeometry(g);
    if (m_hwndGraph)
    {
        // A line step shifts the pixels already drawn and invalidates just the strip it uncovers.
        // Larger jumps repaint the whole pane.
        if (code == SB_LINELEFT || code == SB_LINERIGHT)
        {
            ::UpdateWindow(m_hwndGraph);
            ::ScrollWindowEx(m_hwndGraph, scroll.scrollPixels, 0, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
        }
        else
        {
            ::InvalidateRect(m_hwndGraph, nullptr, TRUE);
        }
    }
    if (m_hwndRuler)
        ::InvalidateRect(m_hwndRuler, nullptr, TRUE);
    UpdateHorzScrollBar(m_tickLeft);
    return 1;
}

int CGridView::OnVScroll(int code, int position)
{
    GridGeometry g = Geometry();
    // The vertical limits come from the view's own maximum value, so unlike OnHScroll this works
    // without a sequence.
    const GridScroll scroll = GridVScroll(g, code, position, graphHeight(), GetMaxValue());
    if (!scroll.moved)
        return 0;
    SetGeometry(g);
    if (m_hwndGraph)
    {
        if (code == SB_LINEUP || code == SB_LINEDOWN)
        {
            ::UpdateWindow(m_hwndGraph);
            ::ScrollWindowEx(m_hwndGraph, 0, scroll.scrollPixels, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
        }
        else
        {
            ::InvalidateRect(m_hwndGraph, nullptr, TRUE);
        }
    }
    if (m_hwndScale)
        ::InvalidateRect(m_hwndScale, nullptr, TRUE);
    UpdateVertScrollBar();
    return 1;
}

void CGridView::UpdateHorzScrollBar(long tickLeft)
{
    if (!m_hwndHorzScroll || !CurrentSeq)
        return;
    // The range also takes in tickLeft, so the thumb stays within it when the view stands beyond
    // the last event. Setting the range doesn't redraw; the position call after it does, once for
    // both.
    const CMeterMap& meters = *CurrentSeq->GetMeterMap();
    // The bar counts measures, at least 128 of them.
    const long end = std::max(CurrentSeq->GetLastEventStartTime(), meters.Mbt2Tick(128, 1, 0));
    ::SetScrollRange(m_hwndHorzScroll, SB_CTL, 1, meters.Tick2Meas(std::max(end, tickLeft)), FALSE);
    ::SetScrollPos(m_hwndHorzScroll, SB_CTL, meters.Tick2Meas(tickLeft), TRUE);
}

void CGridView::UpdateVertScrollBar()
{
    GridGeometry g = Geometry();
    const GridVertBar bar = GridVertBarFor(g, graphHeight(), GetMaxValue());
    // Written back before the bar is looked at, so a change that GridVertBarFor makes to the
    // geometry counts even when there is no bar or it is disabled.
    SetGeometry(g);
    if (!m_hwndVertScroll)
        return;
    if (!bar.enabled)
    {
        ::EnableWindow(m_hwndVertScroll, FALSE);
        return;
    }
    ::EnableWindow(m_hwndVertScroll, TRUE);
    ::SetScrollRange(m_hwndVertScroll, SB_CTL, 0, bar.range, FALSE);
    ::SetScrollPos(m_hwndVertScroll, SB_CTL, bar.position, TRUE);
}

void CGridView::OnZoomButton(int id, int notification)
{
    // The second of two quick clicks arrives as a double-click notification, so both count as a
    // zoom step. Whatever the notification, focus returns to the view at the end, so that keys
    // don't stay with the button.
    if (notification == BN_CLICKED || notification == BN_DOUBLECLICKED)
    {
        const bool shift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
        GridGeometry g = Geometry();
        if (GridZoom(g, id, shift, graphHeight(), GetMaxValue()))
        {
            SetGeometry(g);
            if (id == GridZoomOutVertical || id == GridZoomInVertical)
                UpdateVertScrollBar();
            for (HWND pane : {m_hwndScale, m_hwndGraph, m_hwndRuler})
                if (pane)
                    ::InvalidateRect(pane, nullptr, TRUE);
        }
    }
    ::SetFocus(m_hWnd);
}

void CGridView::LayoutPanes(int sizeType, int W, int H)
{
    if (sizeType == SIZE_MINIMIZED || !m_hWnd)
        return;
    const int cw = ShellAveCharWidth();
    const int ch = ShellLineHeight();
    const int sx = s_cxButton;
    const int sy = s_cyButton;
    // The ruler is three and a half text lines high and the scale eight characters wide; the four
    // tool buttons share the corner between them, two by two. With a line height of 16, R is 56
    // and each button is 28 high.
    const int R = ch * 14 / 4;
    const int bw = cw * 8 / 2;
    const int bh = ch * 14 / 4 / 2;
    struct Place
    {
        int id, x, y, w, h;
    };
    // The bars stop three button cells short of the corner, leaving room for two zoom buttons and
    // the size grip. With W = 400 and 16-pixel buttons, the horizontal bar ends at 352 and the
    // cells start at 352, 368 and 384.
    const Place places[] = {
        {GridHorzScroll, 0, H - sy, W - 3 * sx, sy},
        {GridVertScroll, W - sx, 0, sx, H - 3 * sy},
        {GridToolSelect, 0, 0, bw, bh},
        {GridToolDraw, bw, 0, bw, bh},
        {GridToolLine, 0, bh, bw, bh},
        {GridToolErase, bw, bh, bw, bh},
        {GridZoomOutTime, W - 3 * sx, H - sy, sx, sy},
        {GridZoomInTime, W - 2 * sx, H - sy, sx, sy},
        {GridZoomOutVertical, W - sx, H - 3 * sy, sx, sy},
        {GridZoomInVertical, W - sx, H - 2 * sy, sx, sy},
        {GridSizeGrip, W - sx, H - sy, sx, sy},
        {GridRulerPane, cw * 8, 0, W - cw * 8 - sx, R},
        {GridScalePane, 0, R, cw * 8, H - R - sy},
        {GridGraphPane, cw * 8, R, W - cw * 8 - sx, H - R - sy},
    };
    HDWP defer = ::BeginDeferWindowPos(static_cast<int>(sizeof places / sizeof places[0]));
    for (const Place& p : places)
    {
        // Children that don't exist are skipped. DeferWindowPos may return a different handle, or
        // null on failure, so its result replaces the old one and a null ends the batch. A small
        // window can make widths or heights negative, hence the clamp to 0.
        HWND child = ::GetDlgItem(m_hWnd, p.id);
        if (child && defer)
            defer = ::DeferWindowPos(defer, child, nullptr, p.x, p.y, std::max(0, p.w), std::max(0, p.h),
                                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (defer)
        ::EndDeferWindowPos(defer);
    if (HWND grip = ::GetDlgItem(m_hWnd, GridSizeGrip))
    {
        // A maximised window can't be sized by dragging, so the grip is hidden and disabled.
        const bool maximised = sizeType == SIZE_MAXIMIZED || ::IsZoomed(m_hWnd);
        ::ShowWindow(grip, maximised ? SW_HIDE : SW_SHOWNOACTIVATE);
        ::EnableWindow(grip, maximised ? FALSE : TRUE);
    }
    // This has to follow the move of the panes, because the vertical bar is worked out from the
    // graph's new height.
    UpdateVertScrollBar();
    UpdateHorzScrollBar(m_tickLeft);
    SetRulerLayout(cw * 8, sy);
    for (HWND pane : {m_hwndScale, m_hwndGraph, m_hwndRuler})
        if (pane)
            ::InvalidateRect(pane, nullptr, TRUE);
}

void CGridView::DrawGrid(HDC dc, const RECT& paint, int step, long tickRight)
{
    const int u = m_nValuePerPixel;
    const int top = m_nTopValue;
    HGDIOBJ oldPen = ::SelectObject(dc, GetRulesPen());
    // Lines sit on multiples of u * step. With top 1250, u 10 and step 20, the first is 1200 at
    // row 5, then 1000 at row 25, down to 0 at row 125. Value and row step together, so rounding
    // doesn't build up. Both u and step must be above 0.
    int v = top - top % (u * step);
    int y = (top - v) / u;
    for (; v >= 0 && y <= paint.bottom; v -= u * step, y += step)
        hLine(dc, paint.left, paint.right, y);
    const int y0 = top / u;
    if (y0 <= paint.bottom)
        hLine(dc, 0, paint.right, y0);
    if (CurrentSeq)
    {
        // The test below uses whole-number division. At 120 ticks per quarter the limit is 15:
        // zoom 10 gives 10 and draws beats, zoom 5 gives 20 and leaves them out. The zoom must not
        // be 0.
        const CMeterMap& meters = *CurrentSeq->GetMeterMap();
        // Beat lines only where beats are far enough apart to read.
        if ((100 / m_nZoomTime) * m_nPPQ / 120 <= m_nPPQ / 8)
        {
            // The search starts one tick before the left edge so that a beat exactly on the edge
            // is found too. The loop ends only because each call returns a later tick.
            for (long t = m_tickLeft < 1 ? 0 : meters.TickNextBeat(m_tickLeft - 1); t < tickRight;
                 t = meters.TickNextBeat(t))
                vLine(dc, TickToX(t), paint.top, paint.bottom);
        }
        ::SelectObject(dc, GetMajorRulesPen());
        // Measure lines come after the beat lines, so the major pen wins where both fall on the
        // same column.
        for (long t = m_tickLeft < 1 ? 0 : meters.TickNextMeas(m_tickLeft - 1); t < tickRight;
             t = meters.TickNextMeas(t))
            vLine(dc, TickToX(t), paint.top, paint.bottom);
    }
    ::SelectObject(dc, oldPen);
}

void CGridView::DrawMarkerLines(HDC dc, const RECT& paint, long tickRight)
{
    if (!CurrentSeq)
        return;
    const CMarkerMap& markers = *CurrentSeq->GetMarkerMap();
    if (markers.GetLength() == 0)
        return;
    const COLORREF colour = GetElementColor(kGridViewMarkersElement);
    const COLORREF oldBack = ::SetBkColor(dc, colour);
    const COLORREF oldText = ::SetTextColor(dc, colour);
    // The markers are taken to be in time order, so the first one past the right edge ends the
    // loop.
    for (int i = markers.IndexForTime(m_tickLeft); i < markers.GetLength(); ++i)
    {
        const long time = markers.GetTickTime(markers.GetAt(i));
        if (time > tickRight)
            break;
        const int x = TickToX(time);
        // An opaque text call with no text fills the rectangle with the background colour, which
        // is why that colour was set above. The result is a line one pixel wide.
        RECT line = {x, paint.top, x + 1, paint.bottom};
        ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &line, nullptr, 0, nullptr);
    }
    ::SetBkColor(dc, oldBack);
    ::SetTextColor(dc, oldText);
}

void CGridView::DrawNowLine(HWND window, HDC dc, long tick)
{
    RECT client;
    ::GetClientRect(window, &client);
    // The line is inverted into the picture, so a second call with the same tick takes it out
    // again. That holds only while the view hasn't moved and the pane hasn't been repainted in
    // between.
    const int oldRop = ::SetROP2(dc, R2_NOT);
    vLine(dc, TickToX(tick), client.top, client.bottom);
    ::SetROP2(dc, oldRop);
}

void CGridView::PaintScale(HWND window)
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(window, &ps);
    if (!dc)
        return;
    HGDIOBJ oldFont = ShellUiFont() ? ::SelectObject(dc, ShellUiFont()) : nullptr;
    ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    const int u = m_nValuePerPixel;
    const int top = m_nTopValue;
    // Labels stop at the row of value 0 or at the end of the painted area, whichever comes first.
    const int bottom = std::min<int>(ps.rcPaint.bottom, top / u);
    char text[32];
    // Lines and labels are 20 rows apart: with top 1250 and 10 per pixel, the first is " 12.00" at
    // row 5. The text starts one row below its line so as not to cover it.
    int v = top - top % (u * 20);
    int y = (top - v) / u;
    for (; v >= 0 && y <= bottom; v -= u * 20, y += 20)
    {
        hLine(dc, 0, ps.rcPaint.right, y);
        formatHundredths(text, sizeof text, v, "");
        ::TextOutA(dc, 0, y + 1, text, static_cast<int>(std::strlen(text)));
    }
    // True only when the row of value 0 lies within the painted area, given how bottom was limited
    // above.
    if (top / u <= bottom)
    {
        hLine(dc, 0, ps.rcPaint.right, top / u);
        formatHundredths(text, sizeof text, 0, "");
        ::TextOutA(dc, 0, top / u + 1, text, static_cast<int>(std::strlen(text)));
    }
    if (oldFont)
        ::SelectObject(dc, oldFont);
    ::EndPaint(window, &ps);
}

void CGridView::OnNowChanged(long now)
{
    const long right = XToTick(graphWidth());
    // While the new position is in view, two inversions do the work: the first removes the old
    // line, the second draws the new one.
    if (m_hwndGraph && m_tickLeft <= now && now < right)
    {
        HDC dc = ::GetDC(m_hwndGraph);
        DrawNowLine(m_hwndGraph, dc, m_tickNow);
        DrawNowLine(m_hwndGraph, dc, now);
        ::ReleaseDC(m_hwndGraph, dc);
    }
    else if (m_hwndGraph && (::GetCapture() == m_hwndGraph || (::GetKeyState(VK_SCROLL) & 1)))
    {
        // The view stays where the user holds it; the old line goes.
        if (m_tickLeft <= m_tickNow && m_tickNow < right)
        {
            HDC dc = ::GetDC(m_hwndGraph);
            DrawNowLine(m_hwndGraph, dc, m_tickNow);
            ::ReleaseDC(m_hwndGraph, dc);
        }
    }
    else
    {
        // The view pages to the new position. No line needs erasing, as the whole graph is
        // repainted.
        m_tickLeft = GridPageLeftForNow(now, m_nZoomTime);
        UpdateHorzScrollBar(m_tickLeft);
        for (HWND pane : {m_hwndGraph, m_hwndRuler})
            if (pane)
                ::InvalidateRect(pane, nullptr, TRUE);
    }
    // Set last, because the branches above need the old tick to erase its line. The invalidated
    // panes are painted later and so see the new one.
    m_tickNow = now;
}

void CGridView::ShowPositionReadout(long tick, int value)
{
    g_lastReadoutTick = tick;
    g_lastReadoutValue = value;
    if (!m_hwndRuler)
        return;
    HDC dc = ::GetDC(m_hwndRuler);
    HGDIOBJ oldFont = ShellUiFont() ? ::SelectObject(dc, ShellUiFont()) : nullptr;
    ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    // The extra room takes the two blanks appended below. Trailing blanks paint over what a longer
    // earlier text left behind.
    char text[ValueTextSize + 4] = "";
    const int32_t time = static_cast<int32_t>(tick);
    FormatValue(&time, Time, text, 0);
    std::strcat(text, "  ");
    ::TextOutA(dc, ShellAveCharWidth() * 17, 0, text, static_cast<int>(std::strlen(text)));
    // A value below 0 has no reading, so blanks wipe the previous one.
    if (value < 0)
        std::snprintf(text, sizeof text, "%15s", "");
    else
        formatHundredths(text, sizeof text, value, "      ");
    ::TextOutA(dc, ShellAveCharWidth() * 28, 0, text, static_cast<int>(std::strlen(text)));
    if (oldFont)
        ::SelectObject(dc, oldFont);
    ::ReleaseDC(m_hwndRuler, dc);
}

void CGridView::OnKeyDown(int key)
{
    const HWND capture = ::GetCapture();
    const bool captured = capture && (capture == m_hwndRuler || capture == m_hwndGraph);
    switch (key)
    {
    case VK_ESCAPE:
        if (captured)
            EndCaptureByKey(GridAbortEscape);
        return;
    case VK_DELETE:
        // During a gesture Delete ends that gesture; otherwise it becomes the frame's delete
        // command.
        if (captured)
            EndCaptureByKey(GridAbortDelete);
        else if (FrameWindow)
            ::SendMessageA(FrameWindow, WM_COMMAND, kEditDeleteCommand, 0);
        return;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_UP:
    case VK_DOWN:
    {
        // Scroll keys are refused with a beep during a gesture, as moving the view would change
        // which ticks and values the collected pixels stand for.
        if (captured)
        {
            ::MessageBeep(0);
            return;
        }
        const int code = key == VK_PRIOR  ? SB_PAGEUP
                         : key == VK_NEXT ? SB_PAGEDOWN
                         : key == VK_END  ? SB_BOTTOM
                         : key == VK_HOME ? SB_TOP
                         : key == VK_UP   ? SB_LINEUP
                                          : SB_LINEDOWN;
        // A result of 0 means the view couldn't move any further, for instance Home when already
        // at the top, and the beep says so.
        if (!OnVScroll(code, 0))
            ::MessageBeep(0);
        return;
    }
    default:
        if (!captured)
            DispatchMnemonic(m_hWnd, key);
        return;
    }
}

// Ends a gesture through the normal button-up path, with the abort code in place of the key flags.
// The position 0, 0 is a dummy: the tools don't read it when aborting.
void CGridView::EndCaptureByKey(UINT code)
{
    const HWND capture = ::GetCapture();
    if (capture && capture == m_hwndRuler)
        OnRulerLButtonUp(m_hwndRuler, 0, 0, code);
    else if (capture && capture == m_hwndGraph && m_pTool)
        m_pTool->OnMouseUp(m_hwndGraph, 0, 0, code);
}

void CGridView::OnActivate(int activated)
{
    if (!activated)
        ShowStatusLine(nullptr);
}

void CGridView::OnGraphMouseMove(HWND graph, int x, int y, UINT keys)
{
    // Left of the pane, x counts as 0, so the readout stays at the first visible tick. It follows
    // the pointer with or without a button down, and the tool gets the unclamped x because it uses
    // it to detect a drag past the edge.
    const long tick = XToTick(std::max(x, 0));
    const int value = YToValue(y);
    if (tick != g_lastReadoutTick || value != g_lastReadoutValue)
        ShowPositionReadout(tick, value);
    if (m_pTool)
        m_pTool->OnMouseMove(graph, x, y, keys);
}

void CGridView::OnGraphLButtonDown(HWND graph, int x, int y, UINT keys)
{
    if (m_pTool)
        m_pTool->OnMouseDown(graph, 0, x, y, keys);
}

void CGridView::OnGraphLButtonUp(HWND graph, int x, int y, UINT keys)
{
    // Forwarded without a check for a running gesture; the tools test the capture themselves.
    if (m_pTool)
        m_pTool->OnMouseUp(graph, x, y, keys);
}

void CGridView::OnGraphCancelMode(HWND graph)
{
    if (m_pTool)
        m_pTool->OnCancelMode(graph);
}
