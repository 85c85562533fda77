// The marker strip of the piano roll's ruler: a click between flags selects
// the span between their markers, dragging a flag moves its marker (Ctrl
// copies it), Ctrl+click on an empty place adds a marker, the right button
// edits the marker of a flag and Delete removes the marker under the
// pointer. During a drag a line across the view shows where it will land.
#include <algorithm>
#include <cstdlib>

#include "seqeng/model/maps/Marker.h"
#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/views/pianoroll/NoteView.h"
#include "src32/wnx/views/track/markers/MarkerDialog.h"
#include "util/window/MouseMoveGenerator.h"

namespace {

// Turns mouse and key input on the strip into one gesture whose stage is m_nMarkerDragState: 0
// idle, 1 pressed, 2 dragging. The press takes the capture and leaves in m_iDragMarker the flag it
// hit, or -1 when the gesture is to add a marker. A move of three pixels starts the drag, and the
// release or a cancel brings the state back to 0. The drag line is drawn by inverting pixels, so
// it has to be drawn again at m_xMarkerDrag before the view scrolls or the position changes.
int charHeight() { return std::max(LineHeight, 8); }

long snapped(CNoteView* view, int x)
{
    return view->m_snap.SnapToGrid(view->XToTick(std::max(x, 0)), CurrentSeq ? CurrentSeq->GetMeterMap() : nullptr);
}

} // namespace

bool CNoteView::IsInMarkerStrip(int y) const
{
    const int H = charHeight();
    // The strip is one character height tall and starts one and a quarter heights down: with a
    // height of 16 it covers y 20 to 35.
    return H * 5 / 4 <= y && y < H * 9 / 4;
}

bool CNoteView::HitTestMarkerFlag(int x, int y) const
{
    if (!CurrentSeq || !IsInMarkerStrip(y))
        return false;
    const long t = XToTick(x);
    if (t < m_tickLeft || t >= TickRight())
        return false;
    const CMarkerMap& markers = *CurrentSeq->GetMarkerMap();
    // A flag is two characters wide, in ticks at the current zoom.
    const long width =
        static_cast<long>(std::max(AveCharWidth, 1)) * 200 / std::max(m_nZoomTime, 1) * m_nPPQ / 120;
    // With a character width of 8, a zoom of 100 and m_nPPQ at 120, width is 16: a marker at 480
    // is hit from 480 through 496. The early break relies on the map being in time order.
    for (int i = 0; i < markers.GetLength(); ++i)
    {
        const long m = markers.GetTickTime(markers.GetAt(i));
        if (m > t)
            break;
        if (t <= m + width)
            return true;
    }
    return false;
}

int CNoteView::AddMarkerAt(long tick)
{
    return AddMarkerLike(tick, m_iDragMarker);
}

int CNoteView::MoveMarkerTo(long tick)
{
    return MoveMarkerAt(m_iDragMarker, tick);
}

int CNoteView::DeleteMarkerAt(int index)
{
    return RemoveMarkerAt(index);
}

// Inverts the line, so a second call with the same x, zoom and scroll position removes it. With
// snapping on, the line stands at the snapped tick and x is only the pointer's position.
void CNoteView::DrawMarkerDragLine(int x)
{
    int xl = x;
    if (m_snap.on)
        xl = std::max(TickToX(snapped(this, x)), 0);
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    RECT ruler = {};
    if (m_hwndRuler)
    {
        ::GetWindowRect(m_hwndRuler, &ruler);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&ruler), 2);
    }
    if (HDC dc = ::GetDC(m_hWnd))
    {
        const int oldRop = ::SetROP2(dc, R2_NOT);
        HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
        ::MoveToEx(dc, ruler.left + xl, ruler.top + charHeight() * 5 / 4, nullptr);
        ::LineTo(dc, ruler.left + xl, client.bottom - s_cyButton);
        ::SelectObject(dc, oldPen);
        ::SetROP2(dc, oldRop);
        ::ReleaseDC(m_hWnd, dc);
    }
}

void CNoteView::SetMarkerGestureCursor(bool copy)
{
    HCURSOR wanted = copy || m_iDragMarker < 0 ? m_hcurMarkerCopy : m_hcurMarkerDrag;
    if (wanted && ::GetCursor() != wanted)
        ::SetCursor(wanted);
}

void CNoteView::OnMarkerStripLButtonDown(HWND window, int x, int y, UINT keys)
{
    if (!CurrentSeq)
        return;
    const bool copy = (keys & MK_CONTROL) != 0;
    const CMarkerMap& markers = *CurrentSeq->GetMarkerMap();
    const long t = XToTick(x);
    if (HitTestMarkerFlag(x, y))
        m_iDragMarker = markers.IndexForTime(t);
    else if (copy)
        m_iDragMarker = -1;
    else
    {
        // A click between flags selects the span up to the next marker.
        m_iDragMarker = -1;
        const int i = markers.IndexForTime(t);
        if (i >= markers.GetLength())
        {
            ::MessageBeep(MB_OK);
            return;
        }
        long from = markers.GetTickTime(markers.GetAt(i));
        long thru = i + 1 < markers.GetLength() ? markers.GetTickTime(markers.GetAt(i + 1)) : CurrentSeq->GetEndTime();
        // A click ahead of the first marker selects from the view's left edge to that marker. With
        // markers at 480 and 960 and the left edge at 0, a click at 200 gives 0 to 479 and one at
        // 600 gives 480 to 959.
        if (i == 0 && from > t)
        {
            thru = from;
            from = m_tickLeft;
        }
        // The end is inclusive, so the next marker's own tick is left out; the maximum keeps the
        // range from running backwards when both markers share a tick.
        thru = std::max(thru - 1, from);
        if (CTrkEvtSelection* selection = GetAppSelection())
        {
            // Redrawn before and after the change, so that notes leaving the selection are
            // repainted as well as those joining it.
            RedrawSelectedNotes();
            selection->SetTickRange(from, thru);
            RedrawSelectedNotes();
            ::InvalidateRect(window, nullptr, TRUE);
            NotifySelectionChanged(window);
        }
        return;
    }
    m_nMarkerDragState = 1;
    ::SetCapture(window);
    ::SetFocus(window);
    m_xMarkerDrag = m_xMarkerDown = x;
    SetMarkerGestureCursor(copy);
    ::UpdateWindow(window);
}

bool CNoteView::OnMarkerStripMouseMove(HWND window, int x, int y, UINT keys)
{
    if (::GetCapture() != window)
    {
        if (IsInMarkerStrip(y))
            ::SetCursor(HitTestMarkerFlag(x, y) ? m_hcurMarkerMove : m_hcurTabletop);
        return false;
    }
    if (m_nMarkerDragState == 0)
        return false;
    if (m_nMarkerDragState == 1)
    {
        SetMarkerGestureCursor((keys & MK_CONTROL) != 0);
        // Smaller moves leave the press a click; no line has been drawn yet in this state, so
        // there is none to erase.
        if (std::abs(x - m_xMarkerDown) < 3)
            return true;
        m_nMarkerDragState = 2;
    }
    else
        DrawMarkerDragLine(m_xMarkerDrag);
    RECT client;
    ::GetClientRect(window, &client);
    int scrolled = 0;
    if (x < 0)
        scrolled = OnHScroll(SB_LINELEFT, 0);
    else if (x >= client.right)
        scrolled = OnHScroll(SB_LINERIGHT, 0);
    // The scrolled view has to paint now: a later paint would wipe out part of the new line, and
    // the next erasing call would then draw it back.
    if (scrolled)
        ::UpdateWindow(m_hWnd);
    x = std::max(0, std::min(x, static_cast<int>(client.right) - 1));
    m_xMarkerDrag = x;
    DrawMarkerDragLine(x);
    // Held past the edge, the drag goes on scrolling about every 100 ms.
    if (scrolled)
        GenerateMouseMoveWhileLButtonIsDown(window, nullptr, 100);
    return true;
}

bool CNoteView::OnMarkerStripLButtonUp(HWND window, int x, UINT keys)
{
    if (m_nMarkerDragState == 0)
        return false;
    if (keys == kNoteGestureCancel || keys == kNoteGestureDelete)
    {
        CancelMarkerGesture(window);
        return true;
    }
    const bool copy = (keys & MK_CONTROL) != 0;
    const int state = m_nMarkerDragState;
    // Cleared before the capture goes, because ReleaseCapture sends WM_CAPTURECHANGED at once and
    // a CancelMarkerGesture reached from there must find nothing to cancel.
    m_nMarkerDragState = 0;
    if (::GetCapture() == window)
        ::ReleaseCapture();
    if (state == 1)
    {
        // A plain click on a flag changes nothing.
        if (copy || m_iDragMarker < 0)
            AddMarkerAt(snapped(this, m_xMarkerDown));
        return true;
    }
    DrawMarkerDragLine(m_xMarkerDrag);
    const long t = snapped(this, x);
    // Ctrl counts as it is at the release, so a drag can turn into a copy midway; without a
    // pressed flag the drop adds a marker either way.
    if (copy || m_iDragMarker < 0)
        AddMarkerAt(t);
    else
        MoveMarkerTo(t);
    return true;
}

void CNoteView::CancelMarkerGesture(HWND window)
{
    if (m_nMarkerDragState == 0)
        return;
    if (m_nMarkerDragState == 2)
        DrawMarkerDragLine(m_xMarkerDrag);
    m_nMarkerDragState = 0;
    if (::GetCapture() == window)
        ::ReleaseCapture();
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
}

void CNoteView::OnRulerRButtonDown(HWND window, int x, int y)
{
    if (::GetCapture() || !IsInMarkerStrip(y) || !CurrentSeq)
        return;
    if (!HitTestMarkerFlag(x, y))
    {
        ::MessageBeep(MB_OK);
        return;
    }
    const int i = CurrentSeq->GetMarkerMap()->IndexForTime(XToTick(x));
    if (i < CurrentSeq->GetMarkerMap()->GetLength())
        EditMarkerAt(i);
    ::InvalidateRect(window, nullptr, TRUE);
}

void CNoteView::OnRulerKey(HWND window, int key, int down)
{
    if (key == VK_CONTROL && m_nMarkerDragState != 0)
    {
        SetMarkerGestureCursor(down != 0);
        return;
    }
    if (!down || (key != VK_DELETE && key != VK_ESCAPE))
        return;
    if (key == VK_DELETE && CurrentSeq)
    {
        POINT p = {};
        ::GetCursorPos(&p);
        ::ScreenToClient(window, &p);
        if (HitTestMarkerFlag(p.x, p.y))
            DeleteMarkerAt(CurrentSeq->GetMarkerMap()->IndexForTime(XToTick(p.x)));
    }
    // Delete ends a running gesture too, since the removal can leave m_iDragMarker pointing at
    // another marker.
    if (m_nMarkerDragState != 0)
        CancelMarkerGesture(window);
    else if (::GetCapture() == window)
        OnRulerLButtonUp(window, 0, 0, kNoteGestureCancel);
}
