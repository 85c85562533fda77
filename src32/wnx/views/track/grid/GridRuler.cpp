// The grid view's ruler pane: the read-out row, the marker strip (flags
// with names; click between markers to select the span, drag a flag to move
// it, Ctrl to copy or add, right button to edit, Delete to remove) and the
// measure row (click to set Now, drag or Shift/Ctrl+click to select).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/realtime/transport/Pauser.h"
#include "src32/wnx/edit/actions/MarkerActions.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/program/FrameServices.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/ColorTable.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/views/track/grid/GridView.h"
#include "src32/wnx/views/track/markers/MarkerDialog.h"
#include "src32/wnx/views/track/tempo/TempoIds.h"
#include "util/strings/ResourceStrings.h"
#include "util/window/MouseMoveGenerator.h"

namespace {

const int kGridRulerMarkersElement = 19;
// Movement of fewer pixels than this still counts as a click, for markers as well as for the
// measure row.
const int kDragThreshold = 3;

HINSTANCE gridRulerResourceModule()
{
    return g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr);
}

void gridRulerLine(HDC dc, int x1, int y1, int x2, int y2)
{
    ::MoveToEx(dc, x1, y1, nullptr);
    ::LineTo(dc, x2, y2);
}

bool ctrlHeld(UINT keys)
{
    // The abort codes arrive in the same argument as the mouse flags, so they are ruled out before
    // the control bit is believed.
    return (keys & MK_CONTROL) != 0 && keys != GridAbortEscape && keys != GridAbortDelete;
}

void showRulerHint()
{
    ShowStatusLine(LoadStringPtr(gridRulerResourceModule(), IDS_GRID_RULER_SELECTS_ALL));
}

// The active view's selection; the song's own when no view offers one.
CTrkEvtSelection* activeSelection()
{
    CTrkEvtSelection* selection = GetActiveSelection();
    return selection ? selection : GetAppSelection();
}

// Null when no song is loaded, which callers have to test for.
CMarkerMap* songMarkers()
{
    return CurrentSeq ? CurrentSeq->GetMarkerMap() : nullptr;
}

} // namespace

void CGridView::SetRulerLayout(int xOrigin, int cyBelow)
{
    m_xRulerOrigin = xOrigin;
    m_cyBelowGraph = cyBelow;
    RECT r = {};
    if (m_hwndRuler)
        ::GetClientRect(m_hwndRuler, &r);
    const int k = ShellLineHeight() * 5 / 4;
    // Two rows of 5/4 line height sit at the bottom of the ruler: with a line height of 16 and a
    // client height of 100, k is 20 and the marker strip covers 60 up to 80, with the measure row
    // below it.
    m_yMarkerTop = r.bottom - (k + k);
    m_yMarkerBottom = r.bottom - k;
}

// Brackets the change with the before and after notifications, which are sent even when there is
// no selection object to set. anySelection picks the active view's selection; otherwise the song's
// own is used.
void CGridView::setSelectionRange(long from, long thru, bool anySelection)
{
    OnBeforeSelectionChange();
    CTrkEvtSelection* selection = anySelection ? activeSelection() : GetAppSelection();
    if (selection)
        selection->SetTickRange(from, thru);
    NotifySelectionChanged(m_hWnd);
}

void CGridView::PaintRuler(HWND window)
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(window, &ps);
    if (!dc)
        return;
    HGDIOBJ oldFont = ShellUiFont() ? ::SelectObject(dc, ShellUiFont()) : nullptr;
    RECT client;
    ::GetClientRect(window, &client);
    const int W = client.right;
    const int cw = ShellAveCharWidth();
    const int ch = ShellLineHeight();
    const long right = XToTick(W);

    HPEN shadow = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
    HPEN highlight = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    // Keeps the previous pen so that it can go back before EndPaint. The two created pens must be
    // out of the DC before they are deleted, which is why the stock black pen is selected after
    // the measure loop.
    HGDIOBJ oldPen = ::SelectObject(dc, shadow);
    gridRulerLine(dc, 0, m_yMarkerTop, W, m_yMarkerTop);
    ::SelectObject(dc, highlight);
    gridRulerLine(dc, 0, m_yMarkerTop + 1, W, m_yMarkerTop + 1);
    gridRulerLine(dc, 0, m_yMarkerBottom - 1, W, m_yMarkerBottom - 1);

    RECT strip = {0, m_yMarkerTop, W, client.bottom}, meet;
    const CMarkerMap* markers = songMarkers();
    if (markers && markers->GetLength() > 0 && ::IntersectRect(&meet, &strip, &ps.rcPaint))
    {
        const COLORREF colour = GetElementColor(kGridRulerMarkersElement);
        const int y = m_yMarkerTop + ch / 4 + 1;
        for (int i = markers->IndexForTime(m_tickLeft); i < markers->GetLength(); ++i)
        {
            const CMarker& marker = markers->GetAt(i);
            const long time = markers->GetTickTime(marker);
            // Stopping at the first marker past the right edge relies on the map being in time
            // order.
            if (time > right)
                break;
            const int x = TickToX(time) + 1;
            ::SetBkColor(dc, colour);
            // ExtTextOut with ETO_OPAQUE and no text fills the rectangle with the background
            // colour, so flag and pole need no brush.
            RECT flag = {x, y, x + cw, y + ch / 2};
            ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &flag, nullptr, 0, nullptr);
            RECT pole = {x, y, x + 1, client.bottom};
            ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &pole, nullptr, 0, nullptr);
            const char* name = marker.GetName() ? marker.GetName() : "";
            ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
            ::SetTextColor(dc, colour);
            ::TextOutA(dc, x + cw * 5 / 4, y - ch / 5, name, static_cast<int>(std::strlen(name)));
        }
    }
    ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));

    RECT row = {0, m_yMarkerBottom, W, m_yMarkerBottom + ch};
    if (CurrentSeq && ::IntersectRect(&meet, &row, &ps.rcPaint))
    {
        const CMeterMap& meters = *CurrentSeq->GetMeterMap();
        const int top = row.top, bottom = row.bottom;
        // Starts at the beginning of the measure that holds the left edge, so a measure cut off by
        // the edge still gets its label and lines.
        for (long t = meters.Mbt2Tick(meters.Tick2Meas(m_tickLeft), 1, 0); t < right;)
        {
            const long n = meters.TickNextMeas(t);
            const int x1 = TickToX(t) + 1;
            const int x2 = TickToX(n) + 1;
            char label[24];
            std::snprintf(label, sizeof label, "-%u-", static_cast<unsigned>(meters.Tick2Meas(t)));
            RECT cell = {x1, top, x2, bottom};
            ::DrawTextA(dc, label, -1, &cell, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
            ::SelectObject(dc, shadow);
            // A shadow line with a highlight line one pixel beyond it gives the etched look, here
            // along the bottom of the cell and at the bar line.
            gridRulerLine(dc, x1 + 2, bottom - 1, x2 + 1, bottom - 1);
            gridRulerLine(dc, x2, top + (bottom - top) / 3, x2, bottom - 1);
            ::SelectObject(dc, highlight);
            gridRulerLine(dc, x1, bottom, x2, bottom);
            gridRulerLine(dc, x2 + 1, top + (bottom - top) / 3, x2 + 1, bottom);
            // Ends the loop if the next measure does not lie further on; without this, painting
            // would never finish.
            if (n <= t)
                break;
            t = n;
        }
    }
    ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    ::DeleteObject(shadow);
    ::DeleteObject(highlight);
    gridRulerLine(dc, 0, 0, 0, client.bottom);
    char zoom[24];
    std::snprintf(zoom, sizeof zoom, "x=%d%% ", m_nZoomTime);
    RECT zoomCell = {W - cw * 8, 0, W, ch};
    ::DrawTextA(dc, zoom, -1, &zoomCell, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    // Comes last because it inverts pixels that must already be in their final state.
    PaintRulerSelection(window, dc);
    ::SelectObject(dc, oldPen);
    if (oldFont)
        ::SelectObject(dc, oldFont);
    ::EndPaint(window, &ps);
}

// Inverting the same band twice restores the pixels, so a caller erases a band by passing the same
// two ticks again. This holds only while neither the ticks nor the scroll position changed in
// between.
void CGridView::InvertSelectionBand(HWND window, HDC dc, long from, long thru)
{
    RECT r;
    ::GetClientRect(window, &r);
    r.left = std::max<LONG>(r.left, TickToX(from) + 1);
    r.right = std::min<LONG>(r.right, TickToX(thru) + 1);
    // The top must be worked out before the bottom is changed. With a client bottom of 100 and a
    // line height of 16 the band runs from 82 up to, but not including, 99.
    r.top = r.bottom - ShellLineHeight() - 2;
    r.bottom = r.bottom - 1;
    ::InvertRect(dc, &r);
}

// Toggles the band held in m_tickSelFrom and m_tickSelThru. Code that changes these two members
// calls it once before, to erase, and once after, to draw.
void CGridView::InvertRulerSelection(HWND window)
{
    HDC dc = ::GetDC(window);
    InvertSelectionBand(window, dc, m_tickSelFrom, m_tickSelThru);
    ::ReleaseDC(window, dc);
}

void CGridView::PaintRulerSelection(HWND window, HDC dc)
{
    CTrkEvtSelection* selection = GetAppSelection();
    if (!selection)
        return;
    // Records what is now on screen, so that a later InvertRulerSelection erases exactly this
    // band.
    m_tickSelFrom = selection->GetFrom();
    m_tickSelThru = selection->GetThru();
    InvertSelectionBand(window, dc, m_tickSelFrom, m_tickSelThru);
}

// Answers 1 and the marker's index when the point lies in the marker strip on a flag. Where flags
// overlap, the one that comes first in the map wins. outIndex may be null and is left alone on a
// miss.
int CGridView::HitTestMarkerFlag(int x, int y, int* outIndex)
{
    const CMarkerMap* markers = songMarkers();
    if (!markers || y < m_yMarkerTop || y >= m_yMarkerBottom)
        return 0;
    const long t = XToTick(x);
    RECT graph = {};
    if (m_hwndGraph)
        ::GetClientRect(m_hwndGraph, &graph);
    if (t < m_tickLeft || t > XToTick(graph.right))
        return 0;
    for (int i = 0; i < markers->GetLength(); ++i)
    {
        const long ti = markers->GetTickTime(markers->GetAt(i));
        // Two average character widths, in ticks.
        const long e = ti + static_cast<long>(static_cast<long long>(ShellAveCharWidth()) * 200 / m_nZoomTime * m_nPPQ / 120);
        if (ti <= t && t <= e)
        {
            if (outIndex)
                *outIndex = i;
            return 1;
        }
        // Markers are in time order, so once one starts right of the point no later one can match.
        if (ti > t)
            return 0;
    }
    return 0;
}

// With m_iDragMarker at -1 the release adds a new marker, so the copy cursor shows even after Ctrl
// is let go.
void CGridView::showMarkerCursor(bool copy)
{
    ::SetCursor(copy || m_iDragMarker == -1 ? m_hcurMarkerCopy : m_hcurMarkerDrag);
}

// Decides which gesture a press begins. In the measure row it is a click or a range drag; in the
// marker strip it is a flag drag, a new marker with Ctrl, or an immediate selection between two
// markers. Mouse move and button up carry on from the state set here.
void CGridView::OnRulerLButtonDown(HWND window, int x, int y, UINT keys)
{
    m_xRulerDown = x;
    m_yRulerDown = y;
    const bool copy = (keys & MK_CONTROL) != 0;
    if (y < m_yMarkerTop || y >= m_yMarkerBottom)
    {
        RECT screen;
        ::GetWindowRect(window, &screen);
        POINT p = {x, y};
        ::ClientToScreen(window, &p);
        if (p.y < screen.bottom - ShellLineHeight() - 1 || p.y > screen.bottom + 1)
            return;
        // Holds the pointer to the measure row's height over the full screen width, so a drag can
        // run past the pane's sides but not leave the row. OnRulerLButtonUp lifts this.
        RECT confine = {0, screen.bottom - ShellLineHeight(), ::GetSystemMetrics(SM_CXSCREEN), screen.bottom};
        ::ClipCursor(&confine);
        const long t = XToTick(x);
        CTrkEvtSelection* selection = GetAppSelection();
        const long from0 = selection ? selection->GetFrom() : 0;
        const long thru0 = selection ? selection->GetThru() : 0;
        // The stored ends may be in either order, while ExtendTickRange needs them sorted.
        const long lo = std::min(from0, thru0), hi = std::max(from0, thru0);
        if (keys & (MK_CONTROL | MK_SHIFT))
        {
            // Erases the old band while the members still hold its ends; the second call draws the
            // new one.
            InvertRulerSelection(window);
            long from, thru;
            ExtendTickRange(lo, hi, t, &from, &thru);
            m_tickSelFrom = from;
            m_tickSelThru = thru;
            InvertRulerSelection(window);
            setSelectionRange(from, thru, false);
            showRulerHint();
        }
        else
        {
            ::SetCapture(window);
            // Whether this is a click that sets Now or the start of a range is left open until the
            // pointer moves far enough or the button comes up.
            m_bRulerClickPending = 1;
        }
        return;
    }
    int hit = -1;
    if (HitTestMarkerFlag(x, y, &hit))
    {
        m_iDragMarker = hit;
    }
    else if (!copy)
    {
        // A click between flags selects the span between the markers.
        m_iDragMarker = -1;
        const CMarkerMap* markers = songMarkers();
        const int i = markers ? markers->IndexForTime(XToTick(x)) : 0;
        if (!markers || i >= markers->GetLength())
        {
            ::MessageBeep(0);
            return;
        }
        long from = markers->GetTickTime(markers->GetAt(i));
        long thru = i + 1 < markers->GetLength() ? markers->GetTickTime(markers->GetAt(i + 1))
                                                  : CurrentSeq->GetEndTime();
        // Left of the first marker there is no earlier one to start from, so the span runs from
        // the left edge of the view up to that marker.
        if (i == 0 && XToTick(x) < from)
        {
            thru = from;
            from = m_tickLeft;
        }
        // The end stops one tick short of the next marker: markers at 480 and 1920 select
        // 480..1919. The maximum keeps the range from turning round when two markers share a tick.
        thru = std::max(from, thru - 1);
        OnBeforeSelectionChange();
        if (CTrkEvtSelection* selection = activeSelection())
            selection->SetTickRange(from, thru);
        ::InvalidateRect(window, nullptr, TRUE);
        NotifySelectionChanged(m_hWnd);
        return;
    }
    else
    {
        // Ctrl on an empty part of the strip: there is no marker to copy, and -1 makes the release
        // add a fresh one.
        m_iDragMarker = -1;
    }
    // 0 is no marker gesture, 1 is pressed but not yet moved past the threshold, 2 is dragging
    // with the line on screen.
    m_nMarkerDragState = 1;
    ::SetCapture(window);
    ::SetFocus(window);
    m_xMarkerDown = m_xMarkerDrag = x;
    showMarkerCursor(copy);
    ::UpdateWindow(window);
}

// Without the capture this just picks a cursor. With it, the order is fixed: erase the drag line,
// scroll if the pointer is outside, repaint, then draw the line or band at the new place.
void CGridView::OnRulerMouseMove(HWND window, int x, int y, UINT keys)
{
    if (::GetCapture() != window)
    {
        int hit = -1;
        if (HitTestMarkerFlag(x, y, &hit))
            ::SetCursor(m_hcurMarkerMove);
        else if (y >= m_yMarkerTop && y < m_yMarkerBottom)
            ::SetCursor(m_hcurTabletop);
        else
            ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        return;
    }
    if (m_nMarkerDragState == 1)
    {
        showMarkerCursor((keys & MK_CONTROL) != 0);
        if (std::abs(x - m_xMarkerDown) < kDragThreshold)
            return;
        m_nMarkerDragState = 2;
    }
    else if (m_nMarkerDragState == 2)
    {
        // The old line has to go before a scroll shifts the pixels under it, or it could not be
        // erased by drawing it again.
        DrawMarkerDragLine(m_xMarkerDrag);
    }
    RECT client;
    ::GetClientRect(window, &client);
    bool scrolled = false;
    const long leftBefore = m_tickLeft;
    // Past either side the view scrolls one step and x is held at the edge, so the line and the
    // range end stay within the pane.
    if (x < 0)
    {
        scrolled = OnHScroll(SB_LINELEFT, 0) != 0;
        x = 0;
    }
    else if (x >= client.right)
    {
        scrolled = OnHScroll(SB_LINERIGHT, 0) != 0;
        x = client.right - 1;
    }
    if (scrolled)
    {
        // The press point moves with the song under it.
        m_xMarkerDown -= static_cast<int>(static_cast<long long>(m_tickLeft - leftBefore) * 120 / m_nPPQ *
                                          m_nZoomTime / 100);
        // Paints what the scroll uncovered right away. A repaint arriving after the line is drawn
        // would wipe it, and the next erase would then leave a stray line.
        if (m_hwndGraph)
            ::UpdateWindow(m_hwndGraph);
        ::UpdateWindow(window);
    }
    if (m_nMarkerDragState == 2)
    {
        m_xMarkerDrag = x;
        DrawMarkerDragLine(x);
    }
    else if (m_nMarkerDragState == 0)
    {
        // Still a click while the pointer is close to the press point; a scroll settles it as a
        // drag at once.
        if (m_bRulerClickPending && !scrolled && std::abs(m_xRulerDown - x) < kDragThreshold)
            return;
        if (m_bRulerClickPending)
        {
            // Removes the band of the old selection, then begins an empty one at the press point,
            // not at the present x, so the pixels used up by the threshold belong to the range.
            InvertRulerSelection(window);
            m_tickRulerAnchor = m_tickRulerLast = m_tickSelFrom = m_tickSelThru = XToTick(std::max(m_xRulerDown, 0));
            InvertRulerSelection(window);
            m_bRulerClickPending = 0;
            showRulerHint();
        }
        const long t = XToTick(std::max(x, 0));
        if (t != m_tickRulerLast)
        {
            InvertRulerSelection(window);
            // The anchor stays put and the other end may cross it: with the anchor at 960, moving
            // to 480 gives 480..960.
            m_tickSelFrom = std::min(m_tickRulerAnchor, t);
            m_tickSelThru = std::max(m_tickRulerAnchor, t);
            InvertRulerSelection(window);
            m_tickRulerLast = t;
        }
    }
    // A pointer resting outside the pane sends no moves of its own, so a generated one is needed
    // to go on. Nothing is asked for once the scroll reports no movement.
    if (scrolled)
        GenerateMouseMoveWhileLButtonIsDown(window, nullptr, 100);
}

// Draws on the whole view window, so the line reaches from the ruler down through the graph;
// m_xRulerOrigin turns the ruler's x into the view's.
void CGridView::DrawMarkerDragLine(int x)
{
    if (!m_hWnd)
        return;
    HDC dc = ::GetDC(m_hWnd);
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    // R2_NOT inverts the pixels, so calling this again with the same x takes the line away.
    const int oldRop = ::SetROP2(dc, R2_NOT);
    HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    gridRulerLine(dc, x + m_xRulerOrigin, m_yMarkerTop, x + m_xRulerOrigin, client.bottom - m_cyBelowGraph);
    ::SelectObject(dc, oldPen);
    ::SetROP2(dc, oldRop);
    ::ReleaseDC(m_hWnd, dc);
}

// Finishes a gesture or, when keys carries one of the abort codes, drops it. A marker gesture adds
// or moves a marker; in the measure row a click sets Now and a drag sets the selection.
void CGridView::OnRulerLButtonUp(HWND window, int x, int, UINT keys)
{
    ::ClipCursor(nullptr);
    // The cursor is freed before this test because a Shift or Ctrl click in the measure row
    // confines it without taking the capture.
    if (::GetCapture() != window)
        return;
    const bool copy = ctrlHeld(keys);
    const bool abort = keys == GridAbortEscape || keys == GridAbortDelete;
    if (m_nMarkerDragState == 1 || m_nMarkerDragState == 2)
    {
        const int state = m_nMarkerDragState;
        m_nMarkerDragState = 0;
        if (state == 2)
            DrawMarkerDragLine(m_xMarkerDrag);
        ::ReleaseCapture();
        if (abort)
            return;
        // A press that stayed below the threshold uses the point where it began, so a slight
        // tremor does not shift the new marker. Positions before the song's start become 0.
        long t = XToTick(state == 1 ? m_xMarkerDown : x);
        if (t < 1)
            t = 0;
        // Ctrl counts as it stands at the release, not at the press. A plain click on a flag
        // matches neither branch and changes nothing.
        if (copy || m_iDragMarker == -1)
            AddMarkerAt(t);
        else if (state == 2)
            MoveMarkerTo(t);
        return;
    }
    ::ReleaseCapture();
    if (abort)
    {
        // A click still pending has drawn nothing. An abandoned range has, and the repaint
        // replaces it with the band of the selection, which was not changed during the drag.
        if (m_bRulerClickPending)
            m_bRulerClickPending = 0;
        else
            ::InvalidateRect(window, nullptr, TRUE);
        return;
    }
    if (m_bRulerClickPending)
    {
        m_bRulerClickPending = 0;
        if (CurrentSeq)
        {
            // The pauser's scope spans the SetNow call and ends with this block.
            CPauser pause(CurrentSeq);
            CurrentSeq->SetNow(XToTick(x));
        }
        return;
    }
    // Nothing but the band moved during the drag; the selection itself is set here once. Unlike
    // the Shift or Ctrl click, this goes to the active view's selection.
    setSelectionRange(m_tickSelFrom, m_tickSelThru, true);
}

void CGridView::OnRulerRButtonDown(HWND window, int x, int y)
{
    // Ignored while a drag holds the capture, so a marker cannot be edited in the middle of being
    // moved.
    if (::GetCapture() == window || y < m_yMarkerTop || y >= m_yMarkerBottom)
        return;
    int hit = -1;
    if (!HitTestMarkerFlag(x, y, &hit))
    {
        ::MessageBeep(0);
        return;
    }
    EditMarkerAt(hit);
}

void CGridView::OnRulerKey(HWND window, int key, int isDown)
{
    // Ctrl pressed or released during a marker gesture swaps the cursor at once, without waiting
    // for a mouse move.
    if (key == VK_CONTROL && (m_nMarkerDragState == 1 || m_nMarkerDragState == 2))
    {
        HCURSOR wanted = isDown || m_iDragMarker == -1 ? m_hcurMarkerCopy : m_hcurMarkerDrag;
        if (::GetCursor() != wanted)
        {
            ::SetCursor(wanted);
            POINT p;
            ::GetCursorPos(&p);
            ::SetCursorPos(p.x, p.y);
        }
        return;
    }
    if (!isDown)
        return;
    if (key == VK_ESCAPE)
    {
        CancelRulerDrag(window);
    }
    else if (key == VK_DELETE)
    {
        POINT p;
        ::GetCursorPos(&p);
        ::ScreenToClient(window, &p);
        // Delete acts on the flag under the pointer, since markers have no selected state here. A
        // press with the pointer elsewhere just cancels the drag.
        if (HitTestMarkerFlag(p.x, p.y, nullptr) && songMarkers())
            DeleteMarkerAt(songMarkers()->IndexForTime(XToTick(p.x)));
        CancelRulerDrag(window);
    }
}

void CGridView::CancelRulerDrag(HWND window)
{
    // Marker gestures are undone here: the line is erased if it was drawn and the state goes back
    // to 0. They do not confine the cursor, so there is no clip to lift.
    if (::GetCapture() == window && (m_nMarkerDragState == 1 || m_nMarkerDragState == 2))
    {
        ::ReleaseCapture();
        if (m_nMarkerDragState == 2)
            DrawMarkerDragLine(m_xMarkerDrag);
        m_nMarkerDragState = 0;
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        return;
    }
    // The rest is left to the button-up code with the escape code. Without the capture, that does
    // no more than free the cursor.
    OnRulerLButtonUp(window, 0, 0, GridAbortEscape);
}

int CGridView::AddMarkerAt(long tick)
{
    const CMarkerMap* markers = songMarkers();
    if (!markers)
        return 0;
    if (m_iDragMarker >= 0 && m_iDragMarker < markers->GetLength())
    {
        // Taken by value, so the model does not depend on the map's storage while the new marker
        // is being added.
        const CMarker model = markers->GetAt(m_iDragMarker);
        return AddMarkerAtTime(tick, &model);
    }
    return AddMarkerAtTime(tick, nullptr);
}

int CGridView::MoveMarkerTo(long tick)
{
    const CMarkerMap* markers = songMarkers();
    if (!markers || m_iDragMarker < 0 || m_iDragMarker >= markers->GetLength())
        return 0;
    // The new time is set on a copy, and the recorded action then applies it; the marker in the
    // map is not edited directly.
    CMarker copy = markers->GetAt(m_iDragMarker);
    markers->SetTickTime(copy, tick);
    return CModifyMarker::DoAndRecord(CurrentSeq, m_iDragMarker, copy, nullptr) ? 1 : 0;
}

int CGridView::DeleteMarkerAt(int index)
{
    return CurrentSeq && CRemoveMarker::DoAndRecord(CurrentSeq, index, nullptr) ? 1 : 0;
}

LRESULT CGridView::RulerMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The cast through short keeps the sign. With the mouse captured, x can lie left of the pane,
    // and 0xFFFB must read as -5, not 65531, for scrolling left to work.
    const int x = static_cast<short>(LOWORD(lParam));
    const int y = static_cast<short>(HIWORD(lParam));
    auto readout = [&](bool onlyWhenChanged) {
        const long tick = XToTick(std::max(x, 0));
        // The ruler has a tick but no value, shown as -1. Testing the last value as well refreshes
        // the read-out when the pointer comes from a place that showed a value at the same tick.
        if (!onlyWhenChanged || tick != g_lastReadoutTick || g_lastReadoutValue != -1)
            ShowPositionReadout(tick, -1);
    };
    switch (message)
    {
    case WM_PAINT: PaintRuler(window); return 0;
    // Windows sends this when something such as a dialog takes over, so a drag does not stay half
    // done.
    case WM_CANCELMODE: CancelRulerDrag(window); return 0;
    case WM_KEYDOWN: OnRulerKey(window, static_cast<int>(wParam), 1); return 0;
    case WM_KEYUP: OnRulerKey(window, static_cast<int>(wParam), 0); return 0;
    case WM_MOUSEMOVE:
        readout(true);
        OnRulerMouseMove(window, x, y, static_cast<UINT>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
        readout(false);
        OnRulerLButtonDown(window, x, y, static_cast<UINT>(wParam));
        return 0;
    case WM_LBUTTONUP:
        OnRulerLButtonUp(window, x, y, static_cast<UINT>(wParam));
        ::UpdateWindow(window);
        // Read out after the release has been handled and the ruler repainted, and without the
        // test for a changed tick.
        readout(false);
        return 0;
    case WM_RBUTTONDOWN:
        readout(false);
        OnRulerRButtonDown(window, x, y);
        return 0;
    default: return ::DefWindowProcA(window, message, wParam, lParam);
    }
}
