// The staff ruler's mouse and keys. In the marker strip a flag is dragged to
// move its marker (Ctrl copies it), Ctrl+click on an empty place adds one,
// a plain click between flags selects the span up to the next marker, the
// right button edits the marker of a flag and Delete removes the marker
// under the pointer. Below the strip a drag selects a time range over the
// shown tracks, Shift or Ctrl+click extends the selection, and a click sets
// Now. A mouse-up whose key flags are 0xFFFE (cancel) or 0xFFFF (delete)
// ends a drag without a change.
#include <algorithm>
#include <cstdlib>
#include <exception>

#include "seqeng/model/maps/Marker.h"
#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/song/SeqDicts.h"
#include "seqeng/realtime/transport/Pauser.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/program/FrameServices.h"
#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/views/staff/engine/StaffHitTest.h"
#include "src32/wnx/views/staff/engine/StaffPositions.h"
#include "src32/wnx/views/staff/view/StaffRulerMarkers.h"
#include "src32/wnx/views/staff/view/StaffTimeScroll.h"
#include "src32/wnx/views/staff/view/StaffView.h"
#include "src32/wnx/views/track/markers/MarkerDialog.h"
#include "src32/wnx/views/track/tempo/TempoIds.h"
#include "util/strings/ResourceStrings.h"

namespace {

const UINT kCancelCode = 0xFFFE;
const UINT kDeleteCode = 0xFFFF;
const int kStaffRulerMouseDragSlop = 3;

// The time band being dragged. One ruler drags at a time (it holds the
// mouse capture), so one state serves every view.
struct TimeBandDrag
{
    bool dragging = false;
    int anchorX = 0;
    long anchorTime = 0;
    long currentTime = 0;
};
TimeBandDrag Band;

int widthOf(HWND window)
{
    RECT client = {};
    if (window)
        ::GetClientRect(window, &client);
    return client.right;
}

long timeAt(CStaffView* view, int x, bool snap)
{
    return StaffTimeAtX(view->Layout(), view->HitQuery(x, 0, false, false, snap));
}

// The ruler x of a time; a time off the page goes to the edge on its side.
int rulerXOf(CStaffView* view, long time, int width)
{
    const StaffLayoutView& layout = view->Layout();
    const int x = StaffXOfTime(layout, time, widthOf(view->Pane())) - layout.originX;
    return std::max(-1, std::min(x, width));
}

void setNamedCursor(const char* name)
{
    const HINSTANCE module = g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr);
    HCURSOR cursor = name ? ::LoadCursorA(module, name) : nullptr;
    ::SetCursor(cursor ? cursor : ::LoadCursor(nullptr, IDC_ARROW));
}

void setDragCursor(const StaffRulerDrag& drag, bool copy)
{
    setNamedCursor(copy || drag.marker < 0 ? "MARKERCOPY" : "MARKERDRAG");
}

// The drop line of a marker drag, through the ruler below the strip and the
// pane, at the x where the marker would land; drawn twice it is gone.
void drawDropLine(CStaffView* view, int x)
{
    x = RulerDragLineX(view, x);
    const HWND parts[2] = {view->Ruler(), view->Pane()};
    for (HWND part : parts)
    {
        if (!part)
            continue;
        RECT client = {};
        ::GetClientRect(part, &client);
        HDC dc = ::GetDC(part);
        if (!dc)
            continue;
        const int oldRop = ::SetROP2(dc, R2_NOT);
        HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
        ::MoveToEx(dc, x, part == view->Ruler() ? StaffSizes.rulerMarkerHeight : 0, nullptr);
        ::LineTo(dc, x, client.bottom);
        ::SelectObject(dc, oldPen);
        ::SetROP2(dc, oldRop);
        ::ReleaseDC(part, dc);
    }
}

// Every shown track over from..thru becomes the application selection.
void selectShownTracks(CStaffView* view, long from, long thru)
{
    CTrkEvtSelection* selection = GetAppSelection();
    if (!selection)
        return;
    selection->SelectNone();
    if (const CIntToTrackPtrDict* tracks = view->Tracks())
        for (int i = 0; i < tracks->GetCount(); ++i)
        {
            int number = 0;
            tracks->GetAt(i, &number, nullptr);
            selection->SelectTrack(number, 1);
        }
    selection->SetTickRange(from, thru);
    ::InvalidateRect(view->Pane(), nullptr, FALSE);
    ::InvalidateRect(view->Ruler(), nullptr, TRUE);
    NotifySelectionChanged(view->GetHwnd());
}

// The status bar says that the ruler selects events of every kind.
void showSelectionNote(CStaffView* view)
{
    (void)view;
    const HINSTANCE module = g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr);
    if (const char* text = LoadStringPtr(module, IDS_GRID_RULER_SELECTS_ALL))
        ShowStatusLine(text);
}

void showTime(CStaffView* view, long time)
{
    StaffHit hit;
    hit.event.SetTime(time);
    view->ShowPosition(hit, false);
}

void pressTimeBand(CStaffView* view, HWND ruler, int x, UINT keys)
{
    CTrkEvtSelection* selection = GetAppSelection();
    if ((keys & (MK_SHIFT | MK_CONTROL)) && selection)
    {
        // The nearer end of the selection moves to the point, or the range
        // grows to take it in.
        const long t = timeAt(view, x, view->SnapOn());
        const long thru = selection->GetThru();
        long lo = std::min(selection->GetFrom(), thru), hi = std::max(selection->GetFrom(), thru);
        if (lo < t && t < hi)
        {
            if (t - lo >= hi - t)
                hi = t;
            else
                lo = t;
        }
        else
        {
            lo = std::min(lo, t);
            hi = std::max(hi, t);
        }
        if (hi != thru && lo < hi)
            hi -= 1;
        selectShownTracks(view, lo, hi);
        showSelectionNote(view);
        return;
    }
    ::SetCapture(ruler);
    RECT clip = {};
    ::GetWindowRect(ruler, &clip);
    clip.left = 0;
    clip.right = ::GetSystemMetrics(SM_CXSCREEN);
    ::ClipCursor(&clip);
    Band.dragging = false;
    Band.anchorX = x;
    Band.anchorTime = Band.currentTime = timeAt(view, x, view->SnapOn());
}

void pressMarkerStrip(CStaffView* view, HWND ruler, int x, int y, UINT keys)
{
    StaffRulerDrag& drag = view->RulerDrag();
    const bool copy = (keys & MK_CONTROL) != 0;
    CSeq* song = view->Layout().song;
    CMarkerMap* markers = song ? song->GetMarkerMap() : nullptr;
    int index = -1;
    if (FindRulerMarker(view, x, y, &index))
        drag.marker = index;
    else if (copy)
        drag.marker = -1;
    else
    {
        // A click between flags selects the span up to the next marker.
        drag.marker = -1;
        const long t = timeAt(view, x, false);
        const int i = markers ? std::max(markers->IndexForTime(t), 0) : 0;
        if (!markers || i >= markers->GetLength())
        {
            ::MessageBeep(MB_OK);
            return;
        }
        long from = markers->GetTickTime(markers->GetAt(i));
        long end = i + 1 < markers->GetLength() ? markers->GetTickTime(markers->GetAt(i + 1)) : song->GetEndTime();
        if (i == 0 && t < from)
        {
            end = from;
            from = view->Layout().firstTime;
        }
        selectShownTracks(view, from, std::max(from, end - 1));
        return;
    }
    drag.state = 1;
    ::SetCapture(ruler);
    ::SetFocus(ruler);
    drag.startX = drag.lastX = x;
    setDragCursor(drag, copy);
    ::UpdateWindow(ruler);
}

void moveInRuler(CStaffView* view, HWND ruler, int x, int y, UINT keys)
{
    StaffRulerDrag& drag = view->RulerDrag();
    if (::GetCapture() != ruler)
    {
        showTime(view, timeAt(view, std::max(x, 0), view->SnapOn()));
        int index = 0;
        if (y > StaffSizes.rulerMarkerHeight)
            setNamedCursor(nullptr);
        else
            setNamedCursor(FindRulerMarker(view, x, y, &index) ? "MARKERMOVE" : "TABLETOP");
        return;
    }
    if (drag.state == 1)
    {
        setDragCursor(drag, (keys & MK_CONTROL) != 0);
        if (std::abs(x - drag.startX) < kStaffRulerMouseDragSlop)
            return;
        drag.state = 2;
    }
    else if (drag.state == 2)
        drawDropLine(view, drag.lastX);
    // Past either edge the view moves by a beat, and goes on moving while
    // the button stays down.
    const bool scrolled = ScrollStaffPastEdge(view->GetHwnd(), ruler, StaffEdgeTime, x, y) != 0;
    if (drag.state == 2)
    {
        drag.lastX = x;
        drawDropLine(view, x);
        showTime(view, timeAt(view, x, view->SnapOn()));
    }
    else if (drag.state == 0)
    {
        if (!Band.dragging)
        {
            if (!scrolled && std::abs(x - Band.anchorX) < kStaffRulerMouseDragSlop)
                return;
            view->InvertRulerSelection(nullptr);
            Band.dragging = true;
            showSelectionNote(view);
            view->InvertRulerSelection(nullptr);
        }
        const long t = timeAt(view, x, view->SnapOn());
        if (t != Band.currentTime)
        {
            view->InvertRulerSelection(nullptr);
            Band.currentTime = t;
            view->InvertRulerSelection(nullptr);
            showTime(view, t);
        }
    }
    if (scrolled)
        KeepStaffEdgeScrolling(ruler);
}

void releaseInRuler(CStaffView* view, HWND ruler, int x, UINT keys)
{
    if (::GetCapture() != ruler)
        return;
    StaffRulerDrag& drag = view->RulerDrag();
    const bool cancelled = keys == kCancelCode || keys == kDeleteCode;
    const bool copy = !cancelled && (keys & MK_CONTROL) != 0;
    const int state = drag.state;
    if (state != 0)
    {
        drag.state = 0;
        if (state == 2)
            drawDropLine(view, drag.lastX);
        ::ReleaseCapture();
        if (cancelled)
            return;
        // A plain click on a flag changes nothing.
        if (state == 1 && (copy || drag.marker < 0))
            AddStaffMarkerAtTime(view, timeAt(view, drag.startX, view->SnapOn()), drag.marker);
        if (state == 2)
        {
            // A drop past the edge lands on the edge the view scrolled to,
            // as the drop line showed it.
            x = std::max(0, std::min(x, widthOf(ruler) - 1));
            const long t = timeAt(view, x, view->SnapOn());
            if (copy || drag.marker < 0)
                AddStaffMarkerAtTime(view, t, drag.marker);
            else
                MoveStaffMarkerToTime(view, t, drag.marker);
        }
        ::InvalidateRect(ruler, nullptr, TRUE);
        return;
    }
    ::ReleaseCapture();
    ::ClipCursor(nullptr);
    if (cancelled)
    {
        if (Band.dragging)
        {
            Band.dragging = false;
            ::InvalidateRect(ruler, nullptr, TRUE);
        }
        return;
    }
    if (Band.dragging)
    {
        Band.dragging = false;
        const long lo = std::min(Band.anchorTime, Band.currentTime);
        long hi = std::max(Band.anchorTime, Band.currentTime);
        if (lo < hi)
            hi -= 1;
        selectShownTracks(view, lo, hi);
        return;
    }
    if (CSeq* song = view->Layout().song)
    {
        CPauser pause(song);
        song->SetNow(Band.anchorTime);
    }
}

void cancelRulerDrag(CStaffView* view, HWND ruler)
{
    StaffRulerDrag& drag = view->RulerDrag();
    if (::GetCapture() == ruler && drag.state != 0)
    {
        if (drag.state == 2)
            drawDropLine(view, drag.lastX);
        drag.state = 0;
        ::ReleaseCapture();
        setNamedCursor(nullptr);
        return;
    }
    releaseInRuler(view, ruler, 0, kCancelCode);
}

void rulerKey(CStaffView* view, HWND ruler, int key, bool down)
{
    StaffRulerDrag& drag = view->RulerDrag();
    if (key == VK_CONTROL && drag.state != 0)
    {
        setDragCursor(drag, down);
        return;
    }
    if (!down)
        return;
    if (key == VK_ESCAPE)
        cancelRulerDrag(view, ruler);
    else if (key == VK_DELETE)
    {
        POINT p = {};
        ::GetCursorPos(&p);
        ::ScreenToClient(ruler, &p);
        int index = 0;
        if (FindRulerMarker(view, p.x, p.y, &index))
            RemoveStaffMarkerAt(view, index);
        cancelRulerDrag(view, ruler);
    }
}

void rightButtonInRuler(CStaffView* view, HWND ruler, int x, int y)
{
    if (::GetCapture() || y > StaffSizes.rulerMarkerHeight)
        return;
    int index = 0;
    if (!FindRulerMarker(view, x, y, &index))
    {
        ::MessageBeep(MB_OK);
        return;
    }
    if (EditMarkerAt(index))
        ::InvalidateRect(ruler, nullptr, TRUE);
}

} // namespace

void CStaffView::InvertRulerSelection(HDC dc)
{
    long lo = 0, hi = 0;
    if (Band.dragging && ::GetCapture() == m_rulerWnd)
    {
        lo = std::min(Band.anchorTime, Band.currentTime);
        hi = std::max(Band.anchorTime, Band.currentTime);
        if (lo < hi)
            hi -= 1;
    }
    else if (CTrkEvtSelection* selection = GetAppSelection())
    {
        lo = selection->GetFrom();
        hi = selection->GetThru();
    }
    if (lo == hi || !m_rulerWnd)
        return;
    RECT client = {};
    ::GetClientRect(m_rulerWnd, &client);
    const int xLo = rulerXOf(this, lo, client.right);
    const int xHi = rulerXOf(this, hi, client.right);
    if (xLo >= client.right || xHi <= 0)
        return;
    // The band covers the measure band down to the ruler's bottom.
    const int top = RulerMeasureBandTop(client.bottom);
    HDC own = dc ? dc : ::GetDC(m_rulerWnd);
    if (!own)
        return;
    const int left = std::max(xLo, 0);
    ::PatBlt(own, left, top, xHi - left, client.bottom - top, DSTINVERT);
    if (!dc)
        ::ReleaseDC(m_rulerWnd, own);
}

LRESULT CStaffView::OnRulerMessage(HWND ruler, UINT message, WPARAM wParam, LPARAM lParam)
{
    const int x = static_cast<short>(LOWORD(lParam));
    const int y = static_cast<short>(HIWORD(lParam));
    const UINT keys = static_cast<UINT>(wParam);
    // No exception may leave the window procedure.
    try
    {
        switch (message)
        {
        case WM_CANCELMODE: cancelRulerDrag(this, ruler); return 0;
        case WM_KEYDOWN:
        case WM_KEYUP: rulerKey(this, ruler, static_cast<int>(wParam), message == WM_KEYDOWN); return 0;
        case WM_MOUSEMOVE: moveInRuler(this, ruler, x, y, keys); return 0;
        case WM_LBUTTONDOWN:
        {
            HWND focus = ::GetFocus();
            if (focus && focus != ruler && ::IsChild(m_hwnd, focus))
                ::SendMessageA(focus, WM_CANCELMODE, 0, 0);
            if (y > StaffSizes.rulerMarkerHeight)
            {
                pressTimeBand(this, ruler, x, keys);
                if (::GetCapture() == ruler)
                    moveInRuler(this, ruler, x, y, keys | MK_LBUTTON);
            }
            else
                pressMarkerStrip(this, ruler, x, y, keys);
            return 0;
        }
        case WM_LBUTTONUP: releaseInRuler(this, ruler, x, keys); return 0;
        case WM_RBUTTONDOWN: rightButtonInRuler(this, ruler, x, y); return 0;
        default: break;
        }
    }
    catch (const std::exception&)
    {
        m_rulerDrag.state = 0;
        if (::GetCapture() == ruler)
            ::ReleaseCapture();
        ::ClipCursor(nullptr);
        return 0;
    }
    return ::DefWindowProcA(ruler, message, wParam, lParam);
}
